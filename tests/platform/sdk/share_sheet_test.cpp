// The share sheet: text to the clipboard, the picture copied under a time-stamped name, the
// toast that fades away, the event, headless runs, and where the pictures folder is.
#include "platform/sdk/share/share_sheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/core/game_object.h"
#include "platform/engine/io/atomic_file.h"
#include "platform/testing/harness.h"

namespace {

namespace fs = std::filesystem;

// Gives the tests a started harness, a source picture in its data folder and the path of a
// pictures folder. The picture is nine bytes of plain text, which is enough because the copy is
// compared byte for byte. The constructor leaves the pictures folder uncreated, so a test can tell
// from its absence that nothing was saved.
class ShareSheetTest : public ::testing::Test {
 protected:
  ShareSheetTest() {
    h.Start();
    folder = h.dataFolder() / "pictures";
    source = h.dataFolder() / "capture.png";
    engine::WriteFileAtomically(source, "PNG bytes");
  }
  // The clock is a fixed string, so file names are predictable and two shares in one test fall
  // within the same second.
  share::ShareSheet MakeSheet() {
    return share::ShareSheet(folder, std::make_unique<share::RecordingClipboard>(),
                             [] { return std::string("20240131-154502"); });
  }
  // The cast is unchecked: it holds for sheets built with a RecordingClipboard, as those from
  // MakeSheet are, and would be undefined behaviour for another kind.
  static const share::RecordingClipboard& Clipboard(const share::ShareSheet& sheet) {
    return static_cast<const share::RecordingClipboard&>(*sheet.clipboard());
  }

  engine::testing::Harness h;
  fs::path folder;
  fs::path source;
};

TEST_F(ShareSheetTest, CopiesThePictureAndPutsTheTextOnTheClipboard) {
  share::ShareSheet sheet = MakeSheet();
  const share::ShareOutcome first = sheet.Share("Quibzy", "Beat 120!", source);
  EXPECT_TRUE(first.textCopied);
  // Comparing the whole list also shows that title and text went out as one entry, not two.
  EXPECT_EQ(Clipboard(sheet).texts(), std::vector<std::string>{"Quibzy\nBeat 120!"});
  ASSERT_TRUE(first.savedPicture);
  // The title names the subfolder as given, but starts the file name in lower case.
  EXPECT_EQ(*first.savedPicture, folder / "Quibzy" / "quibzy-20240131-154502.png");
  EXPECT_EQ(engine::ReadWholeFile(*first.savedPicture), "PNG bytes");

  // The same second must not overwrite the first copy.
  const share::ShareOutcome second = sheet.Share("Quibzy", "Again", source);
  ASSERT_TRUE(second.savedPicture);
  EXPECT_EQ(second.savedPicture->filename(), "quibzy-20240131-154502-2.png");
  EXPECT_TRUE(fs::exists(*first.savedPicture));

  // The event carries the text without the title, and the path of the source rather than that of
  // the copy.
  const auto events = h.EventsNamed("share");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].Field("text"), "Beat 120!");
  EXPECT_EQ(events[0].Field("file"), source.string());
}

TEST_F(ShareSheetTest, AMissingPictureStillSharesTheTextAndLogsAWarning) {
  share::ShareSheet sheet = MakeSheet();
  const share::ShareOutcome outcome = sheet.Share("Quibzy", "Hello", h.dataFolder() / "none.png");
  EXPECT_TRUE(outcome.textCopied);
  EXPECT_FALSE(outcome.savedPicture);
  EXPECT_FALSE(h.LinesAtLeast(engine::LogLevel::kWarning).empty());
}

TEST_F(ShareSheetTest, TheToastShowsAboutTwoSecondsThenFadesAndGoes) {
  share::ShareSheet sheet = MakeSheet();
  sheet.Share("Quibzy", "Hello");
  // The reference tests false once the object is gone, so one handle can be followed through the
  // toast's whole life.
  engine::Ref<engine::GameObject> toast = sheet.toast();
  ASSERT_TRUE(toast);
  // The steps add up to 1.9, 2.2 and 2.5 seconds: fully opaque, partly faded, then destroyed.
  h.StepSeconds(1.9);
  ASSERT_TRUE(toast);
  EXPECT_FLOAT_EQ(toast->GetComponent<engine::FadeGroup>()->alpha, 1.0f);
  h.StepSeconds(0.3);
  ASSERT_TRUE(toast);
  EXPECT_LT(toast->GetComponent<engine::FadeGroup>()->alpha, 1.0f);
  h.StepSeconds(0.3);
  EXPECT_FALSE(toast);
}

TEST_F(ShareSheetTest, HeadlessSheetsOnlyReportTheEvent) {
  // Built without a folder or clipboard. The source handed over does exist, so the missing copy
  // comes from the sheet and not from a bad path.
  share::ShareSheet sheet;
  const share::ShareOutcome outcome = sheet.Share("Quibzy", "Hello", source);
  EXPECT_FALSE(outcome.textCopied);
  EXPECT_FALSE(outcome.savedPicture);
  EXPECT_FALSE(sheet.toast());
  EXPECT_EQ(h.EventsNamed("share").size(), 1u);
  EXPECT_FALSE(fs::exists(folder));
}

TEST_F(ShareSheetTest, InstallingASheetReportsItAndItsClipboard) {
  // Drops events recorded so far, so that the indexes below count from the first install.
  h.ClearEvents();
  share::ShareSheet::Install(
      std::make_unique<share::ShareSheet>(folder, std::make_unique<share::RecordingClipboard>()));
  share::ShareSheet::Install(std::make_unique<share::ShareSheet>());
  share::ShareSheet::Install(nullptr);
  const auto reports = h.EventsNamed("service");
  // Three installs give four reports, because the first one reports its sheet and then its
  // clipboard.
  ASSERT_EQ(reports.size(), 4u);
  EXPECT_EQ(reports[0].Field("name"), "share sheet");
  EXPECT_NE(reports[0].Field("implementation").find((folder / "Quibzy").string()),
            std::string::npos);
  EXPECT_EQ(reports[1].Field("name"), "clipboard");
  EXPECT_EQ(reports[1].Field("implementation"), "recording (for tests)");
  EXPECT_NE(reports[2].Field("implementation").find("event only"), std::string::npos);
  EXPECT_EQ(reports[3].Field("implementation"), "none");
}

TEST_F(ShareSheetTest, WithoutAPicturesFolderTheTextIsStillShared) {
  share::ShareSheet sheet(std::nullopt, std::make_unique<share::RecordingClipboard>());
  const share::ShareOutcome outcome = sheet.Share("Quibzy", "Hello", source);
  EXPECT_TRUE(outcome.textCopied);
  EXPECT_FALSE(outcome.savedPicture);
  // The picture exists here, so the single warning is about having nowhere to save it.
  EXPECT_EQ(h.LinesAtLeast(engine::LogLevel::kWarning).size(), 1u);
}

TEST(PicturesFolder, PrefersTheDesktopsAbsoluteFolderThenHomeAndSaysSo) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    // What the desktop itself names, or nullopt when it names nothing.
    std::optional<fs::path> desktop;
    Env env;
    std::optional<fs::path> expected;
    const char* note;  // a part of the note; empty: no note
  };
  // The relative "pics" is passed over for HOME, giving "/home/kid/Pictures"; a relative HOME such
  // as "kid" is refused too, which leaves no folder.
  const Case cases[] = {
      {fs::path("/srv/pics"), {{"HOME", "/home/kid"}}, fs::path("/srv/pics"), ""},
      {fs::path("pics"), {{"HOME", "/home/kid"}}, fs::path("/home/kid/Pictures"), "not absolute"},
      {std::nullopt, {{"HOME", "/home/kid"}}, fs::path("/home/kid/Pictures"), "names no"},
      // The variable alone is not how a desktop names the folder.
      {std::nullopt,
       {{"XDG_PICTURES_DIR", "/srv/pics"}, {"HOME", "/home/kid"}},
       fs::path("/home/kid/Pictures"),
       "names no"},
      {std::nullopt, {{"HOME", "kid"}}, std::nullopt, "not saved"},
      {std::nullopt, {}, std::nullopt, "not saved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desktop.value_or("(none)").string());
    // An unset variable gives nullopt rather than an empty string. The name is copied into a
    // string because this map cannot be searched by string_view.
    const engine::EnvLookup lookup = [&c](std::string_view name) -> std::optional<std::string> {
      auto it = c.env.find(std::string(name));
      return it != c.env.end() ? std::optional<std::string>(it->second) : std::nullopt;
    };
    std::string note;
    EXPECT_EQ(share::PicturesFolder(c.desktop, lookup, &note), c.expected);
    // An empty expectation needs an exact comparison, since searching for an empty string succeeds
    // in any note.
    if (*c.note == '\0')
      EXPECT_EQ(note, "");
    else
      EXPECT_NE(note.find(c.note), std::string::npos) << note;
  }
}

}  // namespace
