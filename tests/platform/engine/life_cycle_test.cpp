// The life-cycle rules: scene start, activation at run time, templates, first frames and quit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/testing/harness.h"
#include "tests/platform/engine/recorder.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// Builds small object trees whose Recorder components write lines such as "root:created" into one
// shared journal, then checks which hooks ran and in what order. A test makes its objects with
// Object, brings the scene up with h.Start, runs frames with h.Step and reads the result with
// Take. Take also empties the journal, so each expectation covers only what ran since the previous
// Take. A missing Take would let setup lines leak into the next check.
class LifeCycleTest : public ::testing::Test {
 protected:
  GameObject& Object(const std::string& name, GameObject* parent = nullptr, bool active = true) {
    GameObject& o = h.CreateObject(name, parent);
    o.AddComponent<Recorder>(journal, name);
    o.SetActive(active);
    return o;
  }
  Journal Take() { return std::exchange(journal, {}); }

  Harness h;
  Journal journal;
};

TEST_F(LifeCycleTest, StartCreatesEverythingThenActivatesParentsFirst) {
  GameObject& root = Object("root");
  Object("child", &root);
  Object("off", &root, false);
  GameObject& off_parent = Object("offparent", nullptr, false);
  Object("under_off", &off_parent);
  EXPECT_TRUE(journal.empty()) << "building the scene runs no hooks";

  h.Start();
  // Every object gets its created hook before the first activation, inactive ones included. The
  // object under_off is active itself, but its inactive parent keeps it from being activated.
  EXPECT_THAT(Take(),
              ElementsAre("root:created", "child:created", "off:created", "offparent:created",
                          "under_off:created", "root:activated", "child:activated"));

  h.Step();
  // Within one step all first-frame hooks run before any frame hook, so child:first comes ahead of
  // root:frame.
  EXPECT_THAT(Take(), ElementsAre("root:first", "child:first", "root:frame", "child:frame"));
  h.Step();
  EXPECT_THAT(Take(), ElementsAre("root:frame", "child:frame"));
}

TEST_F(LifeCycleTest, FirstFrameOnlyOnceAndOnlyForObjectsThatWereActive) {
  GameObject& a = Object("a", nullptr, false);
  h.Start();
  h.Step(3);
  EXPECT_THAT(Take(), ElementsAre("a:created"));

  a.SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("a:activated"));
  // Switched on and off again between two steps, the object sees no frame and does not use up its
  // first-frame hook; a:first still comes after the next activation.
  a.SetActive(false);
  h.Step();
  EXPECT_THAT(Take(), ElementsAre("a:deactivated")) << "not active at the start of the frame";

  a.SetActive(true);
  h.Step();
  // The step above has spent a:first, so going off and on here yields a new activation but only
  // a:frame in the next step.
  a.SetActive(false);
  a.SetActive(true);
  h.Step();
  EXPECT_THAT(Take(), ElementsAre("a:activated", "a:first", "a:frame", "a:deactivated",
                                  "a:activated", "a:frame"));
}

struct ActivationCase {
  const char* name;
  bool parent_active;
  bool child_active;
  bool activate_parent;  // which one the step activates
  // Journal lines the single SetActive(true) must produce, in order; empty means no hook may run.
  std::vector<std::string> expected;
};

class ActivationTest : public LifeCycleTest,
                       public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(ActivationTest, RunsOnlyTheHooksOfWhatBecomesActive) {
  const ActivationCase& c = GetParam();
  GameObject& parent = Object("parent", nullptr, c.parent_active);
  GameObject& child = Object("child", &parent, c.child_active);
  h.Start();
  h.Step();
  // Drops the lines from start and first step, leaving only those of the activation under test.
  Take();
  (c.activate_parent ? parent : child).SetActive(true);
  EXPECT_EQ(Take(), c.expected);
}

// In ChildUnderInactiveParent the child's own flag turns on while its parent stays off, so nothing
// runs. ParentWithActiveChild is the reverse: one call on the parent activates both, parent first.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActivationTest,
    ::testing::Values(
        ActivationCase{"AlreadyActive", true, true, true, {}},
        ActivationCase{"ChildUnderInactiveParent", false, false, false, {}},
        ActivationCase{
            "ParentWithActiveChild", false, true, true, {"parent:activated", "child:activated"}},
        ActivationCase{"ParentWithInactiveChild", false, false, true, {"parent:activated"}},
        ActivationCase{"ChildUnderActiveParent", true, false, false, {"child:activated"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(LifeCycleTest, DeactivationRunsAtOnceForEveryActiveComponentOfTheSubtree) {
  GameObject& parent = Object("parent");
  Object("child", &parent);
  Object("off", &parent, false);
  h.Start();
  h.Step();
  Take();
  parent.SetActive(false);
  EXPECT_THAT(Take(), ElementsAre("parent:deactivated", "child:deactivated"));
  // Repeating the call changes nothing, so no hook runs a second time.
  parent.SetActive(false);
  EXPECT_TRUE(Take().empty());
}

TEST_F(LifeCycleTest, TemplatesAndAddedComponentsRunTheirHooksInsideTheCall) {
  GameObject& holder = Object("holder");
  h.Start();
  h.Step();
  Take();

  Ref<GameObject> made = h.scene().Instantiate(
      "made",
      [this](GameObject& root) {
        root.AddComponent<Recorder>(journal, "made");
        root.AddChild("inner").AddComponent<Recorder>(journal, "inner");
        // The object is switched off before its recorder is added, so that recorder reports
        // created but never activated.
        root.AddChild("hidden").SetActive(false);
        root.FindChild("hidden")->AddComponent<Recorder>(journal, "hidden");
      },
      &holder);
  // Activation waits until the whole template is built; otherwise made:activated would come before
  // inner:created.
  EXPECT_THAT(Take(), ElementsAre("made:created", "inner:created", "hidden:created",
                                  "made:activated", "inner:activated"));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->parent(), &holder);

  holder.AddComponent<Recorder>(journal, "added");
  EXPECT_THAT(Take(), ElementsAre("added:created", "added:activated"));
  h.Step();
  // The two orders differ: first-frame hooks run here in the order the components were added,
  // while frame hooks follow the tree, with both of holder's recorders before the children.
  EXPECT_THAT(Take(), ElementsAre("made:first", "inner:first", "added:first", "holder:frame",
                                  "added:frame", "made:frame", "inner:frame"));
}

TEST_F(LifeCycleTest, ReparentingUnderAnInactiveObjectDeactivates) {
  GameObject& ant = Object("ant");
  GameObject& hidden = Object("hidden", nullptr, false);
  h.Start();
  Take();
  ant.SetParent(&hidden);
  EXPECT_THAT(Take(), ElementsAre("ant:deactivated"));
  // The object's own flag stayed on under the hidden parent, so moving it out activates it without
  // a SetActive call.
  ant.SetParent(nullptr);
  EXPECT_THAT(Take(), ElementsAre("ant:activated"));
}

TEST_F(LifeCycleTest, QuitReachesActiveComponentsThenSavesTheStore) {
  Object("on");
  Object("off", nullptr, false);
  h.Start();
  h.engine().store().SetInt("Sound", 0);
  h.engine().Quit();
  h.engine().Quit();
  // Two calls to Quit give one on:quit, and the inactive object gets none.
  EXPECT_THAT(Take(), ElementsAre("on:created", "off:created", "on:activated", "on:quit"));
  // A second store reads the file back from disk. The default of 1 differs from the saved 0, so a
  // lost value would show.
  KeyValueStore reread(h.dataFolder() / Engine::kStoreFileName, h.log());
  EXPECT_EQ(reread.GetInt("Sound", 1), 0);
}

TEST_F(LifeCycleTest, LookupByTypeFindsInactiveObjectsAndSkipsDestroyedOnes) {
  struct Marker : Component {};
  GameObject& first = h.CreateObject("first");
  first.SetActive(false);
  first.AddComponent<Marker>();
  GameObject& second = h.CreateObject("second");
  second.AddComponent<Marker>();
  h.Start();
  EXPECT_EQ(&h.scene().FindComponent<Marker>()->gameObject(), &first);
  h.scene().Destroy(first);
  // No step runs after Destroy, so the lookup must skip the destroyed object at once.
  EXPECT_EQ(&h.scene().FindComponent<Marker>()->gameObject(), &second);
}

}  // namespace
}  // namespace engine::testing
