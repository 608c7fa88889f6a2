// Tests for loading art: warnings for what cannot load, templates, sizes, the two stores and
// the drawings the game ships.
#include "platform/sdl/art_loader.h"
#include "platform/art/checked_drawings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "platform/art/art_manifest.h"
#include "tests/support/source_tree.h"

namespace sdl {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;

// The rectangle fills the whole view box, so the centre pixel is opaque green at whatever size it
// is drawn.
constexpr const char* kSquare = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)"
                                R"(<rect width="10" height="10" fill="#00ff00"/></svg>)";
// The colour comes from a sprite's "params"; an entry without one is left out with a warning.
constexpr const char* kColouredSquare =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)"
    R"(<rect width="10" height="10" fill="{{colour}}"/></svg>)";

// Reads four bytes per pixel in red, green, blue, alpha order. For a 10 x 10 texture the centre is
// row 5, column 5, so the offset is (5 * 10 + 5) * 4 = 220. Asking for the pixels also makes a
// deferred texture draw itself.
std::array<int, 4> CentrePixel(const engine::Sprite& s) {
  const engine::Texture& t = *s.texture;
  const std::size_t at = (static_cast<std::size_t>(t.height() / 2) * t.width() + t.width() / 2) * 4;
  return {t.pixels()[at], t.pixels()[at + 1], t.pixels()[at + 2], t.pixels()[at + 3]};
}

// Gives each test its own art folder and a log that is captured instead of printed, so warnings
// can be counted exactly.
class ArtLoaderTest : public ::testing::Test {
 protected:
  ArtLoaderTest() {
    // The random number keeps simultaneous runs of the same test apart, and the test name tells
    // whose folder it is.
    folder_ = fs::temp_directory_path() /
              ("quibzy-art-" + std::to_string(std::random_device{}()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
    log_.SetEcho(false);
    log_.SetCapture(true);
  }
  ~ArtLoaderTest() override {
    // The overload taking an error code keeps a failed removal from throwing out of the
    // destructor.
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  // Creates the folders on the way, so nested paths can be written directly. The temporary stream
  // closes at the end of its statement, so the loader finds the full text on disk.
  void Write(const fs::path& relative, const std::string& text) {
    const fs::path path = folder_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // Overwrites the same manifest.json on each call, which lets a loop load one variant after
  // another from the same folder.
  LoadedArt Load(const std::string& manifest_json, float pixels_per_unit = 1, int threads = 2) {
    Write("manifest.json", manifest_json);
    return LoadArt(folder_ / "manifest.json", pixels_per_unit, log_, threads);
  }
  // Leaves the captured lines in place, so repeated calls give the same answer until the log is
  // cleared. A loop that expects one warning per round must clear it first.
  std::vector<std::string> Warnings() const {
    std::vector<std::string> lines;
    for (const auto& line : log_.CapturedLines()) {
      if (line.level >= engine::LogLevel::kWarning)
        lines.push_back(line.text);
    }
    return lines;
  }

  fs::path folder_;
  engine::Log log_;
};

TEST_F(ArtLoaderTest, EachBrokenSpriteGetsOneWarningAndTheRestLoad) {
  Write("square.svg", kSquare);
  Write("coloured.svg", kColouredSquare);
  Write("broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"");
  // Writing a file below it turns folder.svg into a directory with a drawing's name.
  Write("folder.svg/inner.svg", kSquare);
  // The rectangle starts at x = 20 while the view box ends at 10, so the drawing parses but leaves
  // no visible pixel.
  Write("empty.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)"
                     R"(<rect x="20" width="5" height="5"/></svg>)");
  // The entry is placed between two good sprites, and the reason is a part of the warning it must
  // cause.
  struct Case {
    std::string entry;
    std::string reason;
  };
  const Case cases[] = {
      {R"({"name": "bad", "file": "nowhere.svg", "size": [10, 10], "store": "ants"})",
       "no such file"},
      {R"({"name": "bad", "file": "folder.svg", "size": [10, 10], "store": "ants"})",
       "not a regular file"},
      {R"({"name": "bad", "file": "broken.svg", "size": [10, 10], "store": "ants"})",
       "does not parse"},
      {R"({"name": "bad", "file": "coloured.svg", "size": [10, 10], "store": "ants"})",
       "no value for {{colour}}"},
      {R"({"name": "bad", "file": "empty.svg", "size": [10, 10], "store": "ants"})",
       "draws nothing"},
      {R"({"name": "bad", "file": "../square.svg", "size": [10, 10], "store": "ants"})",
       "leaves the art folder"},
      {R"({"name": "bad", "file": "square.svg", "size": [10, 10], "store": "hats"})", "\"store\""},
      {R"({"name": "bad", "file": "square.svg", "size": [10000, 10], "store": "ants"})",
       "\"size\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // The log is shared by the rounds; without this the second case would already see two
    // warnings.
    log_.ClearCaptured();
    // The faulty entry stands in the middle, and its neighbours go to different stores, so
    // stopping at the fault or losing either store would show.
    const LoadedArt art = Load(R"({"sprites": [
        {"name": "first", "file": "square.svg", "size": [10, 10], "store": "ants"},)" +
                               c.entry + R"(,
        {"name": "last", "file": "square.svg", "size": [10, 10], "store": "loose"}]})");
    const auto warnings = Warnings();
    ASSERT_THAT(warnings, SizeIs(1));
    EXPECT_THAT(warnings[0], StartsWith("art: "));
    EXPECT_THAT(warnings[0], HasSubstr("bad"));
    EXPECT_THAT(warnings[0], HasSubstr(c.reason));
    // Counts the sprites that loaded, not the entries in the manifest.
    EXPECT_EQ(art.spriteCount, 2);
    EXPECT_NE(art.ants.Get("first"), nullptr);
    EXPECT_EQ(art.ants.Get("bad"), nullptr);
    EXPECT_NE(FindLoose(art, "last"), nullptr);
  }
}

TEST_F(ArtLoaderTest, AFaultSharedByManySpritesIsOneWarningAndACount) {
  Write("broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"");
  Write("square.svg", kSquare);
  // A good sprite separates the first two broken ones, and the third has another size and store,
  // so the grouping can rest neither on neighbouring entries nor on equal settings.
  const LoadedArt art = Load(R"({"sprites": [
      {"name": "a", "file": "broken.svg", "size": [10, 10], "store": "ants"},
      {"name": "ok", "file": "square.svg", "size": [10, 10], "store": "ants"},
      {"name": "b", "file": "broken.svg", "size": [10, 10], "store": "ants"},
      {"name": "c", "file": "broken.svg", "size": [12, 10], "store": "loose"}]})");
  // The first warning names sprite "a" with the reason; the second only counts "b" and "c".
  ASSERT_THAT(Warnings(), SizeIs(2));
  EXPECT_THAT(Warnings()[0], StartsWith("art: a: broken.svg: SVG does not parse"));
  EXPECT_THAT(Warnings()[1], HasSubstr("(2 more sprites left out)"));
  // No warning may end in white space, such as a line break carried over from a parser's message.
  // The cast is needed because isspace is undefined for negative char values.
  for (const std::string& line : Warnings())
    EXPECT_FALSE(std::isspace(static_cast<unsigned char>(line.back()))) << line;
  EXPECT_EQ(art.spriteCount, 1);
}

TEST_F(ArtLoaderTest, IncludedManifestsResolveFilesFromTheirOwnFolder) {
  Write("ants/square.svg", kSquare);
  Write("ants/deeper/square.svg", kSquare);
  // The second include leads back to this same manifest and would never end if manifests already
  // read were not remembered.
  Write("ants/manifest.json",
        R"({"sprites": [{"name": "a", "file": "square.svg", "size": [4, 4], "store": "ants"}],)"
        R"( "include": ["deeper/manifest.json", "manifest.json"]})");
  Write("ants/deeper/manifest.json",
        R"({"sprites": [{"name": "b", "file": "square.svg", "size": [4, 4], "store": "loose"}]})");
  // The second include climbs out of the art folder and must be refused without costing the first
  // one its sprites.
  const LoadedArt art = Load(R"({"include": ["ants/manifest.json", "../outside.json"]})");
  EXPECT_NE(art.ants.Get("a"), nullptr);
  EXPECT_NE(FindLoose(art, "b"), nullptr);
  ASSERT_THAT(Warnings(), SizeIs(1)) << "the escaping include; the cycle is read once";
  EXPECT_THAT(Warnings()[0], HasSubstr("outside.json"));
}

TEST_F(ArtLoaderTest, TooLargeAtThisScaleIsASpriteWarning) {
  Write("square.svg", kSquare);
  // A width of 5000 is accepted as a native size, but at scale 2 it becomes 10000 x 20 pixels. The
  // limit therefore has to be checked again after scaling, and the warning gives the scaled size.
  const LoadedArt art = Load(R"({"sprites": [
      {"name": "wall", "file": "square.svg", "size": [5000, 10], "store": "loose"},
      {"name": "tile", "file": "square.svg", "size": [10, 10], "store": "loose"}]})",
                             2.0f);
  EXPECT_THAT(Warnings(),
              testing::ElementsAre(AllOf(StartsWith("art: wall: "), HasSubstr("10000x20"))));
  EXPECT_NE(FindLoose(art, "tile"), nullptr);
}

TEST_F(ArtLoaderTest, MissingManifestWarnsOnceAndLoadsNothing) {
  // Calls the loader directly, because the fixture's Load would first write the manifest.
  const LoadedArt art = LoadArt(folder_ / "absent.json", 1, log_);
  ASSERT_THAT(Warnings(), SizeIs(1));
  EXPECT_THAT(Warnings()[0], StartsWith("art: "));
  EXPECT_THAT(Warnings()[0], HasSubstr("absent.json"));
  EXPECT_EQ(art.spriteCount, 0);
  EXPECT_EQ(art.ants.size(), 0u);
  EXPECT_THAT(art.loose, IsEmpty());
}

TEST_F(ArtLoaderTest, SharedTemplateGivesEachSpriteItsOwnValuesInManifestOrder) {
  // More sprites than threads, so results finish out of order and must still land in place.
  Write("tiles/coloured.svg", kColouredSquare);
  std::string manifest = R"({"sprites": [)";
  const int kCount = 24;
  // The raw string ends right after "rgb(", and the next pieces complete the value. Sprite 3 gets
  // rgb(30,0,255) and a width of 7; the last one, 23, gets red 230, which still fits in a byte.
  for (int i = 0; i < kCount; ++i) {
    manifest += std::string(i ? "," : "") + R"({"name": "tile)" + std::to_string(i) +
                R"(", "file": "tiles/coloured.svg", "size": [)" + std::to_string(4 + i) +
                R"(, 6], "store": "loose", "params": {"colour": "rgb()" + std::to_string(i * 10) +
                ",0,255)\"}}";
  }
  const LoadedArt art = Load(manifest + "]}", 1, 5);
  EXPECT_THAT(Warnings(), IsEmpty());
  ASSERT_THAT(art.loose, SizeIs(kCount));
  // Holds addresses, not contents: 24 different ones show that no two sprites share a texture
  // although they share one file.
  std::set<const engine::Texture*> textures;
  for (int i = 0; i < kCount; ++i) {
    // Indexing by position checks the manifest order, which a list filled in order of completion
    // would break.
    const engine::Sprite& s = *art.loose[i];
    EXPECT_EQ(s.name, "tile" + std::to_string(i));
    EXPECT_EQ(s.texture->width(), 4 + i);
    EXPECT_EQ(CentrePixel(s), (std::array<int, 4>{i * 10, 0, 255, 255})) << s.name;
    textures.insert(s.texture.get());
  }
  EXPECT_THAT(textures, SizeIs(kCount));
}

TEST_F(ArtLoaderTest, PixelSizeIsNativeSizeTimesScaleRoundedAndAtLeastOne) {
  Write("square.svg", kSquare);
  struct Case {
    float w, h, scale;
    int px_w, px_h;
  };
  // Halves round up: 10 * 0.75 = 7.5 gives 8, and 6 * 0.75 = 4.5 gives 5, where rounding to even
  // would give 4. In the fourth row 0.1 would round to 0 and is raised to 1, so that there is a
  // pixel to draw.
  const Case cases[] = {{90, 130, 1, 90, 130},
                        {90, 130, 0.5f, 45, 65},
                        {10, 6, 0.75f, 8, 5},
                        {1, 1, 0.1f, 1, 1},
                        {1080, 1920, 0.25f, 270, 480}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    const LoadedArt art =
        Load(R"({"sprites": [{"name": "s", "file": "square.svg", "size": [)" + std::to_string(c.w) +
                 "," + std::to_string(c.h) + R"(], "store": "ants"}]})",
             c.scale);
    const engine::SpriteRef s = art.ants.Get("s");
    ASSERT_NE(s, nullptr);
    // The native size stays as the manifest gives it; the scale changes only the texture.
    EXPECT_EQ(s->nativeSize, (engine::Vec2{c.w, c.h}));
    EXPECT_EQ(s->texture->width(), c.px_w);
    EXPECT_EQ(s->texture->height(), c.px_h);
    EXPECT_EQ(CentrePixel(*s), (std::array<int, 4>{0, 255, 0, 255}));
  }
}

TEST_F(ArtLoaderTest, StoresAreSearchedSeparately) {
  Write("square.svg", kSquare);
  // The two stars differ in size, so the width found tells which store answered. One name may
  // stand in both stores without a warning.
  const LoadedArt art = Load(R"({"sprites": [
      {"name": "star", "file": "square.svg", "size": [10, 10], "store": "ants"},
      {"name": "star", "file": "square.svg", "size": [20, 20], "store": "loose"},
      {"name": "ant_only", "file": "square.svg", "size": [10, 10], "store": "ants"},
      {"name": "loose_only", "file": "square.svg", "size": [10, 10], "store": "loose"}]})");
  EXPECT_THAT(Warnings(), IsEmpty());
  EXPECT_EQ(art.spriteCount, 4);
  ASSERT_NE(art.ants.Get("star"), nullptr);
  ASSERT_NE(FindLoose(art, "star"), nullptr);
  EXPECT_EQ(art.ants.Get("star")->nativeSize.x, 10);
  EXPECT_EQ(FindLoose(art, "star")->nativeSize.x, 20);
  EXPECT_EQ(FindLoose(art, "ant_only"), nullptr);
  EXPECT_EQ(art.ants.Get("loose_only"), nullptr);
}

TEST_F(ArtLoaderTest, RefusesANonPositiveScale) {
  Write("square.svg", kSquare);
  // NaN is neither above nor below zero, so a test for "zero or less" would let it through; the
  // scale has to be required to be positive.
  for (float scale : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    log_.ClearCaptured();
    const LoadedArt art = Load(
        R"({"sprites": [{"name": "s", "file": "square.svg", "size": [1, 1], "store": "ants"}]})",
        scale);
    EXPECT_THAT(Warnings(), SizeIs(1));
    EXPECT_EQ(art.spriteCount, 0);
  }
}

// With a list of checked drawings: the first load checks every drawing and defers them all;
// the next load defers the known ones without checking, checks only a changed one, and a
// broken or empty drawing is still reported at load.
TEST_F(ArtLoaderTest, CheckedDrawingsAreRasterisedWhenFirstRead) {
  Write("coloured.svg", kColouredSquare);
  Write("empty.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)"
                     R"(<rect x="20" width="5" height="5"/></svg>)");
  // The cache folder does not exist yet, so saving the list has to create it.
  const fs::path list = folder_ / "cache" / "art-checked";
  // Only the second sprite's colour varies, so a changed value in "params" must count as a
  // different drawing even though the file is the same.
  const auto manifest = [](const std::string& second_colour) {
    return R"({"sprites": [
        {"name": "red", "file": "coloured.svg", "size": [40, 20], "store": "ants",
         "params": {"colour": "#ff0000"}},
        {"name": "other", "file": "coloured.svg", "size": [20, 20], "store": "loose",
         "params": {"colour": ")" +
           second_colour + R"("}},
        {"name": "empty", "file": "empty.svg", "size": [10, 10], "store": "loose"}]})";
  };
  struct Case {
    std::string colour;
    int checked;  // drawings the list did not know
  };
  // The rows depend on their order, as the list on disk carries over. At first all three drawings
  // are unknown. The second load checks only the empty one, which is never recorded as good. The
  // third checks that one and the recoloured sprite, making 2.
  const Case cases[] = {{"#0000ff", 3}, {"#0000ff", 1}, {"#00ff00", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour + " " + std::to_string(c.checked));
    log_.ClearCaptured();
    Write("manifest.json", manifest(c.colour));
    const LoadedArt art = LoadArt(folder_ / "manifest.json", 1, log_, 2, list);
    ASSERT_THAT(Warnings(), SizeIs(1)) << "the empty drawing, every time";
    EXPECT_THAT(Warnings()[0], HasSubstr("draws nothing"));
    EXPECT_TRUE(fs::exists(list));
    EXPECT_EQ(art.spriteCount, 2);
    // Both good sprites are deferred in each round, including those that had to be checked in that
    // same load.
    EXPECT_EQ(art.deferredCount, 2);
    const engine::SpriteRef red = art.ants.Get("red");
    ASSERT_NE(red, nullptr);
    // This must come before the centre pixel is read, since that read draws the texture. The width
    // is known without drawing.
    EXPECT_FALSE(red->texture->filled());
    EXPECT_EQ(red->texture->width(), 40);
    EXPECT_EQ(CentrePixel(*red), (std::array<int, 4>{255, 0, 0, 255}));
    // The load's last line is its summary, which tells how many drawings were checked.
    const std::string info = log_.CapturedLines().back().text;
    EXPECT_THAT(info, HasSubstr(std::to_string(c.checked) + " checked"));
  }
}

// A list made for the shipped art (as the build makes one) spares a first start every check of
// the drawings it names, and the player's own list learns only the others.
TEST_F(ArtLoaderTest, TheShippedListCountsAsCheckedAndIsNotCopied) {
  Write("coloured.svg", kColouredSquare);
  // Builds one manifest entry; two entries differ only in name and colour, so they are told apart
  // as drawings by their "params".
  const auto entry = [](const char* name, const char* colour) {
    return std::string(R"({"name": ")") + name +
           R"(", "file": "coloured.svg", "size": [20, 20], "store": "loose", "params": {"colour": ")" +
           colour + R"("}})";
  };
  const fs::path shipped = folder_ / "shipped-checked";
  Write("manifest.json", R"({"sprites": [)" + entry("red", "#ff0000") + "]}");
  // Passing the path as the player's own list makes the loader write it, which yields a shipped
  // list that knows only the red drawing. The loaded art itself is not needed.
  LoadArt(folder_ / "manifest.json", 1, log_, 1, shipped);
  ASSERT_TRUE(fs::exists(shipped));

  Write("manifest.json",
        R"({"sprites": [)" + entry("red", "#ff0000") + ", " + entry("blue", "#0000ff") + "]}");
  const fs::path own = folder_ / "cache" / "art-checked";
  log_.ClearCaptured();
  // The own list is still absent here, so red can be known only from the shipped one, and blue is
  // the single drawing checked.
  const LoadedArt art = LoadArt(folder_ / "manifest.json", 1, log_, 1, own, shipped);
  EXPECT_EQ(art.deferredCount, 2);
  // The leading space keeps a count such as 11 from matching.
  EXPECT_THAT(log_.CapturedLines().back().text, HasSubstr(" 1 checked"));
  // Both lists are read back from disk: blue went into the own list, and the shipped one did not
  // grow.
  const art::CheckedDrawings learnt(own);
  const art::CheckedDrawings from_build(shipped);
  EXPECT_EQ(learnt.size(), 1u) << "only the drawing the shipped list lacks";
  EXPECT_EQ(from_build.size(), 1u);
}

// The shipped art: every entry loads without a warning, lands in its store and shows
// something, and each ant frame is a different picture.
TEST(ArtShippedTest, EveryManifestEntryLoads) {
  const fs::path manifest_file = testsupport::ShippedAssets() / "art" / "manifest.json";
  // Stops the test here if the assets are not found, instead of reporting a string of later
  // failures.
  ASSERT_TRUE(testsupport::Found(manifest_file));
  engine::Log log;
  log.SetEcho(false);
  log.SetCapture(true);
  const LoadedArt art = LoadArt(manifest_file, 0.5f, log);
  EXPECT_EQ(log.CountAtLeast(engine::LogLevel::kWarning), 0u);
  // Gathers both stores into one list, so the count and the pixel check below cover loose sprites
  // and ants alike.
  std::vector<engine::SpriteRef> sprites = art.loose;
  for (const std::string& name : art.ants.Names())
    sprites.push_back(art.ants.Get(name));
  EXPECT_EQ(art.spriteCount, static_cast<int>(sprites.size())) << "no name is used twice";
  for (const engine::SpriteRef& s : sprites) {
    SCOPED_TRACE(s->name);
    // Counts pixels with alpha above 200, starting at byte 3 and stepping by four. More than a
    // twentieth must be that opaque: a 100 x 100 sprite needs over 500 of its 10000 pixels.
    // Reading the pixels also draws each deferred sprite.
    int opaque = 0;
    const auto& px = s->texture->pixels();
    for (std::size_t i = 3; i < px.size(); i += 4)
      opaque += px[i] > 200;
    EXPECT_GT(opaque, static_cast<int>(px.size() / 4 / 20)) << "mostly empty";
  }
  // Loading without warnings does not show that particular names exist, so a renamed or dropped
  // entry is caught here and in the next loop.
  for (const char* name : {"red_ant_1", "red_ant_2", "red_ant_3", "red_ant_4"}) {
    EXPECT_NE(art.ants.Get(name), nullptr) << name;
  }
  for (const char* name : {"time-bg-1", "pause-button"}) {
    EXPECT_NE(FindLoose(art, name), nullptr) << name;
  }
  // The set compares whole pixel buffers, so two equal frames would count once. A missing frame is
  // skipped rather than dereferenced, as the check above does not stop the test, and the total
  // then falls short of 4.
  std::set<std::vector<std::uint8_t>> ant_pictures;
  for (const char* name : {"red_ant_1", "red_ant_2", "red_ant_3", "red_ant_4"}) {
    if (auto s = art.ants.Get(name))
      ant_pictures.insert(s->texture->pixels());
  }
  EXPECT_THAT(ant_pictures, SizeIs(4));
}

}  // namespace
}  // namespace sdl
