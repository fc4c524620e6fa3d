/*
 * Checks that the world matrix, inverse, rotation and position a transform hands out are bit for
 * bit what a walk up its parents gives. FreshWorld and FreshRotation do that walk from the local
 * fields, and ExpectFresh compares the two sides. The fixture builds root, mid and leaf and reads
 * the leaf, so the tests start with filled caches and then write, reparent or destroy somewhere in
 * the chain. WorldStamp and RotationStamp are compared before and after, to show that a change was
 * noticed and not merely that the values came out right.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/engine_fixture.h"

namespace {

using vn::Mat4;
using vn::Quat;
using vn::Vec3;

// World values walked afresh from the local fields, the way they are defined.
Mat4 FreshWorld(const vn::GameObject& o) {
  // The parent's matrix goes on the left, so a point passes through the local fields first and
  // then up the chain. The comparisons are exact, so the grouping counts too: the whole parent
  // product is formed before the local matrix is applied.
  Mat4 local = Mat4::TRS(o.transform.LocalPosition(), o.transform.LocalRotation(), o.transform.LocalScale());
  return o.parent() ? FreshWorld(*o.parent()) * local : local;
}
// The product is normalised at each level below the root, while a root's own rotation is returned
// untouched. Normalising once at the end could round differently and fail the bit comparison.
Quat FreshRotation(const vn::GameObject& o) {
  return o.parent() ? (FreshRotation(*o.parent()) * o.transform.LocalRotation()).Normalized() : o.transform.LocalRotation();
}

// Unlike ==, comparing bytes tells 0.0 from -0.0, which the case with the negative zero relies on.
// T must be without padding bytes, whose content is unspecified.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

void ExpectFresh(const vn::GameObject& o, const std::string& why) {
  EXPECT_TRUE(SameBits(o.transform.LocalToWorld(), FreshWorld(o))) << why << ": matrix";
  EXPECT_TRUE(SameBits(o.transform.WorldToLocal(), FreshWorld(o).InverseAffine())) << why << ": inverse";
  EXPECT_TRUE(SameBits(o.transform.Rotation(), FreshRotation(o))) << why << ": rotation";
  // The expected position is the parent's matrix applied to the local position, not the
  // translation read out of the object's own matrix, as the two may round differently. A root has
  // to return its local position exactly.
  Vec3 fresh = o.parent() ? FreshWorld(*o.parent()).MultiplyPoint(o.transform.LocalPosition()) : o.transform.LocalPosition();
  EXPECT_TRUE(SameBits(o.transform.Position(), fresh)) << why << ": position";
}

/// A chain of three with a leaf read once, so that every later read comes from the cache.
class TransformCacheTest : public vntest::EngineTest {
 public:
  vn::GameObject* root = nullptr;
  vn::GameObject* mid = nullptr;
  vn::GameObject* leaf = nullptr;

  // The leaf's (0.5, -1, 0.25) is scaled by mid to (1, -1, 0.25), turned 30 degrees to about
  // (1.366, -0.366, 0.25) and moved by the root to about (2.366, 1.634, 0.25), so each of the
  // three levels contributes to the result.
  void SetUp() override {
    root = scene.CreateObject("root");
    root->transform.SetLocalPosition({1, 2, 0});
    mid = scene.CreateObject("mid", root);
    mid->transform.SetLocalEulerAngles({0, 0, 30});
    mid->transform.SetLocalScale({2, 1, 1});
    leaf = scene.CreateObject("leaf", mid);
    leaf->transform.SetLocalPosition({0.5f, -1, 0.25f});
    ExpectFresh(*leaf, "first read");
  }
};

TEST_F(TransformCacheTest, WritesAnywhereUpTheChainAreSeen) {
  struct Case {
    const char* why;
    void (*write)(TransformCacheTest&);
    // Whether the leaf's world rotation changes. Moves and scales leave it alone, even a negative
    // scale, because rotations are composed from the local rotations only.
    bool turns;
  } cases[] = {
      {"one coordinate of the root", [](TransformCacheTest& t) { t.root->transform.SetLocalPosition({7, 2, 0}); }, false},
      {"the middle's rotation", [](TransformCacheTest& t) { t.mid->transform.SetLocalEulerAngles({0, 0, 75}); }, true},
      {"one axis of the middle's scale", [](TransformCacheTest& t) { t.mid->transform.SetLocalScale({2, -1, 1}); }, false},
      {"the leaf itself", [](TransformCacheTest& t) { t.leaf->transform.SetLocalRotation(Quat::Euler(10, 0, 5)); }, true},
      {"a zero turned negative", [](TransformCacheTest& t) { t.root->transform.SetLocalPosition({7, 2, -0.0f}); }, false},
      {"the root's rotation", [](TransformCacheTest& t) { t.root->transform.Rotate({0, 0, 1}); }, true},
      {"the leaf moved", [](TransformCacheTest& t) { t.leaf->transform.SetLocalPosition({-0.3f, 2.7f, -0.0f}); }, false},
      {"the leaf moved again", [](TransformCacheTest& t) { t.leaf->transform.Translate({0, 1e-3f, 0}); }, false},
  };
  // The cases build on one another without a reset. That is why the negative zero differs from
  // what the root already holds, (7, 2, 0), in a single sign bit.
  for (const Case& c : cases) {
    uint64_t before = leaf->transform.WorldStamp();
    uint64_t turnedBefore = leaf->transform.RotationStamp();
    Quat rotationBefore = leaf->transform.Rotation();
    c.write(*this);
    EXPECT_NE(leaf->transform.WorldStamp(), before) << c.why;
    // Comparing two booleans checks both directions: a turn must change the rotation stamp, and a
    // move or scale must leave it as it was.
    EXPECT_EQ(leaf->transform.RotationStamp() != turnedBefore, c.turns) << c.why;
    if (!c.turns) {
      EXPECT_TRUE(SameBits(leaf->transform.Rotation(), rotationBefore)) << c.why;
    }
    ExpectFresh(*leaf, c.why);
    ExpectFresh(*mid, c.why);
  }
  uint64_t settled = leaf->transform.WorldStamp();
  EXPECT_EQ(leaf->transform.WorldStamp(), settled) << "nothing written, nothing changes";
}

// Marking stops at a transform already marked, so what was left unread below it must still be marked.
TEST_F(TransformCacheTest, ADescendantLeftUnreadSeesEveryLaterWrite) {
  struct Step {
    const char* why;
    void (*write)(TransformCacheTest&);
    bool readMid;  // the middle read (and rebuilt) after the write, the leaf not
  } steps[] = {
      {"root moved, middle read", [](TransformCacheTest& t) { t.root->transform.Translate({1, 0, 0}); }, true},
      {"root moved again", [](TransformCacheTest& t) { t.root->transform.Translate({0, 2, 0}); }, false},
      {"middle turned", [](TransformCacheTest& t) { t.mid->transform.Rotate({0, 0, 15}); }, true},
      {"root scaled", [](TransformCacheTest& t) { t.root->transform.SetLocalScale({1, 2, 1}); }, true},
      {"middle moved", [](TransformCacheTest& t) { t.mid->transform.Translate({0, 0, 1}); }, false},
  };
  uint64_t before = leaf->transform.WorldStamp();
  for (const Step& s : steps) {
    s.write(*this);
    // Reading mid rebuilds it while the leaf below stays marked, so the next write meets an
    // unmarked transform above a marked one. Steps without this read leave mid marked when the
    // following write arrives.
    if (s.readMid) ExpectFresh(*mid, s.why);
  }
  EXPECT_NE(leaf->transform.WorldStamp(), before);
  ExpectFresh(*leaf, "after all the writes");
}

TEST_F(TransformCacheTest, ChangesOfThePlaceInTheTreeAreSeen) {
  vn::GameObject* other = scene.CreateObject("other");
  other->transform.SetLocalPosition({-3, 0, 0});
  leaf->SetParent(other, false);
  ExpectFresh(*leaf, "moved under another parent");
  leaf->SetParent(nullptr, false);
  ExpectFresh(*leaf, "made a root");

  // A parent freed and another made in its place (quite possibly at the same address) with equal values.
  leaf->SetParent(mid, false);
  ExpectFresh(*leaf, "back under the middle");
  // Kept as a plain number because the old chain is about to be destroyed. It is then compared
  // with the stamp of a different object, so stamps must be distinct across transforms and not
  // only within one.
  uint64_t before = leaf->transform.WorldStamp();
  scene.DestroyImmediate(mid);
  vn::GameObject* again = scene.CreateObject("mid", root);
  again->transform.SetLocalEulerAngles({0, 0, 30});
  vn::GameObject* newLeaf = scene.CreateObject("leaf", again);
  newLeaf->transform.SetLocalPosition({0.5f, -1, 0.25f});
  EXPECT_NE(newLeaf->transform.WorldStamp(), before) << "stamps are never reused";
  ExpectFresh(*newLeaf, "a new chain");
}

TEST_F(TransformCacheTest, SettersWriteWhatAFreshWalkGives) {
  // The root is written just before the setter runs, so SetPosition has to convert with the
  // parent's new matrix and not with one cached earlier.
  root->transform.SetLocalScale({1, 3, 1});
  leaf->transform.SetPosition({4, 5, 6});
  Vec3 expected = FreshWorld(*mid).InverseAffine().MultiplyPoint({4, 5, 6});
  EXPECT_TRUE(SameBits(leaf->transform.LocalPosition(), expected));
  mid->transform.SetLocalRotation(Quat::Euler(0, 0, -40));
  Quat world = Quat::Euler(0, 0, 90);
  leaf->transform.SetRotation(world);
  // With mid at -40 degrees and the root unturned, a world rotation of 90 gives the leaf a local
  // rotation of 130 about z.
  EXPECT_TRUE(SameBits(leaf->transform.LocalRotation(), (FreshRotation(*mid).Inverse() * world).Normalized()));
  ExpectFresh(*leaf, "after the setters");
}

}  // namespace
