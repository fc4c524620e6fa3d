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
  Mat4 local = Mat4::TRS(o.transform.localPosition, o.transform.localRotation, o.transform.localScale);
  return o.parent() ? FreshWorld(*o.parent()) * local : local;
}
Quat FreshRotation(const vn::GameObject& o) {
  return o.parent() ? (FreshRotation(*o.parent()) * o.transform.localRotation).Normalized() : o.transform.localRotation;
}

template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

void ExpectFresh(const vn::GameObject& o, const std::string& why) {
  EXPECT_TRUE(SameBits(o.transform.LocalToWorld(), FreshWorld(o))) << why << ": matrix";
  EXPECT_TRUE(SameBits(o.transform.WorldToLocal(), FreshWorld(o).InverseAffine())) << why << ": inverse";
  EXPECT_TRUE(SameBits(o.transform.Rotation(), FreshRotation(o))) << why << ": rotation";
  Vec3 fresh = o.parent() ? FreshWorld(*o.parent()).MultiplyPoint(o.transform.localPosition) : o.transform.localPosition;
  EXPECT_TRUE(SameBits(o.transform.Position(), fresh)) << why << ": position";
}

/// A chain of three with a leaf read once, so that every later read comes from the cache.
class TransformCacheTest : public vntest::EngineTest {
 public:
  vn::GameObject* root = nullptr;
  vn::GameObject* mid = nullptr;
  vn::GameObject* leaf = nullptr;

  void SetUp() override {
    root = scene.CreateObject("root");
    root->transform.localPosition = {1, 2, 0};
    mid = scene.CreateObject("mid", root);
    mid->transform.SetLocalEulerAngles({0, 0, 30});
    mid->transform.localScale = {2, 1, 1};
    leaf = scene.CreateObject("leaf", mid);
    leaf->transform.localPosition = {0.5f, -1, 0.25f};
    ExpectFresh(*leaf, "first read");
  }
};

TEST_F(TransformCacheTest, DirectWritesAnywhereUpTheChainAreSeen) {
  struct Case {
    const char* why;
    void (*write)(TransformCacheTest&);
    bool turns;
  } cases[] = {
      {"one coordinate of the root", [](TransformCacheTest& t) { t.root->transform.localPosition.x = 7; }, false},
      {"the middle's rotation", [](TransformCacheTest& t) { t.mid->transform.SetLocalEulerAngles({0, 0, 75}); }, true},
      {"one axis of the middle's scale", [](TransformCacheTest& t) { t.mid->transform.localScale.y = -1; }, false},
      {"the leaf itself", [](TransformCacheTest& t) { t.leaf->transform.localRotation = Quat::Euler(10, 0, 5); }, true},
      {"a zero turned negative", [](TransformCacheTest& t) { t.root->transform.localPosition.z = -0.0f; }, false},
      {"the root's rotation", [](TransformCacheTest& t) { t.root->transform.Rotate({0, 0, 1}); }, true},
      {"the leaf moved", [](TransformCacheTest& t) { t.leaf->transform.localPosition = {-0.3f, 2.7f, -0.0f}; }, false},
      {"the leaf moved again", [](TransformCacheTest& t) { t.leaf->transform.localPosition.y += 1e-3f; }, false},
  };
  for (const Case& c : cases) {
    uint64_t before = leaf->transform.WorldStamp();
    uint64_t turnedBefore = leaf->transform.RotationStamp();
    Quat rotationBefore = leaf->transform.Rotation();
    c.write(*this);
    EXPECT_NE(leaf->transform.WorldStamp(), before) << c.why;
    EXPECT_EQ(leaf->transform.RotationStamp() != turnedBefore, c.turns) << c.why;
    if (!c.turns) {
      EXPECT_TRUE(SameBits(leaf->transform.Rotation(), rotationBefore)) << c.why;
    }
    ExpectFresh(*leaf, c.why);
    ExpectFresh(*mid, c.why);
  }
  uint64_t settled = leaf->transform.WorldStamp();
  EXPECT_EQ(leaf->transform.WorldStamp(), settled) << "nothing written, nothing changes";
  root->transform.localPosition = root->transform.localPosition;
  EXPECT_EQ(leaf->transform.WorldStamp(), settled) << "the same values written again change nothing";
}

TEST_F(TransformCacheTest, ChangesOfThePlaceInTheTreeAreSeen) {
  vn::GameObject* other = scene.CreateObject("other");
  other->transform.localPosition = {-3, 0, 0};
  leaf->SetParent(other, false);
  ExpectFresh(*leaf, "moved under another parent");
  leaf->SetParent(nullptr, false);
  ExpectFresh(*leaf, "made a root");

  // A parent freed and another made in its place (quite possibly at the same address) with equal values.
  leaf->SetParent(mid, false);
  ExpectFresh(*leaf, "back under the middle");
  uint64_t before = leaf->transform.WorldStamp();
  scene.DestroyImmediate(mid);
  vn::GameObject* again = scene.CreateObject("mid", root);
  again->transform.SetLocalEulerAngles({0, 0, 30});
  vn::GameObject* newLeaf = scene.CreateObject("leaf", again);
  newLeaf->transform.localPosition = {0.5f, -1, 0.25f};
  EXPECT_NE(newLeaf->transform.WorldStamp(), before) << "stamps are never reused";
  ExpectFresh(*newLeaf, "a new chain");
}

TEST_F(TransformCacheTest, SettersWriteWhatAFreshWalkGives) {
  root->transform.localScale = {1, 3, 1};
  leaf->transform.SetPosition({4, 5, 6});
  Vec3 expected = FreshWorld(*mid).InverseAffine().MultiplyPoint({4, 5, 6});
  EXPECT_TRUE(SameBits(leaf->transform.localPosition, expected));
  mid->transform.localRotation = Quat::Euler(0, 0, -40);
  Quat world = Quat::Euler(0, 0, 90);
  leaf->transform.SetRotation(world);
  EXPECT_TRUE(SameBits(leaf->transform.localRotation, (FreshRotation(*mid).Inverse() * world).Normalized()));
  ExpectFresh(*leaf, "after the setters");
}

}  // namespace
