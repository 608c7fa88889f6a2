// The confetti burst: its waves, the life of one piece, the drift and the end of the burst.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <set>
#include <vector>

#include "game/gameplay/confetti.h"
#include "game/presentation/sprite_manager.h"
#include "platform/engine/ui/fade_group.h"
#include "platform/engine/ui/image.h"
#include "platform/testing/harness.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::testing::Harness;
using engine::testing::HarnessOptions;

// A burst made under a holder in a running scene, as the game makes it.
class Burst {
 public:
  explicit Burst(int confettiNumber = 500, HarnessOptions options = {}, bool calm = false)
      : h(options) {
    if (calm)
      h.engine().store().SetInt("CalmMotion", 1);
    piece_sprite = std::make_shared<engine::Sprite>(engine::Sprite{"ConfettiImage", {20, 30}});
    h.CreateObject("sprites").AddComponent<SpriteManager>().SetSprites({piece_sprite});
    GameObject& holder = h.CreateObject("holder");
    h.Start();
    h.Step();
    burst = h.scene().Instantiate(
        "Confetti",
        [confettiNumber](GameObject& root) {
          root.AddComponent<Confetti>().confettiNumber = confettiNumber;
        },
        &holder);
    play_random_before = h.engine().random();
    h.Step();
    first_frame = h.now();
  }

  // Whether the play generator gave nothing to the burst.
  bool PlayRandomUntouched() {
    return h.engine().random().NextU32() == play_random_before.NextU32();
  }

  double sinceFirstFrame() const { return h.now() - first_frame; }

  // The pieces made since the last call. Pieces all live equally long, so the children stay in
  // the order they were made and the newest one seen so far marks where the new ones begin.
  std::vector<Ref<GameObject>> NewPieces() {
    std::vector<Ref<GameObject>> fresh;
    GameObject* self = burst.get();
    if (self == nullptr)
      return fresh;
    std::size_t i = self->childCount();
    while (i > 0 && !(newest && newest.get() == self->child(i - 1)))
      --i;
    for (; i < self->childCount(); ++i)
      fresh.push_back(self->child(i)->ref());
    if (!fresh.empty())
      newest = fresh.back();
    return fresh;
  }

  // Steps until the first wave is out and returns its pieces.
  std::vector<Ref<GameObject>> FirstWave() {
    std::vector<Ref<GameObject>> wave;
    while (wave.empty() && sinceFirstFrame() < 1.0) {
      h.Step();
      wave = NewPieces();
    }
    return wave;
  }

  Harness h;
  engine::SpriteRef piece_sprite;
  Ref<GameObject> burst;
  double first_frame = 0.0;
  engine::Random play_random_before;

 private:
  Ref<GameObject> newest;
};

struct Wave {
  double at;
  int pieces;
};

// Runs the burst to its end: its waves, and when it was destroyed (seconds after its first
// frame).
struct Outcome {
  std::vector<Wave> waves;
  double gone_at = -1.0;
};

Outcome RunToEnd(Burst& b) {
  Outcome out;
  while (b.burst && b.sinceFirstFrame() < 8.0) {
    b.h.Step();
    if (const auto fresh = b.NewPieces(); !fresh.empty())
      out.waves.push_back({b.sinceFirstFrame(), static_cast<int>(fresh.size())});
  }
  if (!b.burst)
    out.gone_at = b.sinceFirstFrame();
  return out;
}

TEST(ConfettiTest, DefaultBurstThrowsShrinkingWavesAndGoesAfterItsLastPiece) {
  Burst b;
  const Outcome out = RunToEnd(b);

  ASSERT_EQ(out.waves.size(), 25u);
  std::vector<int> sizes;
  for (std::size_t i = 0; i < out.waves.size(); ++i) {
    EXPECT_NEAR(out.waves[i].at, 0.2 * static_cast<double>(i + 1), 1e-6) << "wave " << i;
    sizes.push_back(out.waves[i].pieces);
  }
  EXPECT_EQ(std::accumulate(sizes.begin(), sizes.end(), 0), 6484);
  EXPECT_EQ(std::vector<int>(sizes.begin(), sizes.begin() + 5),
            (std::vector<int>{500, 480, 459, 440, 420}));
  EXPECT_EQ(std::vector<int>(sizes.end() - 4, sizes.end()), (std::vector<int>{79, 59, 40, 20}));
  // The last pieces, made at 5.0 s, are unlinked at 6.0 s: the check of that frame still sees
  // them, the next one does not.
  EXPECT_NEAR(out.gone_at, 6.1, 1e-6);
}

// With calm motion the burst is a few dozen pieces in one second of waves; neither burst takes
// numbers from the play generator, so the game plays on the same with either.
TEST(ConfettiTest, CalmBurstIsShortAndSmallAndNeitherDrawsFromPlay) {
  Burst calm(500, {}, true);
  const Outcome out = RunToEnd(calm);
  std::vector<int> sizes;
  for (const Wave& w : out.waves)
    sizes.push_back(w.pieces);
  EXPECT_EQ(sizes, (std::vector<int>{12, 9, 7, 4, 2}));
  EXPECT_NEAR(out.waves.back().at, 1.0, 1e-6);
  // A calm piece sinks for two seconds; the burst goes at the check after its last one.
  EXPECT_NEAR(out.gone_at, 3.1, 1e-6);
  EXPECT_TRUE(calm.PlayRandomUntouched());
  const auto events = calm.h.EventsNamed("confetti");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].Field("pieces"), "34");

  Burst full;
  RunToEnd(full);
  EXPECT_TRUE(full.PlayRandomUntouched());
}

TEST(ConfettiTest, BurstWithoutPiecesGoesAtTheFirstCheck) {
  Burst b(0);
  const Outcome out = RunToEnd(b);
  EXPECT_TRUE(out.waves.empty());
  EXPECT_NEAR(out.gone_at, 5.3, 1e-6);
}

TEST(ConfettiTest, PieceFallsSpinsFadesInAndOutAndGoesAfterOneSecond) {
  Burst b;
  const std::vector<Ref<GameObject>> wave = b.FirstWave();
  ASSERT_EQ(wave.size(), 500u);

  std::vector<engine::Vec3> starts;
  std::set<int> xs;
  for (const Ref<GameObject>& piece : wave) {
    EXPECT_EQ(piece->name(), "ConfettiImage");
    const auto& image = *piece->GetComponent<engine::Image>();
    EXPECT_EQ(image.sprite, b.piece_sprite);
    EXPECT_EQ(piece->transform().size(), (engine::Vec2{14, 21}));
    EXPECT_FALSE(image.raycastTarget);
    for (float channel : {image.color.r, image.color.g, image.color.b})
      EXPECT_LE(channel, 254.0f / 255.0f);
    EXPECT_EQ(image.color.a, 1.0f);
    EXPECT_EQ(piece->GetComponent<engine::FadeGroup>()->alpha, 0.0f);

    const engine::Vec3 p = piece->transform().position();
    EXPECT_EQ(p.y, 2016.0f) << "5 % of the height above the top";
    EXPECT_EQ(p.x, std::floor(p.x));
    EXPECT_GE(p.x, 0.0f);
    EXPECT_LT(p.x, 1080.0f);
    xs.insert(static_cast<int>(p.x));
    starts.push_back(p);
  }
  EXPECT_GT(xs.size(), 300u) << "start columns are random";

  const auto alphas = [&] {
    std::vector<float> out;
    for (const Ref<GameObject>& piece : wave)
      out.push_back(piece->GetComponent<engine::FadeGroup>()->alpha);
    return out;
  };
  const auto angles = [&] {
    std::vector<engine::Vec3> out;
    for (const Ref<GameObject>& piece : wave)
      out.push_back(piece->transform().localEulerAngles());
    return out;
  };

  b.h.Step(18);  // 0.3 s
  EXPECT_EQ(alphas(), std::vector<float>(wave.size(), 1.0f));
  b.h.Step(9);  // 0.45 s
  const std::vector<engine::Vec3> midway = angles();
  b.h.Step(20);  // 0.783 s
  for (float alpha : alphas())
    EXPECT_GT(alpha, 0.0f);
  b.h.Step(1);  // 0.8 s
  EXPECT_EQ(alphas(), std::vector<float>(wave.size(), 0.0f));
  b.h.Step(6);  // 0.9 s
  const std::vector<engine::Vec3> final_angles = angles();
  for (std::size_t i = 0; i < wave.size(); ++i) {
    for (auto [mid, end] :
         {std::pair{midway[i].x, final_angles[i].x}, std::pair{midway[i].y, final_angles[i].y},
          std::pair{midway[i].z, final_angles[i].z}}) {
      EXPECT_EQ(end, std::floor(end));
      EXPECT_GE(end, 0.0f);
      EXPECT_LT(end, 360.0f);
      // Straight from 0 towards the end angle, never the short way round through negatives.
      EXPECT_GE(mid, 0.0f);
      EXPECT_LE(mid, end);
    }
  }

  b.h.Step(5);  // 0.983 s
  for (std::size_t i = 0; i < wave.size(); ++i) {
    ASSERT_TRUE(wave[i]);
    const engine::Vec3 p = wave[i]->transform().position();
    EXPECT_LE(std::abs(p.x - starts[i].x), 0.4f * 1080.0f);
    EXPECT_LE(p.y, starts[i].y);
    EXPECT_GE(p.y, starts[i].y - 0.6f * 1920.0f);
  }
  b.h.Step(1);  // 1.0 s
  for (const Ref<GameObject>& piece : wave)
    EXPECT_FALSE(piece);
}

// On a screen five pixels wide the whole-pixel half is 2: columns 0 and 1 drift right, 2 to 4
// drift left. A half of 2.5 would send column 2 the wrong way.
TEST(ConfettiTest, PiecesDriftTowardsTheMiddleAndTheMiddleColumnDriftsLeft) {
  Burst b(500, {.screenWidth = 5});
  const std::vector<Ref<GameObject>> wave = b.FirstWave();
  std::vector<float> starts;
  for (const Ref<GameObject>& piece : wave)
    starts.push_back(piece->transform().position().x);
  b.h.Step(30);

  std::set<int> columns;
  for (std::size_t i = 0; i < wave.size(); ++i) {
    const int column = static_cast<int>(starts[i]);
    columns.insert(column);
    const float x = wave[i]->transform().position().x;
    if (column < 2) {
      EXPECT_GT(x, starts[i]) << "column " << column;
    } else {
      EXPECT_LT(x, starts[i]) << "column " << column;
    }
  }
  EXPECT_EQ(columns, (std::set<int>{0, 1, 2, 3, 4}));
}

}  // namespace
