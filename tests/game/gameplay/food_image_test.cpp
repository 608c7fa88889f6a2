// The food pile: which food a game loads, from the game type and the stored choice, and how
// its pictures change while the food line stays put.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "game/gameplay/food_image.h"
#include "game/shell/global_variable.h"
#include "platform/engine/ui/image.h"
#include "platform/testing/harness.h"

namespace {

using Korvel::GamePlayType;

// Builds small named pictures and loads them through a FoodImage to check which food is chosen and
// which picture is shown. The food comes from the global game type and a stored number, both of
// which are set before InitializeFoodImages reads them. SetCurrentImage then moves through that
// food's pictures. Sprite names such as "melon-0" tell both the food and the picture, so one name
// comparison checks the two together.
engine::SpriteRef Art(const std::string& name, engine::Vec2 size) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = name;
  sprite->nativeSize = size;
  return sprite;
}

// "<food>-<n>": picture 0 is wider than the rest, so a resize to a later picture shows.
ListImages Food(const std::string& name, int pictures) {
  // Food("cake", 4) makes "cake-0" to "cake-3", so valid picture numbers run from 0 to 3.
  ListImages food;
  for (int n = 0; n < pictures; ++n)
    food.list.push_back(Art(name + "-" + std::to_string(n),
                            n == 0 ? engine::Vec2{400, 220} : engine::Vec2{100, 100}));
  return food;
}

class FoodImageTest : public ::testing::Test {
 protected:
  FoodImageTest() {
    engine::GameObject& canvas = h.CreateCanvas();
    engine::GameObject& pile = canvas.AddChild("FoodImage");
    image = &pile.AddComponent<engine::Image>();
    food = &pile.AddComponent<FoodImage>();
    // Survival gets two foods and kids one, so the same stored number can be in range for one type
    // and out of range for the other.
    food->SurvivalFoodImages = {Food("cake", 4), Food("melon", 2)};
    food->KidFoodImages = {Food("honey", 3)};
    h.Start();
  }
  std::string Shown() const { return image->sprite ? image->sprite->name : std::string(); }
  void Store(const char* key, int value) { h.engine().store().SetInt(key, value); }

  engine::testing::Harness h;
  engine::Image* image;
  FoodImage* food;
};

TEST_F(FoodImageTest, LoadsTheFoodOfTheCurrentTypeAndItsStoredNumber) {
  struct Case {
    GamePlayType type;
    std::optional<int> survivalsFood;
    std::optional<int> kidsFood;
    const char* firstPicture;
    int pictures;
  };
  // Stored numbers count from 1, so 2 picks melon from the survival list. An unset number, 0, -7
  // or 3 falls back to the first food. The kids type ignores the survival key, and its own 2 falls
  // back too, as it has one food. The timed type ends up with the kids food.
  const Case cases[] = {
      {GamePlayType::Survival, 2, 1, "melon-0", 2},
      {GamePlayType::Survival, std::nullopt, 2, "cake-0", 4},
      {GamePlayType::Survival, 3, std::nullopt, "cake-0", 4},
      {GamePlayType::Survival, 0, std::nullopt, "cake-0", 4},
      {GamePlayType::Survival, -7, std::nullopt, "cake-0", 4},
      {GamePlayType::Kid, 2, 1, "honey-0", 3},
      {GamePlayType::Kid, 1, 2, "honey-0", 3},
      {GamePlayType::Time, 2, std::nullopt, "honey-0", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.firstPicture) + " for type " +
                 std::to_string(static_cast<int>(c.type)));
    // A new harness for each case keeps one case's stored numbers from reaching the next, which
    // matters where a key must be unset.
    engine::testing::Harness fresh;
    engine::GameObject& pile = fresh.CreateObject("FoodImage");
    engine::Image& shown = pile.AddComponent<engine::Image>();
    FoodImage& subject = pile.AddComponent<FoodImage>();
    subject.SurvivalFoodImages = food->SurvivalFoodImages;
    subject.KidFoodImages = food->KidFoodImages;
    if (c.survivalsFood)
      fresh.engine().store().SetInt("survivals-food", *c.survivalsFood);
    if (c.kidsFood)
      fresh.engine().store().SetInt("kids-food", *c.kidsFood);
    // The game type is global and outlives the harness, so it has to be set again for each case.
    GlobalVariable::currentGameType = c.type;
    subject.InitializeFoodImages();
    EXPECT_EQ(subject.GetWHoleFoodNumber(), c.pictures);
    ASSERT_TRUE(shown.sprite);
    EXPECT_EQ(shown.sprite->name, c.firstPicture);
    EXPECT_EQ(pile.transform().size(), (engine::Vec2{400, 220}));
  }
}

TEST_F(FoodImageTest, LaterPicturesKeepTheFoodLineAndNumbersOutsideChangeNothing) {
  GlobalVariable::currentGameType = GamePlayType::Survival;
  food->InitializeFoodImages();
  food->SetCurrentImage(2);
  EXPECT_EQ(Shown(), "cake-2");
  EXPECT_EQ(food->transform().size(), (engine::Vec2{400, 220})) << "only picture 0 sizes it";
  // With four pictures, 4 is the first number past the end and -1 lies just below the start.
  // Either leaves the current picture alone.
  for (int outside : {4, 5, -1}) {
    food->SetCurrentImage(outside);
    EXPECT_EQ(Shown(), "cake-2") << outside;
  }
  food->SetCurrentImage(3);
  EXPECT_EQ(Shown(), "cake-3");
}

TEST_F(FoodImageTest, EveryGameStartReloadsAndShowsThePile) {
  GlobalVariable::currentGameType = GamePlayType::Survival;
  food->InitializeFoodImages();
  food->SetCurrentImage(3);
  food->SetVisible(false);
  EXPECT_FALSE(food->gameObject().activeSelf());
  // The choice changes while the pile is hidden and on its last picture, so the next call must
  // read the store again, show the object and go back to picture 0.
  Store("survivals-food", 2);
  food->InitializeFoodImages();
  EXPECT_TRUE(food->gameObject().activeSelf());
  EXPECT_EQ(Shown(), "melon-0");
  EXPECT_EQ(food->GetWHoleFoodNumber(), 2);
}

TEST_F(FoodImageTest, AFoodWithoutPicturesShowsNoneAndIgnoresPictureNumbers) {
  food->KidFoodImages = {ListImages{}};
  GlobalVariable::currentGameType = GamePlayType::Kid;
  // A sprite left from before shows that loading an empty food clears the image itself.
  image->sprite = Art("left-over", {50, 50});
  food->InitializeFoodImages();
  EXPECT_EQ(food->GetWHoleFoodNumber(), 0);
  EXPECT_EQ(Shown(), "");
  food->SetCurrentImage(0);
  EXPECT_EQ(Shown(), "");
  // Here the list has no foods at all, unlike the case above, where it held one food without
  // pictures.
  food->KidFoodImages.clear();
  food->InitializeFoodImages();
  EXPECT_EQ(food->GetWHoleFoodNumber(), 0);
}

}  // namespace
