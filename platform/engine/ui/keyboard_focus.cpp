// Focus movement, clicks by key and the focus ring.
#include "platform/engine/ui/keyboard_focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/pointer_router.h"

namespace engine {

namespace {

// The ring: a bright band with a dark edge on both sides, so it shows on light and dark art.
// Canvas units of the button's rect.
constexpr float kRingGap = 8.0f;
constexpr float kEdge = 6.0f;
constexpr float kBand = 14.0f;
const Color kRingBright = Color::FromBytes(255, 214, 0);
const Color kRingDark = Color::FromBytes(40, 22, 12);

struct Placed {
  Button* button;
  Vec2 centre;  // screen pixels
  Vec2 size;    // screen pixels
};

Placed Measure(Button& button) {
  const Transform& t = button.transform();
  const Vec2 size = t.size();
  const Vec2 pivot = t.pivot();
  const Vec3 local{(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0.0f};
  const Affine& world = t.localToWorld();
  const Vec3 centre = world.Apply(local);
  const Vec2 extent{world.ApplyLinear({size.x, 0.0f, 0.0f}).Length(),
                    world.ApplyLinear({0.0f, size.y, 0.0f}).Length()};
  return {&button, centre.xy(), extent};
}

// Where a press at its centre would land: a button the player can see and reach. One that is
// not interactable for the moment (or not armed yet) keeps its place in the order; Enter on it
// does what a press would, nothing.
bool CanReach(const Scene& scene, const Placed& placed) {
  return placed.button->focusable &&
         PointerRouter::HandlerAt(scene, placed.centre) == &placed.button->gameObject();
}

// With `arrival_only`, only the buttons that take the focus on arrival are looked at, which
// keeps the search cheap while the keyboard is in use during play.
std::vector<Placed> ReachableInOrder(const Scene& scene, bool arrival_only = false) {
  std::vector<Placed> found;
  scene.Walk([&](GameObject& object) {
    if (!object.activeSelf())
      return false;
    if (Button* button = object.GetComponent<Button>();
        button != nullptr && (!arrival_only || button->focusOnArrival)) {
      const Placed placed = Measure(*button);
      if (CanReach(scene, placed))
        found.push_back(placed);
    }
    return true;
  });
  // Rows from the top: a button joins the row of the one above it when their centres are less
  // than half a button apart in height; each row reads from the left.
  std::stable_sort(found.begin(), found.end(),
                   [](const Placed& a, const Placed& b) { return a.centre.y > b.centre.y; });
  auto row = found.begin();
  while (row != found.end()) {
    auto end = row + 1;
    while (end != found.end() &&
           row->centre.y - end->centre.y < 0.5f * std::min(row->size.y, end->size.y)) {
      ++end;
    }
    std::stable_sort(row, end,
                     [](const Placed& a, const Placed& b) { return a.centre.x < b.centre.x; });
    row = end;
  }
  return found;
}

Vec2 Direction(Key key) {
  switch (key) {
    case Key::kUp:
      return {0.0f, 1.0f};
    case Key::kDown:
      return {0.0f, -1.0f};
    case Key::kLeft:
      return {-1.0f, 0.0f};
    default:
      return {1.0f, 0.0f};
  }
}

void Bar(GameObject& ring, const char* name, Vec2 anchor_min, Vec2 anchor_max, Vec2 pivot,
         Vec2 position, Vec2 size, Color color) {
  GameObject& bar = ring.AddChild(name);
  Transform& t = bar.transform();
  t.SetAnchors(anchor_min, anchor_max);
  t.SetPivot(pivot);
  t.SetSizeDelta(size);
  t.SetAnchoredPosition(position);
  Image& image = bar.AddComponent<Image>();
  image.color = color;
  image.raycastTarget = false;
}

// A frame of four bars `width` thick, `inset` in from the ring's outer edge; the frames nest.
void Frame(GameObject& ring, float inset, float width, Color color) {
  const float along = -2.0f * inset;
  Bar(ring, "Top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -inset}, {along, width}, color);
  Bar(ring, "Bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, inset}, {along, width}, color);
  Bar(ring, "Left", {0, 0}, {0, 1}, {0, 0.5f}, {inset, 0}, {width, along}, color);
  Bar(ring, "Right", {1, 0}, {1, 1}, {1, 0.5f}, {-inset, 0}, {width, along}, color);
}

}  // namespace

std::vector<Button*> KeyboardFocus::Reachable(const Scene& scene) {
  std::vector<Button*> buttons;
  for (const Placed& p : ReachableInOrder(scene))
    buttons.push_back(p.button);
  return buttons;
}

bool KeyboardFocus::ringShown() const {
  return keyboard_ && focused_;
}

void KeyboardFocus::Handle(Scene& scene, const InputEvent& event) {
  if (event.type == InputEvent::Type::kPointerDown) {
    keyboard_ = false;
    PlaceRing();
    return;
  }
  if (event.type != InputEvent::Type::kKeyDown)
    return;
  switch (event.key) {
    case Key::kTab:
    case Key::kBackTab:
    case Key::kUp:
    case Key::kDown:
    case Key::kLeft:
    case Key::kRight:
      Move(scene, event.key);
      break;
    case Key::kEnter:
    case Key::kSpace: {
      // The first press of a hidden focus only shows where it is.
      Button* button = focused_.get();
      const bool was_shown = ringShown();
      keyboard_ = true;
      Refresh(scene);
      if (was_shown && button != nullptr && focused_.get() == button && button->IsInteractable())
        button->Click();
      break;
    }
    default:
      break;
  }
}

void KeyboardFocus::Move(Scene& scene, Key key) {
  const std::vector<Placed> order = ReachableInOrder(scene);
  const bool was_shown = ringShown();
  keyboard_ = true;
  if (order.empty()) {
    Focus(nullptr);
    return;
  }
  const auto at = std::find_if(order.begin(), order.end(),
                               [&](const Placed& p) { return p.button == focused_.get(); });
  if (at == order.end() || !was_shown) {
    // A focus key with nothing focused starts at the top of the screen.
    Focus(at != order.end() ? at->button : order.front().button);
    return;
  }
  const auto index = static_cast<std::size_t>(at - order.begin());
  if (key == Key::kTab) {
    Focus(order[(index + 1) % order.size()].button);
    return;
  }
  if (key == Key::kBackTab) {
    Focus(order[(index + order.size() - 1) % order.size()].button);
    return;
  }
  // The nearest button on that side, by the gaps between the buttons' edges: a step across
  // counts twice a step along, and among equals the one more in line wins. A button whose centre
  // lies within the other's reach along that way (the same row or column) is not on that side.
  const Vec2 way = Direction(key);
  const bool vertical = way.x == 0.0f;
  const auto along_size = [&](const Placed& p) { return vertical ? p.size.y : p.size.x; };
  const auto across_size = [&](const Placed& p) { return vertical ? p.size.x : p.size.y; };
  const Placed* best = nullptr;
  float best_score = std::numeric_limits<float>::max();
  for (const Placed& p : order) {
    const Vec2 d = p.centre - at->centre;
    const float along = d.x * way.x + d.y * way.y;
    if (along < 0.5f * std::max(along_size(p), along_size(*at)))
      continue;
    const float across = std::abs(d.x * way.y - d.y * way.x);
    const float along_gap = std::max(0.0f, along - 0.5f * (along_size(p) + along_size(*at)));
    const float across_gap = std::max(0.0f, across - 0.5f * (across_size(p) + across_size(*at)));
    if (const float score = along_gap + 2.0f * across_gap + 0.01f * across; score < best_score) {
      best_score = score;
      best = &p;
    }
  }
  if (best != nullptr)
    Focus(best->button);
}

void KeyboardFocus::Refresh(Scene& scene) {
  if (keyboard_) {
    const auto usable = [&](Button* b) {
      return b != nullptr && b->gameObject().activeInHierarchy() && !b->gameObject().destroyed() &&
             CanReach(scene, Measure(*b));
    };
    Button* button = focused_.get();
    if (!usable(button)) {
      // A pop-up that covered the focused button hands the focus back when it goes.
      Button* next = usable(covered_.get()) ? covered_.get() : nullptr;
      covered_ = {};
      if (next == nullptr) {
        const std::vector<Placed> arrivals = ReachableInOrder(scene, true);
        next = arrivals.empty() ? nullptr : arrivals.front().button;
      }
      // Still on screen but out of reach: something came over it.
      if (next != nullptr && button != nullptr && button->gameObject().activeInHierarchy() &&
          !button->gameObject().destroyed()) {
        covered_ = MakeRef(button);
      }
      Focus(next);
    }
  }
  PlaceRing();
}

void KeyboardFocus::Focus(Button* button) {
  if (button != focused_.get() && events_.active()) {
    events_.Emit("focus",
                 {{"button", button != nullptr ? button->gameObject().name() : std::string()}});
  }
  focused_ = MakeRef(button);
  PlaceRing();
}

void KeyboardFocus::PlaceRing() {
  GameObject* ring = ring_.get();
  if (ring != nullptr && ring->destroyed())
    ring = nullptr;
  GameObject* owner = ringShown() ? &focused_->gameObject() : nullptr;
  // Drawn last among the button's children, so nothing of the button covers it.
  if (ring != nullptr && owner != nullptr && ring->parent() == owner &&
      owner->child(owner->childCount() - 1) == ring) {
    return;
  }
  if (ring != nullptr)
    ring->scene()->Destroy(*ring);
  ring_ = {};
  if (owner == nullptr)
    return;
  GameObject& made = owner->AddChild(kRingName);
  Transform& t = made.transform();
  t.SetAnchors({0, 0}, {1, 1});
  t.SetPivot({0.5f, 0.5f});
  const float reach = 2.0f * (kRingGap + 2.0f * kEdge + kBand);
  t.SetSizeDelta({reach, reach});
  t.SetAnchoredPosition({0, 0});
  Frame(made, 0.0f, kEdge, kRingDark);
  Frame(made, kEdge, kBand, kRingBright);
  Frame(made, kEdge + kBand, kEdge, kRingDark);
  ring_ = made.ref();
}

}  // namespace engine
