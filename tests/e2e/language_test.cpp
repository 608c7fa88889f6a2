// The language of the real program: the environment's (as gettext reads it) without a setting,
// the settings screen's choice over it, kept for the next start.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e/quibzy_runner.h"

extern char** environ;

namespace e2e {
namespace {

// The test's environment without any locale variable, plus `locale`.
Launch WithLocale(const std::vector<std::string>& locale) {
  Launch launch;
  launch.environment.emplace();
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string text = *variable;
    if (!text.starts_with("LANG=") && !text.starts_with("LANGUAGE=") && !text.starts_with("LC_"))
      launch.environment->push_back(text);
  }
  for (const std::string& v : locale)
    launch.environment->push_back(v);
  return launch;
}

std::vector<std::string> Languages(const RunResult& run) {
  std::vector<std::string> codes;
  for (const nlohmann::json& e : run.Named("language"))
    codes.push_back(e.at("code").get<std::string>());
  return codes;
}

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LanguageTest, TheEnvironmentsLanguageUntilTheSettingsChooseOneWhichOutlivesARestart) {
  Workspace w;
  const auto home = [&](const std::string& picture) {
    return w.Script("2.0 screenshot " + w.File(picture).string() + "\n2.1 quit\n");
  };
  const RunResult english = RunQuibzy(w, {"--seed", "5", "--script", home("c.png").string()},
                                      "c.jsonl", WithLocale({"LANG=C.UTF-8"}));
  ASSERT_EQ(english.exitCode, 0);
  EXPECT_EQ(Languages(english), std::vector<std::string>{"en"});

  const RunResult german = RunQuibzy(w, {"--seed", "5", "--script", home("de.png").string()},
                                     "de.jsonl", WithLocale({"LANG=de_DE.UTF-8"}));
  ASSERT_EQ(german.exitCode, 0);
  EXPECT_EQ(Languages(german), std::vector<std::string>{"de"}) << "no setting: the environment's";
  const std::string c_picture = Bytes(w.File("c.png")), de_picture = Bytes(w.File("de.png"));
  ASSERT_FALSE(c_picture.empty());
  ASSERT_FALSE(de_picture.empty());
  EXPECT_NE(c_picture, de_picture) << "the same home screen and seed, in other words";

  // LANGUAGE comes first, as gettext has it, when the locale is not C.
  const RunResult preferred = RunQuibzy(w, {"--seed", "5", "--quit-after", "0.5"}, "pl.jsonl",
                                        WithLocale({"LANG=de_DE.UTF-8", "LANGUAGE=xx:pl"}));
  EXPECT_EQ(Languages(preferred), std::vector<std::string>{"pl"});

  // The settings screen steps on from German to the next language and keeps it.
  const std::filesystem::path choose =
      w.Script("1.5 click ButtonSettings\n3.5 click ButtonLanguageNext\n4.0 quit\n");
  const RunResult chosen = RunQuibzy(w, {"--seed", "5", "--script", choose.string()},
                                     "chosen.jsonl", WithLocale({"LANG=de_DE.UTF-8"}));
  ASSERT_EQ(chosen.exitCode, 0);
  const std::vector<std::string> codes = Languages(chosen);
  ASSERT_EQ(codes.size(), 2u) << "at start and on the change";
  EXPECT_EQ(codes[0], "de");
  EXPECT_NE(codes[1], "de");

  const RunResult again = RunQuibzy(w, {"--seed", "5", "--quit-after", "0.5"}, "again.jsonl",
                                    WithLocale({"LANG=de_DE.UTF-8"}));
  EXPECT_EQ(Languages(again), std::vector<std::string>{codes[1]})
      << "the choice outlives the restart and overrides the environment";
}

}  // namespace
}  // namespace e2e
