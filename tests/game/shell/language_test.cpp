// The game's language: the stored choice over the environment's over the sources', a choice
// stored, logged and shown at once on every label that carries words, and the settings arrows'
// order.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "game/shell/language.h"
#include "game/shell/words.h"
#include "platform/engine/ui/text_label.h"
#include "platform/testing/harness.h"

namespace {

// Checks which language the game starts in, how a choice made while running reaches the labels,
// and the order the arrows step through. Each test loads the catalogues into a fresh harness's
// translator before it calls StartLanguage, then reads back the translator's language; the first
// two also read the "language" events the harness caught. The choice is stored under kLanguageKey
// as a number, so it can be set by hand before the start.
struct StartCase {
  const char* name;
  int stored;  // 0: never chosen
  std::optional<std::string> environment;
  const char* expected;
};

class StartLanguageTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartLanguageTest, TheStoredChoiceThenTheEnvironmentThenTheSources) {
  const StartCase& c = GetParam();
  engine::testing::Harness h;
  ASSERT_EQ(h.engine().translator().LoadFolder(QUIBZY_TEST_LOCALE, h.log()), 10);
  // For 0 the key is left out altogether, so the case runs on a store without it, not on one
  // holding 0.
  if (c.stored != 0)
    h.engine().store().SetInt(kLanguageKey, c.stored);
  StartLanguage(c.environment);
  EXPECT_EQ(h.engine().translator().language(), c.expected);
  ASSERT_EQ(h.EventsNamed("language").size(), 1u);
  EXPECT_EQ(h.EventsNamed("language")[0].Field("code"), c.expected);
}

// Stored 1 beats "ru", so stored English differs from nothing stored. 99 matches no language, so
// "uk" from the environment wins; "ja" has no catalogue, so the start falls to "en".
INSTANTIATE_TEST_SUITE_P(Cases, StartLanguageTest,
                         ::testing::Values(StartCase{"Nothing", 0, std::nullopt, "en"},
                                           StartCase{"Environment", 0, "de", "de"},
                                           StartCase{"StoredOverEnvironment", 8, "de", "pl"},
                                           StartCase{"StoredEnglishOverEnvironment", 1, "ru", "en"},
                                           StartCase{"UnknownStoredNumber", 99, "uk", "uk"},
                                           StartCase{"EnvironmentWithoutCatalogue", 0, "ja", "en"}),
                         [](const auto& info) { return info.param.name; });

TEST(ChooseLanguageTest, RewritesEveryLabelWithWordsShownOrNotStoresAndLogsTheChoice) {
  // The process id keeps runs at the same time out of each other's folder.
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("quibzy-language-" + std::to_string(::getpid()));
  {
    // Lives only in the inner block, so it is gone before `again` opens the same folder and has to
    // read the choice from there.
    engine::testing::Harness h({.dataFolder = data});
    ASSERT_EQ(h.engine().translator().LoadFolder(QUIBZY_TEST_LOCALE, h.log()), 10);
    StartLanguage(std::nullopt);
    engine::GameObject& canvas = h.CreateCanvas();
    engine::TextLabel& heading = canvas.AddChild("Heading").AddComponent<engine::TextLabel>();
    SetWords(heading, "Settings");
    engine::GameObject& hidden = canvas.AddChild("Hidden");
    hidden.SetActive(false);
    engine::TextLabel& score = hidden.AddComponent<engine::TextLabel>();
    // Given as a function, the words can be made again after a change: "SCORE %s" with 120 turns
    // into "ОЧКИ 120".
    SetWords(score, [] { return Fill(Translate("SCORE %s"), {"120"}); });
    engine::TextLabel& number = canvas.AddChild("Number").AddComponent<engine::TextLabel>();
    number.text = "42";
    h.Start();
    EXPECT_EQ(heading.text, "Settings");
    EXPECT_EQ(score.text, "SCORE 120");

    EXPECT_TRUE(ChooseLanguage("ru"));
    EXPECT_EQ(heading.text, "Настройки") << "at once, before any frame";
    EXPECT_EQ(score.text, "ОЧКИ 120") << "a hidden label and made text too";
    EXPECT_EQ(number.text, "42") << "a label without words keeps its text";
    EXPECT_TRUE(ChooseLanguage("ru")) << "the language in use: no change, nothing logged";
    EXPECT_FALSE(ChooseLanguage("xx"));
    EXPECT_FALSE(ChooseLanguage("ja")) << "a language the game has no words for";
    EXPECT_EQ(h.engine().translator().language(), "ru");
    const auto events = h.EventsNamed("language");
    ASSERT_EQ(events.size(), 2u) << "at start and on the one change";
    EXPECT_EQ(events[1].Field("code"), "ru");
  }
  // The next start reads the choice back over what the environment asks for.
  engine::testing::Harness again({.dataFolder = data});
  ASSERT_EQ(again.engine().translator().LoadFolder(QUIBZY_TEST_LOCALE, again.log()), 10);
  StartLanguage("de");
  EXPECT_EQ(again.engine().translator().language(), "ru");
  std::filesystem::remove_all(data);
}

TEST(NeighbourLanguageTest, TheArrowsStepThroughEveryLanguageAndWrapAround) {
  engine::testing::Harness h;
  ASSERT_EQ(h.engine().translator().LoadFolder(QUIBZY_TEST_LOCALE, h.log()), 10);
  StartLanguage(std::nullopt);
  // From "en" one step back gives "uk", the wrap from the first language to the last.
  EXPECT_EQ(NeighbourLanguage(1), "de");
  EXPECT_EQ(NeighbourLanguage(-1), "uk");
  std::string code = "en";
  for (std::size_t i = 0; i < GameLanguages().size(); ++i) {
    EXPECT_EQ(code, GameLanguages()[i].code);
    // NeighbourLanguage steps from the translator's language and doesn't change it, so each code
    // must be put to use before the next is asked for.
    ASSERT_TRUE(h.engine().translator().Use(code));
    code = NeighbourLanguage(1);
  }
  EXPECT_EQ(code, "en");
}

}  // namespace
