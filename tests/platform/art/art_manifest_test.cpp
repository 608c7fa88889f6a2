// Tests for the art manifest: good entries, each kind of bad entry, paths and templates.
#include "platform/art/art_manifest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace art {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;

// Checks reading the art manifest, the rule for paths, and filling templates. ParseArtManifest
// returns entries and errors side by side, so one bad entry costs a single error line and the rest
// are still read. FillArtTemplate instead returns either the finished text or an ArtTemplateError,
// never both. This entry is put after each bad one in the table below, to show that reading goes
// on past an error.
constexpr const char* kGoodEntry =
    R"({"name": "good", "file": "ok.svg", "size": [10, 20], "store": "loose"})";

TEST(ArtManifestTest, ReadsEveryFieldOfAnEntry) {
  // The second entry has no "params", which is allowed and gives an empty map; sizes may be
  // fractions, as 130.5 is.
  const ArtManifest m = ParseArtManifest(R"({"sprites": [
      {"name": "red_ant_1", "file": "ants/ant.svg", "size": [90, 130.5], "store": "ants",
       "params": {"body": "#d63a2f", "frame": "1"}},
      {"name": "time-bg-1", "file": "bg.svg", "size": [1080, 1920], "store": "loose"}]})");
  ASSERT_THAT(m.errors, IsEmpty());
  ASSERT_THAT(m.entries, SizeIs(2));
  const ArtEntry& ant = m.entries[0];
  EXPECT_EQ(ant.name, "red_ant_1");
  EXPECT_EQ(ant.file, std::filesystem::path("ants/ant.svg"));
  EXPECT_EQ(ant.nativeSize, (engine::Vec2{90, 130.5f}));
  EXPECT_EQ(ant.store, ArtStore::kAnts);
  EXPECT_EQ(ant.params, (std::map<std::string, std::string>{{"body", "#d63a2f"}, {"frame", "1"}}));
  EXPECT_EQ(m.entries[1].store, ArtStore::kLoose);
  EXPECT_THAT(m.entries[1].params, IsEmpty());
}

TEST(ArtManifestTest, BadEntryIsSkippedWithOneErrorNamingItAndTheProblem) {
  struct Case {
    std::string entry;
    std::string problem;
  };
  // The rows go from missing fields through wrong types, sizes and paths to unknown fields. 1e-50
  // is above zero as a double but becomes 0 as a float, so it is refused along with 0 and -5. The
  // misspelt "parms" is an error, so a typing slip doesn't silently lose an entry's parameters.
  const Case cases[] = {
      {R"({"file": "a.svg", "size": [1, 1], "store": "ants"})", "missing \"name\""},
      {R"({"name": "", "file": "a.svg", "size": [1, 1], "store": "ants"})", "\"name\""},
      {R"({"name": "x", "size": [1, 1], "store": "ants"})", "missing \"file\""},
      {R"({"name": "x", "file": "a.svg", "store": "ants"})", "missing \"size\""},
      {R"({"name": "x", "file": "a.svg", "size": [1, 1]})", "missing \"store\""},
      {R"({"name": "x", "file": "a.svg", "size": [1, 1], "store": "atlas"})", "\"store\""},
      {R"({"name": "x", "file": "a.svg", "size": [1, 1], "store": 1})", "\"store\""},
      {R"({"name": "x", "file": "a.svg", "size": [90], "store": "ants"})", "\"size\""},
      {R"({"name": "x", "file": "a.svg", "size": [90, 0], "store": "ants"})", "\"size\""},
      {R"({"name": "x", "file": "a.svg", "size": [-5, 10], "store": "ants"})", "\"size\""},
      {R"({"name": "x", "file": "a.svg", "size": ["90", "130"], "store": "ants"})", "\"size\""},
      {R"({"name": "x", "file": "a.svg", "size": [1e9, 10], "store": "ants"})", "\"size\""},
      {R"({"name": "x", "file": "a.svg", "size": [1e-50, 10], "store": "ants"})", "\"size\""},
      {R"({"name": "x", "file": "a.svg", "size": 90, "store": "ants"})", "\"size\""},
      {R"({"name": "x", "file": "/etc/passwd", "size": [1, 1], "store": "ants"})",
       "leaves the art folder"},
      {R"({"name": "x", "file": "../secret.svg", "size": [1, 1], "store": "ants"})",
       "leaves the art folder"},
      {R"({"name": "x", "file": "ants/../../x.svg", "size": [1, 1], "store": "ants"})",
       "leaves the art folder"},
      {R"({"name": "x", "file": "a.svg", "size": [1, 1], "store": "ants",
           "params": {"frame": 1}})",
       "params \"frame\""},
      {R"({"name": "x", "file": "a.svg", "size": [1, 1], "store": "ants", "params": []})",
       "\"params\""},
      {R"({"name": "x", "file": "a.svg", "size": [1, 1], "store": "ants", "parms": {}})",
       "unknown field \"parms\""},
      {R"("x")", "must be an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // The bad entry comes first and the good one second, so the error must name sprites[0] and the
    // one entry left must be "good".
    const ArtManifest m =
        ParseArtManifest(std::string(R"({"sprites": [)") + c.entry + "," + kGoodEntry + "]}");
    ASSERT_THAT(m.errors, SizeIs(1));
    EXPECT_THAT(m.errors[0], StartsWith("sprites[0]"));
    EXPECT_THAT(m.errors[0], HasSubstr(c.problem));
    ASSERT_THAT(m.entries, SizeIs(1));
    EXPECT_EQ(m.entries[0].name, "good");
  }
}

TEST(ArtManifestTest, DeeplyNestedBadValuesAreNamedByKind) {
  // 100000 arrays inside one another. An error that wrote out the value would be huge, and one
  // that walked it by recursion could run out of stack, so the messages say only "array".
  const std::string nested = std::string(100000, '[') + std::string(100000, ']');
  const std::string entry = R"({"name": "x", "file": "a.svg", "size": [1, 1], "store": )" + nested +
                            R"(, "params": {"k": )" + nested + "}}";
  const ArtManifest m =
      ParseArtManifest(R"({"include": [)" + nested + R"(], "sprites": [)" + entry + "]}");
  // One line for the include and one for the sprite, though the sprite has two faults: its store
  // and its parameter are told in the same line.
  ASSERT_THAT(m.errors, SizeIs(2));
  EXPECT_THAT(m.errors[0], StartsWith("include array:"));
  EXPECT_THAT(m.errors[1], HasSubstr("\"store\" must be \"ants\" or \"loose\", not array"));
  EXPECT_THAT(m.errors[1], HasSubstr("params \"k\" must be a string, not array"));
}

TEST(ArtManifestTest, ErrorLineNamesTheSpriteAndAllItsProblems) {
  // Both the path and the zero width are wrong here. Checking must not stop at the first problem,
  // and the name is given after the index because it could be read.
  const ArtManifest m = ParseArtManifest(
      R"({"sprites": [{"name": "red_ant_1", "file": "../a.svg", "size": [0, 1], "store": "ants"}]})");
  ASSERT_THAT(m.errors, SizeIs(1));
  EXPECT_THAT(m.errors[0], StartsWith("sprites[0] \"red_ant_1\": "));
  EXPECT_THAT(m.errors[0], HasSubstr("leaves the art folder"));
  EXPECT_THAT(m.errors[0], HasSubstr("\"size\""));
}

TEST(ArtManifestTest, NamesAreUniqueWithinAStoreOnly) {
  // The third "star" clashes with the first, which is also in "ants", and not with the second in
  // "loose". The earlier entry is kept and the later one dropped.
  const ArtManifest m = ParseArtManifest(R"({"sprites": [
      {"name": "star", "file": "a.svg", "size": [1, 1], "store": "ants"},
      {"name": "star", "file": "b.svg", "size": [1, 1], "store": "loose"},
      {"name": "star", "file": "c.svg", "size": [1, 1], "store": "ants"}]})");
  ASSERT_THAT(m.errors,
              ElementsAre(HasSubstr("sprites[2] \"star\": name already used by sprites[0]")));
  ASSERT_THAT(m.entries, SizeIs(2));
  EXPECT_EQ(m.entries[1].file, std::filesystem::path("b.svg"));
}

TEST(ArtManifestTest, UnusableManifestGivesOneErrorAndNoEntries) {
  // The first two texts are not complete JSON, "[]" has the wrong root, "{}" has no sprites, and
  // in the last two the sprites are not an array.
  for (const char* text : {"", "{", "[]", "{}", R"({"sprites": {}})", R"({"sprites": "all"})"}) {
    SCOPED_TRACE(text);
    const ArtManifest m = ParseArtManifest(text);
    EXPECT_THAT(m.errors, SizeIs(1));
    EXPECT_THAT(m.entries, IsEmpty());
  }
}

TEST(ArtManifestTest, PathsMustStayInsideTheFolder) {
  // A ".." between slashes is refused even where the path would end up inside, as in
  // "ants/../ant.svg". Two dots within a name, as in "a..b.svg", are fine, and so is a leading
  // "./". An empty path is refused.
  const std::pair<const char*, bool> cases[] = {
      {"ant.svg", true},
      {"ants/ant.svg", true},
      {"./ants/ant.svg", true},
      {"ants/a..b.svg", true},
      {"", false},
      {"/ant.svg", false},
      {"..", false},
      {"../ant.svg", false},
      {"ants/../ant.svg", false},
      {"ants/..", false},
  };
  for (const auto& [path, inside] : cases) {
    EXPECT_EQ(IsPathInsideFolder(path), inside) << path;
  }
}

TEST(ArtTemplateTest, FillsEveryPlaceholderAndEscapesValues) {
  const std::map<std::string, std::string> params = {
      {"body", "#d63a2f"}, {"frame", "2"}, {"label", R"(a<b & "c")"}};
  struct Case {
    std::string text;
    std::string expected;
  };
  // Values are escaped for XML as they go in, so a quote or "<" can't end an attribute or open a
  // tag. Spaces inside the braces are ignored, and braces set apart by a space are plain text.
  const Case cases[] = {
      {"<svg/>", "<svg/>"},
      {R"(<g fill="{{body}}"><use href="#f{{frame}}"/></g>)",
       R"(<g fill="#d63a2f"><use href="#f2"/></g>)"},
      {"{{body}}{{body}}", "#d63a2f#d63a2f"},
      {"{{ frame }}", "2"},
      {"<text>{{label}}</text>", "<text>a&lt;b &amp; &quot;c&quot;</text>"},
      {"{ {body} }", "{ {body} }"},
  };
  for (const Case& c : cases) {
    auto result = FillArtTemplate(c.text, params);
    // Asserted before std::get, which throws if the result holds an error instead.
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.text;
    EXPECT_EQ(std::get<std::string>(result), c.expected);
  }
}

TEST(ArtTemplateTest, PlaceholderWithoutAValueIsAnError) {
  const std::map<std::string, std::string> params = {{"body", "#fff"}};
  struct Case {
    std::string text;
    std::string problem;
  };
  // The second row uses leg, dark and leg again, yet the message has {{dark}} {{leg}}: each
  // missing name once, in alphabetical order and not in the order of the text. Empty braces count
  // as a name without a value.
  const Case cases[] = {
      {R"(<g fill="{{body}}" stroke="{{dark}}"/>)", "no value for {{dark}}"},
      {"{{leg}} {{dark}} {{leg}}", "no value for {{dark}} {{leg}}"},
      {"{{}}", "no value for {{}}"},
      {R"(<g fill="{{body"/>)", "never closed"},
  };
  for (const Case& c : cases) {
    auto result = FillArtTemplate(c.text, params);
    // Gives null when the template was filled after all, so the check below must come before the
    // message is read.
    const auto* error = std::get_if<ArtTemplateError>(&result);
    ASSERT_NE(error, nullptr) << c.text;
    EXPECT_THAT(error->message, HasSubstr(c.problem));
  }
}

}  // namespace
}  // namespace art
