// The house card over the result screen: the back key closes the card and nothing under it,
// and the card suggests a mode other than the one just played.
#include <gtest/gtest.h>

#include <string>

#include "game/services/advertising_manager.h"
#include "game/shell/global_variable.h"
#include "platform/engine/ui/text_label.h"
#include "platform/sdk/ads/ad_card.h"
#include "tests/game/scene_fixture.h"

namespace {

using Korvel::GamePlayType;
using Korvel::PanelId;

class HouseCardTest : public GameSceneTest {
 protected:
  // The result screen, with the first interstitial loaded.
  void OpenResult() {
    Load(PanelId::GameOverPanel);
    h.StepSeconds(1.0);
  }
  // The interstitial over the result screen after a game of `played`.
  void ShowCardAfter(GamePlayType played) {
    GlobalVariable::currentGameType = played;
    ASSERT_TRUE(AdvertisingManager::Instance()->IsInterestitialAvailable());
    AdvertisingManager::Instance()->ShowInterestitial();
    h.Step();
    ASSERT_NE(h.scene().Find(ads::kCardObjectName), nullptr);
  }
  void PressBack() {
    h.PressKey(engine::Key::kBack);
    h.Step();
    h.StepSeconds(1.0);  // long enough for the next interstitial to load
  }
  // The card's big words: its heading over the art, or its one label without art.
  std::string CardWords() {
    engine::GameObject* card = h.scene().Find(ads::kCardObjectName)->FindChild("card");
    engine::GameObject* words = card->FindChild("heading");
    if (words == nullptr)
      words = card->FindChild("label");
    return words != nullptr ? words->GetComponent<engine::TextLabel>()->text : "";
  }
};

TEST_F(HouseCardTest, TheBackKeyClosesTheCardAndLeavesTheResultScreenOpen) {
  OpenResult();
  ShowCardAfter(GamePlayType::Time);
  PressBack();
  EXPECT_EQ(h.scene().Find(ads::kCardObjectName), nullptr);
  EXPECT_FALSE(AdvertisingManager::Instance()->IsInterestitialShowing());
  EXPECT_TRUE(Controller().IsPanelOpen(PanelId::GameOverPanel)) << "one press, one step back";
}

TEST_F(HouseCardTest, TheCardSuggestsAnotherModeThanTheOneJustPlayed) {
  OpenResult();
  struct Case {
    GamePlayType played;
    const char* words;
  };
  for (const Case& c : {Case{GamePlayType::Time, "Try SURVIVAL mode!"},
                        Case{GamePlayType::Survival, "Try KIDS mode!"},
                        Case{GamePlayType::Kid, "Try TIME mode!"}}) {
    ShowCardAfter(c.played);
    EXPECT_EQ(CardWords(), c.words);
    PressBack();
  }
}

}  // namespace
