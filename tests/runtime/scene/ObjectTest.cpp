/*
 * Checks how objects and components live, die, move and get copied in a scene. Recorder writes
 * each hook call as "object.hook" into the vector that g_log points to, which the Objects fixture
 * supplies from its own member. Tests act on the tree, advance frames with ui.Step(), and call
 * Take() to read and empty the log, so an expected list covers only what happened since the
 * previous Take(). Much of the behaviour depends on that split: some hooks run inside the call
 * itself, others wait for the next frame or its end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "runtime/core/Log.h"

namespace xq::runtime {
namespace {

using testing::SceneTest;

// Points at a vector owned by the running test. While it is null, Recorder drops its notes.
std::vector<std::string>* g_log = nullptr;

// Records every hook with its object's name.
class Recorder : public ComponentOf<Recorder> {
 public:
  static constexpr const char* kTypeName = "Recorder";
  Ref<GameObject> other;  // a reference remapped by cloning
  // Called for cloning: a reference to something inside the copied subtree is switched to its
  // copy, and one to anything outside stays as it was.
  void RemapRefs(const CloneMap& m) override { m.Remap(other); }

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) {
    if (g_log) g_log->push_back(name() + "." + hook);
  }
};

struct Thrower : ComponentOf<Thrower> {
  static constexpr const char* kTypeName = "Thrower";
  void Update() override { throw std::runtime_error("boom"); }
};

class Objects : public SceneTest {
 protected:
  Objects() { g_log = &log; }
  // This body runs before the log member and the SceneTest base are destroyed, so a hook fired
  // while the base tears down finds null and not a dead vector.
  ~Objects() override { g_log = nullptr; }
  std::vector<std::string> Take() {
    auto out = std::move(log);
    // A moved-from vector is valid but its contents are unspecified, so it is cleared explicitly.
    log.clear();
    return out;
  }
  std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

TEST_F(Objects, LifeCycleOrderOnCreateEnableDisableDestroy) {
  GameObject* a = GameObject::Create("A", canvas);
  a->AddComponent<Recorder>();
  EXPECT_EQ(Take(), (Lines{"A.Awake", "A.OnEnable"}));
  ui.Step();
  // Start waits for the first frame and runs just before the first Update, unlike Awake and
  // OnEnable, which ran inside AddComponent.
  EXPECT_EQ(Take(), (Lines{"A.Start", "A.Update"}));
  a->SetActive(false);
  ui.Step();
  EXPECT_EQ(Take(), (Lines{"A.OnDisable"}));
  a->SetActive(true);
  // Waking happens once: switching the object back on repeats OnEnable but not Awake, and the next
  // frame shows no second Start.
  EXPECT_EQ(Take(), (Lines{"A.OnEnable"}));
  GameObject::Destroy(a);
  EXPECT_EQ(Take(), Lines{});  // nothing before the end of the frame
  ui.Step();
  // An object marked for destruction still gets its Update in that frame. OnDisable and OnDestroy
  // follow at the end.
  EXPECT_EQ(Take(), (Lines{"A.Update", "A.OnDisable", "A.OnDestroy"}));
}

TEST_F(Objects, InactiveObjectWakesOnlyWhenFirstActivated) {
  GameObject* parent = GameObject::Create("P", canvas);
  parent->SetActive(false);
  GameObject* child = GameObject::Create("C", parent);
  // The child's own active flag is on, but its parent is off, so no hook runs yet, not even Awake.
  child->AddComponent<Recorder>();
  ui.Step();
  EXPECT_EQ(Take(), Lines{});
  parent->SetActive(true);
  EXPECT_EQ(Take(), (Lines{"C.Awake", "C.OnEnable"}));
  // An object never activated gets no OnDestroy.
  GameObject* never = GameObject::Create("N", parent);
  // The parent is active by now, so the object has to be switched off before the component is
  // added; otherwise Awake would run at once.
  never->SetActive(false);
  never->AddComponent<Recorder>();
  GameObject::Destroy(never);
  ui.Step();
  EXPECT_EQ(Take(), (Lines{"C.Start", "C.Update"}));
}

TEST_F(Objects, WeakHandleReadsDeadAfterEndOfFrame) {
  GameObject* a = GameObject::Create("A", canvas);
  auto* rec = a->AddComponent<Recorder>();
  Ref<GameObject> ho(a);
  Ref<Recorder> hc(rec);
  GameObject::Destroy(a);
  EXPECT_TRUE(ho);  // still there until the frame ends
  ui.Step();
  // Only the object was passed to Destroy, but the handle to its component dies with it.
  EXPECT_FALSE(ho);
  EXPECT_FALSE(hc);
  EXPECT_TRUE(ho.dead());
  EXPECT_EQ(canvas->transform().childCount(), 0);
}

TEST_F(Objects, DestroyingAComponentKeepsItsObject) {
  GameObject* a = GameObject::Create("A", canvas);
  auto* rec = a->AddComponent<Recorder>();
  // Drops Awake and OnEnable so that the last list starts with the first frame.
  Take();
  GameObject::Destroy(rec);
  EXPECT_NE(a->GetComponent<Recorder>(), nullptr);
  ui.Step();
  EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(Take(), (Lines{"A.Start", "A.Update", "A.OnDisable", "A.OnDestroy"}));
  LogCapture cap;
  // The transform belongs to its object for life. The request is refused with an error in the log.
  GameObject::Destroy(&a->transform());
  EXPECT_EQ(cap.Count(LogLevel::Error, "cannot be destroyed"), 1);
}

TEST_F(Objects, PersistentRootSurvivesSceneReload) {
  int builds = 0;
  ui.scene().RegisterScene("Menu", [&] {
    builds++;
    GameObject::Create("Built");
  });
  GameObject* keep = GameObject::Create("Keep");
  GameObject::Create("Child", keep);
  // Goes down to the child and back up through its parent, which is the root "Keep" again. Marking
  // the root carries the subtree below it along.
  GameObject::DontDestroyOnLoad(keep->transform().GetChild(0)->gameObject().parentObject());
  Ref<GameObject> gone(GameObject::Create("Gone"));
  Ref<GameObject> kept(keep);
  ui.scene().LoadScene("Menu");
  ui.Step();
  EXPECT_TRUE(kept);
  EXPECT_FALSE(gone);
  // The fixture's canvas was never marked as persistent, so it goes with the old scene. The canvas
  // pointer must not be used past this point.
  EXPECT_FALSE(GameObject::Find("Canvas"));
  ASSERT_TRUE(GameObject::Find("Built"));
  ui.scene().ReloadScene();
  ui.Step();
  // The builder runs once per load: once for LoadScene and once for ReloadScene.
  EXPECT_EQ(builds, 2);
  EXPECT_TRUE(kept);
}

TEST_F(Objects, FindByNameAndPathSkipsInactive) {
  GameObject* panel = GameObject::Create("Panel", canvas);
  GameObject* title = GameObject::Create("Title", panel);
  // A bare name is looked for at any depth, while a name with slashes is followed from the scene
  // root, with or without a leading slash.
  EXPECT_EQ(GameObject::Find("Title"), title);
  EXPECT_EQ(GameObject::Find("Canvas/Panel/Title"), title);
  EXPECT_EQ(GameObject::Find("/Canvas/Panel"), panel);
  EXPECT_EQ(canvas->transform().Find("Panel/Title"), &title->transform());
  EXPECT_EQ(GameObject::Find("Canvas/Panel/Nope"), nullptr);
  panel->SetActive(false);
  // Title's own flag is still on; it is hidden because Panel above it is off.
  EXPECT_EQ(GameObject::Find("Title"), nullptr);
  EXPECT_EQ(canvas->transform().Find("Panel/Title"),
            &title->transform());  // transform lookup sees inactive
  EXPECT_EQ(title->transform().Path(), "Canvas/Panel/Title");
}

TEST_F(Objects, SiblingIndexOrdersChildren) {
  GameObject* a = GameObject::Create("A", canvas);
  GameObject* b = GameObject::Create("B", canvas);
  GameObject* c = GameObject::Create("C", canvas);
  c->transform().SetAsFirstSibling();
  EXPECT_EQ(c->transform().GetSiblingIndex(), 0);
  EXPECT_EQ(canvas->transform().GetChild(1), &a->transform());
  a->transform().SetAsLastSibling();
  EXPECT_EQ(canvas->transform().GetChild(2), &a->transform());
  // An index past the end is clamped to the last place. The order goes A B C, then C A B, then C B
  // A, and here C A B, which leaves B at index 2.
  b->transform().SetSiblingIndex(99);
  EXPECT_EQ(b->transform().GetSiblingIndex(), 2);
}

TEST_F(Objects, ReparentKeepsWorldPlacementOrLocalValues) {
  GameObject* left = Box("L", canvas, {100, 100}, {-200, 0});
  GameObject* right = Box("R", canvas, {100, 100}, {200, 0});
  right->transform().SetLocalScale({2, 2, 1});
  GameObject* item = Box("Item", left, {10, 10}, {5, 5});
  Vector3 world = item->transform().position();
  // With true, the local values are recomputed so that the item stays where it was on screen. Its
  // local scale becomes 0.5 to cancel the new parent's 2.
  item->transform().SetParent(&right->transform(), true);
  EXPECT_NEAR(item->transform().position().x, world.x, 1e-3);
  EXPECT_NEAR(item->transform().position().y, world.y, 1e-3);
  EXPECT_NEAR(item->transform().lossyScale().x, 1, 1e-5);
  item->transform().SetParent(&left->transform(), false);
  // The item stood at -200 + 5 = -195 across and 5 up. Under a parent at 200 with scale 2 that
  // became (-195 - 200) / 2 = -197.5 and 5 / 2 = 2.5. With false, these numbers are carried over
  // unchanged, so the item moves on screen.
  EXPECT_EQ(item->transform().anchoredPosition(), (Vector2{-197.5f, 2.5f}));  // local values kept
  // Refused: a parent inside its own subtree.
  LogCapture cap;
  left->transform().SetParent(&item->transform());
  EXPECT_EQ(item->transform().parent(), &left->transform());
  EXPECT_EQ(cap.Count(LogLevel::Error, "descendant"), 1);
}

TEST_F(Objects, InstantiateDeepCopiesAndRemapsInnerReferences) {
  GameObject* tmpl = GameObject::Create("Cell", canvas);
  GameObject* label = GameObject::Create("Label", tmpl);
  auto* rec = tmpl->AddComponent<Recorder>();
  rec->other = Ref<GameObject>(label);
  auto* outside = label->AddComponent<Recorder>();
  outside->other = Ref<GameObject>(canvas);
  tmpl->SetActive(false);
  // Discards the template's own hooks, so that the later list holds only what the copy did.
  Take();
  GameObject* copy = GameObject::Instantiate(*tmpl, canvas);
  // The copy takes over the template's inactive state, so its hooks wait until SetActive and its
  // references can be set up first.
  EXPECT_FALSE(copy->activeSelf());
  copy->SetActive(true);
  auto* crec = copy->GetComponent<Recorder>();
  ASSERT_NE(crec, nullptr);
  EXPECT_EQ(crec->other.get(), &copy->transform().GetChild(0)->gameObject());
  EXPECT_EQ(copy->transform().GetChild(0)->GetComponent<Recorder>()->other.get(), canvas);
  // The parent finishes both hooks before the child begins. The copy also keeps the template's
  // name.
  EXPECT_EQ(Take(), (Lines{"Cell.Awake", "Cell.OnEnable", "Label.Awake", "Label.OnEnable"}));
  // Cloning by component gives the copy's component.
  Recorder* again = GameObject::Instantiate(*rec, canvas);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(&again->gameObject(), tmpl);
  EXPECT_EQ(again->other.get(), &again->transform().GetChild(0)->gameObject());
}

// References and values listed in Fields alone, and a member that cannot be
// copied: the clone still gets every field, its references re-pointed.
class FieldsOnly : public ComponentOf<FieldsOnly> {
 public:
  static constexpr const char* kTypeName = "FieldsOnly";
  enum class Mode { Off, On, Auto };
  Ref<GameObject> target;
  Ref<Recorder> recorder;
  int count = 0;
  Mode mode = Mode::Off;
  std::string label;
  // A unique_ptr makes the class impossible to copy, so a clone has to be built fresh and then
  // filled through Fields.
  std::unique_ptr<int> notCopied = std::make_unique<int>(0);
  void Fields(FieldVisitor& v) override {
    Component::Fields(v);
    v.Reference("target", SlotFor(target));
    v.Reference("recorder", SlotFor(recorder));
    v.Int("count", count);
    // The names stand in the order of the enumerators, Off, On, Auto for 0, 1, 2, and must stay in
    // step with Mode.
    v.Enum("mode", mode, {"Off", "On", "Auto"});
    v.String("label", label);
  }
};

TEST_F(Objects, ACloneTakesItsFieldsFromFieldsAndPointsItsReferencesIntoTheCopy) {
  GameObject* tmpl = GameObject::Create("Cell", canvas);
  GameObject* child = GameObject::Create("Child", tmpl);
  auto* inner = child->AddComponent<Recorder>();
  GameObject* away = GameObject::Create("Away", canvas);
  auto* outer = away->AddComponent<Recorder>();
  struct Case {
    const char* name;
    GameObject* target;
    Recorder* recorder;
    bool intoCopy;  // the copy's references point at the copy of `child`
  };
  const Case cases[] = {
      {"inside", child, inner, true},
      {"outside", away, outer, false},
      {"none", nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* f = tmpl->GetComponent<FieldsOnly>();
    // The component is added in the first case and reused after that, so every field is set again
    // for each case.
    if (!f) f = tmpl->AddComponent<FieldsOnly>();
    f->target = Ref<GameObject>(c.target);
    f->recorder = Ref<Recorder>(c.recorder);
    f->count = 7;
    f->mode = FieldsOnly::Mode::Auto;
    f->label = "seven";
    // Components start enabled, so switching this one off shows whether the clone takes the state
    // over.
    f->SetEnabled(false);
    GameObject* copy = GameObject::Instantiate(*tmpl, canvas);
    auto* cf = copy->GetComponent<FieldsOnly>();
    ASSERT_NE(cf, nullptr);
    ASSERT_NE(cf, f);
    GameObject* copiedChild = &copy->transform().GetChild(0)->gameObject();
    // An inner reference must lead to the copied child, an outer one to the same object as before,
    // and a null one must stay null.
    EXPECT_EQ(cf->target.get(), c.intoCopy ? copiedChild : c.target);
    EXPECT_EQ(cf->recorder.get(), c.intoCopy ? copiedChild->GetComponent<Recorder>() : c.recorder);
    EXPECT_EQ(cf->count, 7);
    EXPECT_EQ(cf->mode, FieldsOnly::Mode::Auto);
    EXPECT_EQ(cf->label, "seven");
    EXPECT_FALSE(cf->enabled());
    // The clone has its own value here, made by the member initialiser and not taken from the
    // template.
    ASSERT_NE(cf->notCopied, nullptr);
  }
}

TEST(SceneLoop, SceneFollowsAReplacedFrameLoop) {
  // Declared outside the inner block so that it outlives both drivers and can still take notes
  // while they are torn down.
  std::vector<std::string> log;
  g_log = &log;
  {
    UiTestDriver ui;
    GameObject::Create("A")->AddComponent<Recorder>();
    TestDriver other;  // replaces the frame loop the scene was attached to
    // The result is not used. The call touches the scene after the loop was replaced and before
    // the new loop takes its first step.
    Scene::Ins();
    other.Step();
    EXPECT_EQ(log.back(), "A.Update");
  }
  g_log = nullptr;
}

TEST_F(Objects, ThrowingHookIsLoggedAndOthersRun) {
  GameObject* a = GameObject::Create("A", canvas);
  // Added ahead of the Recorder, so the exception comes from an earlier component on the same
  // object. "A.Update" in the list shows that it did not cut the frame short.
  a->AddComponent<Thrower>();
  a->AddComponent<Recorder>();
  LogCapture cap;
  ui.Step();
  EXPECT_EQ(cap.Count(LogLevel::Error, "boom"), 1);
  EXPECT_EQ(Take(), (Lines{"A.Awake", "A.OnEnable", "A.Start", "A.Update"}));
}

}  // namespace
}  // namespace xq::runtime
