// The manual page documents exactly the options --help lists, each with the same argument, so
// the two cannot drift apart.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/command_line.h"
#include "tests/support/source_tree.h"

namespace {

// "--seed N" for each help line "  --seed N             seed of ..."; descriptions start at
// column 23.
std::set<std::string> HelpOptions() {
  std::set<std::string> options;
  std::istringstream lines(app::HelpText());
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("  --"))
      continue;
    std::string signature = line.substr(2, 21);
    signature.erase(signature.find_last_not_of(' ') + 1);
    options.insert(signature);
  }
  return options;
}

// The same from the man page: the line after each .TP of the OPTIONS section, its font macro's
// arguments joined as troff prints them (".BI \-\-seed " N"" is "--seed N").
std::set<std::string> ManOptions(std::istream& page) {
  std::set<std::string> options;
  bool in_options = false;
  bool after_tp = false;
  for (std::string line; std::getline(page, line);) {
    if (line.starts_with(".SH"))
      in_options = line == ".SH OPTIONS";
    if (!in_options)
      continue;
    if (after_tp) {
      std::string text;
      bool quoted = false;
      for (std::size_t i = line.find(' ') + 1; i < line.size(); ++i) {
        if (line[i] == '"')
          quoted = !quoted;
        else if (line.compare(i, 2, "\\-") == 0)
          text += '-', ++i;
        else if (line[i] != ' ' || quoted)
          text += line[i];
      }
      options.insert(text);
    }
    after_tp = line == ".TP";
  }
  return options;
}

TEST(ManPageTest, ListsTheOptionsOfTheHelpText) {
  const auto page_file = testsupport::SourceTree() / "packaging" / "quibzy.6";
  ASSERT_TRUE(testsupport::Found(page_file));
  std::ifstream page(page_file);
  const std::set<std::string> help = HelpOptions();
  EXPECT_GT(help.size(), 10u);
  EXPECT_TRUE(help.contains("--seed N"));
  EXPECT_EQ(ManOptions(page), help);
}

// The page's title line carries the version --version prints.
TEST(ManPageTest, VersionMatchesThePage) {
  const std::string version = app::VersionText();
  ASSERT_TRUE(version.starts_with("quibzy ") && version.ends_with("\n")) << version;
  std::ifstream page(testsupport::SourceTree() / "packaging" / "quibzy.6");
  std::string title;
  std::getline(page, title);
  EXPECT_NE(title.find("\"Quibzy " + version.substr(7, version.size() - 8) + "\""),
            std::string::npos)
      << title;
  auto parsed = app::ParseCommandLine({"--version"});
  ASSERT_TRUE(std::holds_alternative<app::Options>(parsed));
  EXPECT_TRUE(std::get<app::Options>(parsed).version);
}

}  // namespace
