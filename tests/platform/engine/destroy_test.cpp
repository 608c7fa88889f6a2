// Deferred destroy and weak handles.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/ui/image.h"
#include "platform/testing/harness.h"
#include "tests/platform/engine/recorder.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// Destroys another object from its frame hook.
class Destroyer : public Component {
 public:
  // A weak handle: once the victim is destroyed get() gives null, so the hook does nothing in
  // later frames.
  Ref<GameObject> victim;
  void OnFrame() override {
    if (GameObject* v = victim.get())
      v->scene()->Destroy(*v);
  }
};

TEST(DestroyTest, MarksTheSubtreeAtOnceAndUnlinksAtTheDestroyStep) {
  Harness h;
  Journal journal;
  GameObject& killer = h.CreateObject("killer");
  GameObject& parent = h.CreateObject("parent");
  parent.AddComponent<Recorder>(journal, "parent");
  GameObject& child = parent.AddChild("child");
  child.AddComponent<Recorder>(journal, "child");
  killer.AddComponent<Destroyer>().victim = parent.ref();
  Ref<GameObject> parent_ref = parent.ref();
  Ref<Recorder> child_component(child.GetComponent<Recorder>());
  h.Start();
  // Drops what Start recorded, leaving only the hooks of the one step below.
  journal.clear();

  h.Step();
  // The killer runs first in frame order, so the victims get neither frame hook nor deactivation.
  EXPECT_THAT(journal, ElementsAre("parent:first", "child:first"));
  EXPECT_FALSE(parent_ref);
  // Destroying the parent also empties handles to components on its children, not just the handle
  // to the parent itself.
  EXPECT_FALSE(child_component);
  EXPECT_TRUE(parent_ref.Is(&parent)) << "identity survives for list lookups";
  EXPECT_EQ(h.scene().Find("parent"), nullptr);
  EXPECT_EQ(h.scene().rootCount(), 1u);
}

TEST(DestroyTest, DestroyingTwiceOrDestroyingInsideADestroyedTreeDoesNothing) {
  Harness h;
  GameObject& parent = h.CreateObject("parent");
  GameObject& child = parent.AddChild("child");
  h.Start();
  // All three requests wait for the same step: the child, then its parent, then the parent again.
  // The overlap must not free or unlink anything twice.
  h.scene().Destroy(child);
  h.scene().Destroy(parent);
  h.scene().Destroy(parent);
  h.Step();
  EXPECT_EQ(h.scene().rootCount(), 0u);
}

TEST(DestroyTest, DestroyedObjectsTakeNoPointerEvents) {
  Harness h;
  Journal journal;
  GameObject& canvas = h.CreateCanvas();
  GameObject& target = canvas.AddChild("target");
  target.AddComponent<Image>();
  target.AddComponent<PointerRecorder>(journal, "target");
  h.Start();
  h.Press({540, 960});
  h.Step();
  // The destroy comes before the release of the first pointer and the press of pointer 1, and
  // neither is recorded. A destroyed object does not even hear the end of a press it had already
  // taken.
  h.scene().Destroy(target);
  h.Release({540, 960});
  h.Press({540, 960}, 1);
  h.Step();
  EXPECT_THAT(journal, ElementsAre("target:press0"));
}

}  // namespace
}  // namespace engine::testing
