/*
 * Drives a scene with small test behaviours that write their callbacks into a shared event list,
 * then compares that list with the expected order. Callbacks come from three places: AddComponent
 * and activation changes call them at once, Frame runs the updates and the deferred destruction,
 * and Clear takes the whole scene down. The list is reached through a global pointer set for the
 * length of each test, since behaviours are created by the engine and cannot be handed it. Further
 * tests cover handles, copying, prefabs, and parent and sibling order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log_capture.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/field_table.h"
#include "support/engine_fixture.h"

namespace {

// Null outside a test. The fixture's event list is destroyed before the base class that owns the
// scene, so callbacks coming that late have to find null here and write nothing.
std::vector<std::string>* gEvents = nullptr;

class Recorder : public vn::Behaviour {
  VN_COMPONENT(Recorder, vn::Behaviour)
  std::string label = "r";
  // Both handles are listed in Reflect, which lets copies and prefabs carry them; the two fields
  // after them are not.
  vn::Ref<vn::GameObject> target;
  vn::Ref<Recorder> peer;
  bool throwInUpdate = false;
  int updates = 0;

  // Uses the label as it is at the time of the call, so events from inside AddComponent show the
  // default "r".
  void Log(const char* what) {
    if (gEvents) gEvents->push_back(label + ":" + what);
  }
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void Update() override {
    // Counted before the throw, so an update that fails is counted as well.
    ++updates;
    if (throwInUpdate) throw std::runtime_error("boom");
  }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
};

void Recorder::Reflect(vn::FieldTable<Recorder>& f) {
  f.Field("label", &Recorder::label).Field("target", &Recorder::target).Field("peer", &Recorder::peer);
}
VN_DEFINE_COMPONENT(Recorder)

// Frame passes skip behaviours whose type has no per-frame work; these all have some, however declared.
class FrameCounter : public vn::Behaviour {
  VN_ABSTRACT_COMPONENT(FrameCounter, vn::Behaviour)
  int fixed = 0, late = 0;
  void LateUpdate() override { ++late; }  // inherited by the registered type below
};
void FrameCounter::Reflect(vn::FieldTable<FrameCounter>&) {}
VN_DEFINE_COMPONENT(FrameCounter)

class InheritsLate : public FrameCounter {
  VN_COMPONENT(InheritsLate, FrameCounter)
};
void InheritsLate::Reflect(vn::FieldTable<InheritsLate>&) {}
VN_DEFINE_COMPONENT(InheritsLate)

class HiddenFixed : public FrameCounter {
  VN_COMPONENT(HiddenFixed, FrameCounter)
 private:
  void FixedUpdate() override { ++fixed; }  // not public: cannot be looked at, so it counts as work
};
void HiddenFixed::Reflect(vn::FieldTable<HiddenFixed>&) {}
VN_DEFINE_COMPONENT(HiddenFixed)

// No entry of its own: it reports InheritsLate's, which has no FixedUpdate.
class Unregistered : public InheritsLate {
 public:
  // Without a component macro in this class, the type information is inherited, while the virtual
  // call still reaches this override.
  void FixedUpdate() override { ++fixed; }
};

// Logs its Update and runs a hook there.
class Stepper : public vn::Behaviour {
  VN_COMPONENT(Stepper, vn::Behaviour)
  std::string label;
  std::function<void()> hook;
  void Update() override {
    // Logged before the hook runs, so anything the hook sets off comes after this entry.
    if (gEvents) gEvents->push_back(label);
    if (hook) hook();
  }
};
void Stepper::Reflect(vn::FieldTable<Stepper>&) {}
VN_DEFINE_COMPONENT(Stepper)

// No Update of its own: only the calls it asks for.
class Asker : public vn::Behaviour {
  VN_COMPONENT(Asker, vn::Behaviour)
  std::string label;
  void OnUpdateRequest() override {
    // The mark tells an asked-for call from the regular updates in the same list.
    if (gEvents) gEvents->push_back(label + "!");
  }
};
void Asker::Reflect(vn::FieldTable<Asker>&) {}
VN_DEFINE_COMPONENT(Asker)

// Runs a hook from OnDestroy.
class DestroyHook : public vn::Behaviour {
  VN_COMPONENT(DestroyHook, vn::Behaviour)
  std::function<void()> hook;
  void OnDestroy() override {
    if (hook) hook();
  }
};
void DestroyHook::Reflect(vn::FieldTable<DestroyHook>&) {}
VN_DEFINE_COMPONENT(DestroyHook)

class SceneTest : public vntest::EngineTest {
 protected:
  std::vector<std::string> events;
  void SetUp() override {
    gEvents = &events;
    vn::ComponentRegistry::Register<Recorder>();  // the prefabs below name it
  }
  // Has to happen before the event list goes; see the pointer's declaration.
  void TearDown() override { gEvents = nullptr; }
};

TEST_F(SceneTest, LifecycleOrderThroughCreateDeactivateActivateDestroy) {
  vn::GameObject* go = scene.CreateObject("a");
  go->AddComponent<Recorder>()->label = "a";  // Awake/OnEnable run inside AddComponent, before the label is set
  Frame();
  go->SetActive(false);
  go->SetActive(true);
  scene.Destroy(go);
  EXPECT_EQ(scene.Find("a"), go) << "destroy is deferred to the end of the frame";
  Frame();
  EXPECT_EQ(scene.Find("a"), nullptr);
  // Start comes once only: switching the object on again repeats OnEnable but not Start. The
  // deferred destroy disables first and then destroys, both in the second frame.
  std::vector<std::string> expected = {"r:Awake", "r:OnEnable", "a:Start",     "a:OnDisable",
                                       "a:OnEnable", "a:OnDisable", "a:OnDestroy"};
  EXPECT_EQ(events, expected);
}

TEST_F(SceneTest, InactiveTemplateGetsNoCallbacksUntilActivated) {
  vn::GameObject* root = scene.CreateObject("root");
  // Switched off before the component is added; on an active object Awake and OnEnable would
  // already run inside AddComponent.
  root->SetActive(false);
  vn::GameObject* child = scene.CreateObject("child", root);
  child->AddComponent<Recorder>();
  Frame();
  EXPECT_TRUE(events.empty());
  root->SetActive(true);
  Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start"}));
  // The frame spent inactive did not count, and Start and the first Update fall in the same frame.
  EXPECT_EQ(child->GetComponent<Recorder>()->updates, 1);
}

TEST_F(SceneTest, InstantiateRemapsInnerReferencesAndKeepsOuterOnes) {
  vn::GameObject* outside = scene.CreateObject("outside");
  // Owned by this pointer and not part of the scene, so adding components to it triggers no
  // callbacks.
  auto tmpl = std::make_unique<vn::GameObject>("tmpl");
  vn::GameObject* inner = tmpl->CreateChild("inner");
  auto* a = tmpl->AddComponent<Recorder>();
  auto* b = inner->AddComponent<Recorder>();
  a->target = inner;
  a->peer = b;
  b->target = outside;

  // Handles to objects inside the template have to point at their counterparts in the copy, or
  // each copy would act on the template's children.
  vn::GameObject* copy = scene.Instantiate(*tmpl);
  auto* ca = copy->GetComponent<Recorder>();
  auto* cb = copy->GetChild(0)->GetComponent<Recorder>();
  EXPECT_EQ(ca->target.Get(), copy->GetChild(0));
  EXPECT_EQ(ca->peer.Get(), cb);
  EXPECT_EQ(cb->target.Get(), outside) << "a reference outside the template stays as it was";
  EXPECT_EQ(a->target.Get(), inner) << "the template itself is untouched";
  // Two components with Awake and OnEnable each; the template adds none of its own.
  EXPECT_EQ(events.size(), 4u) << "both copies awoke and were enabled";
}

TEST_F(SceneTest, HandlesReadNullAfterDestroyAndSlotReuse) {
  vn::GameObject* go = scene.CreateObject("x");
  vn::Ref<vn::GameObject> ref(go);
  vn::Ref<Recorder> comp(go->AddComponent<Recorder>());
  scene.Destroy(go);
  scene.Destroy(go);  // twice is harmless
  Frame();
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(comp.Get(), nullptr);
  vn::GameObject* reused = scene.CreateObject("y");  // likely takes the freed slot
  // A handle that looked at the slot alone would now return the new object.
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_NE(reused, nullptr);
}

TEST_F(SceneTest, ThrowingUpdateIsLoggedAndTheFrameGoesOn) {
  vn::LogCapture logs;
  auto* bad = scene.CreateObject("bad")->AddComponent<Recorder>();
  bad->throwInUpdate = true;
  // Added after the throwing one, so its turn comes later in the same pass and its count shows
  // that the pass went on.
  auto* good = scene.CreateObject("good")->AddComponent<Recorder>();
  Frame();
  Frame();
  EXPECT_EQ(good->updates, 2);
  EXPECT_TRUE(logs.Contains("bad.Recorder Update: boom"));
}

TEST_F(SceneTest, FramePassesCallEveryOverrideHoweverDeclared) {
  vn::GameObject* o = scene.CreateObject("o");
  auto* inherits = o->AddComponent<InheritsLate>();
  auto* hidden = o->AddComponent<HiddenFixed>();
  auto* unregistered = o->AddComponent<Unregistered>();
  auto* recorder = o->AddComponent<Recorder>();
  // Each frame lasts one fixed step, so FixedUpdate gets its turn as well. The check on it asks
  // for at least 2 in three frames instead of an exact count.
  for (int i = 0; i < 3; ++i) Frame(loop.time().fixedDeltaTime);
  EXPECT_EQ(inherits->late, 3) << "an override in a base class";
  EXPECT_GE(hidden->fixed, 2) << "a private override";
  EXPECT_EQ(hidden->late, 3);
  // Both sit on the same object from the start, so they must have been through the same fixed
  // steps.
  EXPECT_EQ(unregistered->fixed, hidden->fixed) << "an override in a subclass without an entry of its own";
  EXPECT_EQ(unregistered->late, 3);
  EXPECT_EQ(recorder->updates, 3);
}

TEST_F(SceneTest, APassCallsInEnableOrderAndChangesDuringItCountFromTheNextBehaviourOn) {
  vn::GameObject* o = scene.CreateObject("o");
  auto add = [&](const char* label) {
    auto* s = o->AddComponent<Stepper>();
    s->label = label;
    return s;
  };
  Stepper* a = add("a");
  Stepper* b = add("b");
  Stepper* c = add("c");
  Stepper* d = add("d");
  o->AddComponent<InheritsLate>();  // no Update: never in the list
  Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"a", "b", "c", "d"}));

  events.clear();
  a->SetEnabled(false);
  // Enabling puts a behaviour at the end of the list, which makes the order b, c, d, a.
  a->SetEnabled(true);  // now last
  b->hook = [&] {
    c->SetEnabled(false);  // later in this pass: skipped at once
    b->SetEnabled(false);
    b->SetEnabled(true);   // enabled again during the pass: from the next frame on
    b->hook = nullptr;
  };
  Frame();
  // b runs and takes c out before its turn. Its own new place is behind a, but it is not called a
  // second time in this pass.
  EXPECT_EQ(events, (std::vector<std::string>{"b", "d", "a"}));
  events.clear();
  Frame();
  // c was never enabled again, and b now keeps its new place at the end.
  EXPECT_EQ(events, (std::vector<std::string>{"d", "a", "b"}));
  vn::GameObject* other = scene.CreateObject("other");
  other->AddComponent<Stepper>()->label = "other";
  // Gives the new behaviour one normal frame, so it is already in the list when it gets destroyed.
  Frame();
  events.clear();
  // d is first in the pass and the other object's behaviour last, so the object is gone before its
  // turn.
  d->hook = [&] { scene.DestroyImmediate(other); };
  Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"d", "a", "b"})) << "an object destroyed during the pass is not called";
}

// Work done only after a change asks for one call: it comes once, at the behaviour's place among the pass's
// other calls, or in the next frame once that place has passed; a behaviour disabled meanwhile gets none.
TEST_F(SceneTest, AskedForCallsComeOnceAtTheirPlaceInThePass) {
  vn::GameObject* o = scene.CreateObject("o");
  auto stepper = [&](const char* label) {
    auto* s = o->AddComponent<Stepper>();
    s->label = label;
    return s;
  };
  auto asker = [&](const char* label) {
    auto* s = o->AddComponent<Asker>();
    s->label = label;
    return s;
  };
  // The order of creation a, x, b, y fixes each behaviour's place in the pass.
  stepper("a");
  Asker* x = asker("x");
  Stepper* b = stepper("b");
  Asker* y = asker("y");
  Frame();
  events.clear();
  // Asked in reverse order, to show that the place in the pass decides and not the order of the
  // requests.
  y->RequestUpdate();
  x->RequestUpdate();
  x->RequestUpdate();  // twice: still one call
  Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"a", "x!", "b", "y!"}));
  events.clear();
  Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"a", "b"})) << "no call without a new request";
  events.clear();
  b->hook = [&] {
    x->RequestUpdate();  // its place has passed: next frame
    y->RequestUpdate();  // still ahead: this frame
    b->hook = nullptr;
  };
  Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"a", "b", "y!"}));
  events.clear();
  Frame();
  // The late request of x is served now, at its usual place between a and b, not at the start of
  // the frame.
  EXPECT_EQ(events, (std::vector<std::string>{"a", "x!", "b"}));
  events.clear();
  x->RequestUpdate();
  x->SetEnabled(false);
  Frame();
  x->SetEnabled(true);
  Frame();
  // Two frames' worth of events: x was off in the first and on again in the second, and its call
  // came in neither.
  EXPECT_EQ(events, (std::vector<std::string>{"a", "b", "a", "b"})) << "a request dies with the disable";
}

TEST_F(SceneTest, ReparentKeepsWorldOrLocalValues) {
  vn::GameObject* p = scene.CreateObject("p");
  p->transform.SetLocalPosition({10, 0, 0});
  p->transform.SetLocalScale({2, 2, 1});
  vn::GameObject* c = scene.CreateObject("c");
  c->transform.SetLocalPosition({1, 1, 0});
  // Keeping the world position means that the local one is recomputed: (1 - 10) / 2 = -4.5 under a
  // parent at 10 with scale 2.
  c->SetParent(p, true);
  EXPECT_NEAR(c->transform.Position().x, 1, 1e-5);
  EXPECT_NEAR(c->transform.LocalPosition().x, -4.5f, 1e-5);
  vn::GameObject* d = scene.CreateObject("d");
  d->transform.SetLocalPosition({1, 1, 0});
  // Here the local value stays at 1, so the object moves in the world: 10 + 2 * 1 = 12.
  d->SetParent(p, false);
  EXPECT_NEAR(d->transform.Position().x, 12, 1e-5);
  EXPECT_EQ(p->GetChild(1), d);
}

TEST_F(SceneTest, SiblingOrderCanBeChanged) {
  vn::GameObject* p = scene.CreateObject("p");
  vn::GameObject* a = scene.CreateObject("a", p);
  vn::GameObject* b = scene.CreateObject("b", p);
  vn::GameObject* c = scene.CreateObject("c", p);
  // The order goes from a, b, c to c, a, b; moving a to the end then gives c, b, a, and moving b
  // there gives c, a, b.
  c->SetAsFirstSibling();
  EXPECT_EQ(p->GetChild(0), c);
  a->SetAsLastSibling();
  EXPECT_EQ(p->GetChild(2), a);
  b->SetSiblingIndex(99);  // clamps to the end
  EXPECT_EQ(p->GetChild(2), b);
  EXPECT_EQ(c->GetSiblingIndex(), 0);
}

TEST_F(SceneTest, PrefabRoundTripResolvesPaths) {
  // The target is a path from the root and comes before the children it names, so it can be
  // resolved only once the whole tree exists.
  const char* text = R"({"name":"root","components":[{"type":"Recorder","fields":{"label":"L","target":"a/b"}}],
    "children":[{"name":"a","children":[{"name":"b","active":false}]}]})";
  vn::LogCapture logs;
  auto tmpl = vn::Prefab::FromText(text, nullptr, "test");
  ASSERT_TRUE(tmpl);
  auto* r = tmpl->GetComponent<Recorder>();
  EXPECT_EQ(r->label, "L");
  // The path leads to an inactive object, so the lookup must not pass over those.
  EXPECT_EQ(r->target.Get(), tmpl->Find("a/b"));
  EXPECT_FALSE(tmpl->Find("a/b")->activeSelf());
  auto again = vn::Prefab::FromJson(vn::Prefab::ToJson(*tmpl), nullptr, "again");
  ASSERT_TRUE(again);
  // The second tree has to refer to its own child and not to the first tree's, so the reference
  // must be saved as a path.
  EXPECT_EQ(again->GetComponent<Recorder>()->target.Get(), again->Find("a/b"));
  // Bad text gives a null result and a log entry, not an exception.
  EXPECT_EQ(vn::Prefab::FromText("{not json", nullptr, "bad"), nullptr);
  EXPECT_TRUE(logs.Contains("not valid JSON"));
}

TEST_F(SceneTest, ClearDisablesEveryRootBeforeDestroyingAnyNewestFirstSoNoneFindsAnotherFreed) {
  for (const char* name : {"a", "b", "c"}) scene.CreateObject(name)->AddComponent<Recorder>()->label = name;
  vn::GameObject* a = scene.Find("a");
  vn::GameObject* c = scene.Find("c");
  // a and c look at each other from OnDestroy: freed one root at a time, the second would find the first gone.
  std::vector<std::string> seen;
  // The hook keeps a handle by value, since a plain pointer could not tell whether the other
  // object had been freed.
  auto look = [&seen](const char* who, vn::GameObject* other) {
    return [&seen, who, ref = vn::Ref<vn::GameObject>(other)] {
      seen.push_back(std::string(who) + (ref.Get() ? " sees the other" : " finds the other freed"));
    };
  };
  a->AddComponent<DestroyHook>()->hook = look("a", c);
  c->AddComponent<DestroyHook>()->hook = look("c", a);
  Frame();
  // Drops the start-up events, so that the list holds only what Clear causes.
  events.clear();

  scene.Clear();
  EXPECT_TRUE(scene.roots().empty());
  // All the disabling comes before the first OnDestroy, and both rounds go from the newest root to
  // the oldest.
  EXPECT_EQ(events, (std::vector<std::string>{"c:OnDisable", "b:OnDisable", "a:OnDisable", "c:OnDestroy", "b:OnDestroy",
                                              "a:OnDestroy"}));
  // a is last, after c has already had its OnDestroy, and still finds c: nothing is freed until
  // the whole round of callbacks is over.
  EXPECT_EQ(seen, (std::vector<std::string>{"c sees the other", "a sees the other"}));
}

TEST_F(SceneTest, ClearTakesWhatItsCallbacksMakeAndLeavesAWorkingScene) {
  int heard = 0;
  // Destruction of any kind of scene object is reported here, so the cast picks out game objects
  // and the name the one of interest.
  const int listener = scene.AddDestroyListener([&heard](const vn::Object& o) {
    if (auto* go = dynamic_cast<const vn::GameObject*>(&o); go && go->name == "spawned") ++heard;
  });
  scene.CreateObject("maker")->AddComponent<DestroyHook>()->hook = [this] {
    scene.CreateObject("spawned")->AddComponent<Recorder>()->label = "spawned";
  };
  // Clear has to cope with an object that is in the destroy queue as well as among the roots.
  scene.Destroy(scene.CreateObject("queued"));  // still waiting for the end of the frame
  scene.Clear();
  scene.RemoveDestroyListener(listener);
  EXPECT_TRUE(scene.roots().empty()) << "a root made by OnDestroy goes in the same Clear";
  EXPECT_EQ(heard, 1) << "the listeners (tweens, physics) hear of it";
  // No Start, because no frame ran between the creation and the end of the spawned object.
  EXPECT_EQ(events, (std::vector<std::string>{"r:Awake", "r:OnEnable", "spawned:OnDisable", "spawned:OnDestroy"}));

  events.clear();
  scene.CreateObject("after")->AddComponent<Recorder>()->label = "after";
  Frame();
  Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"r:Awake", "r:OnEnable", "after:Start"}));
  EXPECT_EQ(scene.FindObjectOfType<Recorder>()->updates, 2);
}

TEST_F(SceneTest, ClearGivesUpWithAnErrorWhenCallbacksKeepMakingRoots) {
  vn::LogCapture logs;
  bool stop = false;
  // Captured by reference, the function can hand itself on: each object destroyed makes a new one
  // with the same hook, without end until stop is set.
  std::function<void()> again = [&] {
    if (!stop) scene.CreateObject("again")->AddComponent<DestroyHook>()->hook = again;
  };
  scene.CreateObject("first")->AddComponent<DestroyHook>()->hook = again;
  scene.Clear();  // returns rather than running for ever
  EXPECT_TRUE(logs.Contains("keeps creating new root objects"));
  // The object made by the last round before giving up is still there.
  EXPECT_EQ(scene.roots().size(), 1u);
  // The leftover object's hook refers to locals of this test, so it has to run, and make nothing
  // more, before they go out of scope.
  stop = true;
  scene.Clear();
  EXPECT_TRUE(scene.roots().empty());
}

}  // namespace
