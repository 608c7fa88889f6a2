// Reading compiled message catalogues, and choosing a language from the environment.
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/engine/core/log.h"
#include "platform/engine/locale/language_choice.h"
#include "platform/engine/locale/message_catalog.h"
#include "platform/engine/locale/translator.h"

// Compiles a small German catalogue with msgfmt, then checks how its bytes are parsed, how damaged
// copies are refused, and how a translator picks between the languages it loaded. The catalogue
// tests share one source text, so their expected counts and words all go back to it. Files live in
// a temporary folder that each test owns and that is deleted with it. Choosing a language from the
// environment is tested apart from files, with a map in place of the process's real variables.
extern char** environ;

namespace engine {
namespace {

namespace fs = std::filesystem;

// Owns a fresh folder for the length of a scope and deletes it with all its contents, also when a
// failed assertion leaves the test early.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp writes the chosen name over the X's in place, so it needs a mutable buffer.
    std::string path = (fs::temp_directory_path() / "quibzy-mo-XXXXXX").string();
    path_ = mkdtemp(path.data());
  }
  ~TempFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Binary mode matters because a compiled catalogue holds NUL bytes and raw integers. A file that
// is missing or empty gives an empty string.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A catalogue compiled by the real msgfmt, in either byte order.
std::string Compiled(const TempFolder& folder, const char* endianness) {
  const fs::path po = folder.path() / "de.po";
  // The source has a header, PLAY without and with a context, Tap!, and Credits with no
  // translation. The stream is a temporary, so it is flushed and closed at the end of this
  // statement, before msgfmt opens the file.
  std::ofstream(po) << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                       "msgid \"PLAY\"\nmsgstr \"SPIELEN\"\n\n"
                       "msgctxt \"pause card\"\nmsgid \"PLAY\"\nmsgstr \"WEITER\"\n\n"
                       "msgid \"Tap!\"\nmsgstr \"Los!\"\n\n"
                       "msgid \"Credits\"\nmsgstr \"\"\n";
  const fs::path mo = folder.path() / "de.mo";
  const std::string order = "--endianness=" + std::string(endianness);
  // argv below points into these strings, so they need names that outlive the spawn; a temporary's
  // c_str() would dangle.
  const std::string out = mo.string(), in = po.string();
  char* argv[] = {const_cast<char*>("msgfmt"),   const_cast<char*>(order.c_str()),
                  const_cast<char*>("-o"),       const_cast<char*>(out.c_str()),
                  const_cast<char*>(in.c_str()), nullptr};
  pid_t pid = 0;
  int status = 0;
  // The order of the tests counts: the child is waited for only if it was started, and status is
  // read only once waitpid has filled it in. A msgfmt that is absent or exits with an error gives
  // an empty string, which the tests check for before they go on.
  if (posix_spawnp(&pid, "msgfmt", nullptr, nullptr, argv, environ) != 0 ||
      waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return {};
  return ReadAll(mo);
}

TEST(MessageCatalogTest, ReadsWhatMsgfmtWritesInEitherByteOrder) {
  for (const char* order : {"little", "big"}) {
    SCOPED_TRACE(order);
    TempFolder folder;
    const std::string bytes = Compiled(folder, order);
    ASSERT_FALSE(bytes.empty()) << "msgfmt (Debian's gettext) is needed";
    const std::optional<MessageCatalog> catalog = MessageCatalog::Parse(bytes);
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog->Translate("PLAY"), "SPIELEN");
    EXPECT_EQ(catalog->Translate("Tap!"), "Los!");
    EXPECT_EQ(catalog->Translate("Credits"), "Credits") << "untranslated keeps the original";
    EXPECT_EQ(catalog->Translate("Unknown"), "Unknown");
    // A compiled catalogue stores a context and its word as one key, joined by byte 4. The lookup
    // succeeds only if NC_ builds that same key, and plain PLAY must still find its own word.
    EXPECT_EQ(catalog->Translate(NC_("pause card", "PLAY").c_str()), "WEITER");
    // Of the five source entries the header and Credits drop out, which leaves PLAY, PLAY in its
    // context, and Tap!.
    EXPECT_EQ(catalog->size(), 3u) << "the header and empty translations are left out";
  }
}

TEST(MessageCatalogTest, RefusesDamagedFiles) {
  TempFolder folder;
  const std::string good = Compiled(folder, "little");
  ASSERT_FALSE(good.empty());
  std::string bad_magic = good;
  bad_magic[0] = 'x';
  std::string huge_count = good;
  // Bytes 8 to 11 hold the number of strings. As 0x7f7f7f7f it claims 2,139,062,143 entries of
  // eight bytes in each table, a product that no longer fits in 32 bits, so a bounds check must
  // not wrap.
  huge_count[8] = huge_count[9] = huge_count[10] = huge_count[11] = '\x7f';
  std::string wild_offset = good;
  // Bytes 12 to 15 hold the offset of the table of original strings. Setting the low three of this
  // little-endian number gives at least 8,355,711, far past the end of this small file.
  wild_offset[12] = wild_offset[13] = wild_offset[14] = '\x7f';
  for (const auto& [name, bytes] :
       std::map<std::string, std::string>{{"empty", ""},
                                          {"truncated", good.substr(0, good.size() / 2)},
                                          {"bad magic", bad_magic},
                                          {"huge count", huge_count},
                                          {"offset outside", wild_offset}}) {
    // Declared inside the loop so that a message left by one case can't satisfy the check of the
    // next.
    std::string error;
    EXPECT_FALSE(MessageCatalog::Parse(bytes, &error)) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
}

// A form that starts with NUL is empty: it stands for nothing, and nothing maps to it.
TEST(MessageCatalogTest, AnEntryWhoseFirstFormIsEmptyIsLeftOut) {
  TempFolder folder;
  std::string bytes = Compiled(folder, "little");
  ASSERT_NE(bytes.find("PLAY"), std::string::npos);
  // Keys are stored sorted, originals before translations, so the first match is the plain PLAY
  // key and not the one with a context. Its length and offset stay as they were; just its first
  // byte turns to NUL. That entry goes, and the size falls from 3 to 2.
  bytes[bytes.find("PLAY")] = '\0';
  const std::optional<MessageCatalog> catalog = MessageCatalog::Parse(bytes);
  ASSERT_TRUE(catalog);
  EXPECT_EQ(catalog->size(), 2u);
  EXPECT_FALSE(catalog->Has(""));
  // The header is stored under the empty key, so a plain lookup of "" would hand back the header
  // text.
  EXPECT_EQ(catalog->Translate(""), "");
  EXPECT_EQ(catalog->Translate("Tap!"), "Los!");
}

TEST(MessageCatalogTest, AnOversizedFileIsRefusedUnread) {
  TempFolder folder;
  const fs::path file = folder.path() / "huge.mo";
  std::ofstream(file).close();
  // One byte over the limit tests the boundary itself. The word "larger" in the error then shows
  // that the size was the reason, not the zeros in the file.
  fs::resize_file(file, MessageCatalog::kMaxFileBytes + 1);  // sparse: costs no disk
  std::string error;
  EXPECT_FALSE(MessageCatalog::Load(file, &error));
  EXPECT_NE(error.find("larger"), std::string::npos) << error;
  EXPECT_FALSE(MessageCatalog::Load(folder.path() / "missing.mo", &error));
}

// A locale folder with a good German catalogue and a damaged French one: French is left out
// with a warning, and the translator switches only to languages it has. A word with a context
// gets its own translation, and shows without its context where it has none.
TEST(TranslatorTest, LoadsTheGoodCataloguesOfAFolderAndSwitchesOnlyToThose) {
  TempFolder folder;
  const std::string good = Compiled(folder, "little");
  ASSERT_FALSE(good.empty());
  for (const auto& [code, bytes] :
       std::map<std::string, std::string>{{"de", good}, {"fr", "not a catalogue"}, {"nl", ""}}) {
    const fs::path messages = folder.path() / "locale" / code / "LC_MESSAGES";
    fs::create_directories(messages);
    // Dutch gets its folder but no file. That is not damage, so the single warning expected below
    // belongs to French alone.
    if (code != "nl")
      std::ofstream(messages / "quibzy.mo", std::ios::binary) << bytes;
  }
  Log log;
  log.SetEcho(false);
  log.SetCapture(true);
  Translator translator;
  EXPECT_EQ(translator.LoadFolder(folder.path() / "locale", log), 1);
  EXPECT_EQ(log.CountAtLeast(LogLevel::kWarning), 1u);
  // English is listed although no file was loaded for it, because it is the language of the
  // sources and needs no catalogue.
  EXPECT_EQ(translator.languages(), (std::vector<std::string>{"en", "de"}));
  constexpr auto kResume = NC_("pause card", "PLAY");
  constexpr auto kUntranslated = NC_("pause card", "Credits");
  EXPECT_EQ(translator.Translate("PLAY"), "PLAY") << "the sources' language at first";
  EXPECT_EQ(translator.Translate(kResume.c_str()), "PLAY") << "shown without its context";
  EXPECT_EQ(Translate(kResume.c_str()), "PLAY") << "also without an engine";
  EXPECT_TRUE(translator.Use("de"));
  EXPECT_EQ(translator.Translate("PLAY"), "SPIELEN");
  EXPECT_EQ(translator.Translate(kResume.c_str()), "WEITER") << "the word of its own place";
  // German is in use but has no word for Credits, so the key falls back to its text with the
  // context cut off.
  EXPECT_EQ(translator.Translate(kUntranslated.c_str()), "Credits");
  EXPECT_FALSE(translator.Use("fr"));
  EXPECT_EQ(translator.language(), "de") << "a refused switch changes nothing";
  EXPECT_TRUE(translator.Use("en"));
  EXPECT_EQ(translator.Translate("PLAY"), "PLAY");
  EXPECT_EQ(translator.LoadFolder(folder.path() / "missing", log), 0);
}

// Marks and values are paired from the left until either runs out: with two marks and one value
// the second %s stays as text, and a value with no mark is dropped.
TEST(TranslatorTest, FillPutsTheValuesInOrderAndLeavesExtraMarksOrValuesAlone) {
  EXPECT_EQ(Fill("SCORE %s", {"120"}), "SCORE 120");
  EXPECT_EQ(Fill("%s in %s!", {"7", "KIDS"}), "7 in KIDS!");
  EXPECT_EQ(Fill("%s and %s", {"one"}), "one and %s");
  EXPECT_EQ(Fill("no mark", {"unused"}), "no mark");
  EXPECT_EQ(Fill("100%s", {"%s"}), "100%s") << "a value is never read as a format";
}

struct LanguageCase {
  const char* name;
  // The transparent comparator lets the lookup search by string_view without building a string.
  std::map<std::string, std::string, std::less<>> env;
  std::optional<std::string> expected;
};

class LanguageFromEnvironmentTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageFromEnvironmentTest, ReadsItAsGettextDoes) {
  const LanguageCase& c = GetParam();
  const std::vector<std::string> available = {"en", "de", "fr", "pt_BR", "ru", "uk"};
  // Returns nullopt for an unset variable but an empty string for one set to nothing, so the case
  // with an empty LC_ALL reaches the code as such.
  const EnvLookup env = [&](std::string_view name) -> std::optional<std::string> {
    const auto it = c.env.find(name);
    return it == c.env.end() ? std::nullopt : std::optional<std::string>(it->second);
  };
  EXPECT_EQ(LanguageFromEnvironment(env, available), c.expected);
}

// The first non-empty of LC_ALL, LC_MESSAGES and LANG sets the locale. LANGUAGE is a list that
// goes before it, but counts only when that locale is set and isn't C: "xx:uk:fr" skips the
// unknown xx and gives uk. Names are matched from exact to loose: de_AT.UTF-8@euro loses its
// suffixes and then its country to become de, while pt_PT settles for pt_BR, the same language
// from another country.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageFromEnvironmentTest,
    ::testing::Values(
        LanguageCase{"Lang", {{"LANG", "de_DE.UTF-8"}}, "de"},
        LanguageCase{"LcAllWins", {{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "fr_FR.UTF-8"}}, "fr"},
        LanguageCase{"LcMessagesOverLang", {{"LANG", "de_DE"}, {"LC_MESSAGES", "ru_RU"}}, "ru"},
        LanguageCase{"LanguageListFirst", {{"LANG", "de_DE"}, {"LANGUAGE", "xx:uk:fr"}}, "uk"},
        LanguageCase{"LanguageIgnoredUnderC", {{"LANG", "C"}, {"LANGUAGE", "de"}}, std::nullopt},
        LanguageCase{"LanguageIgnoredWithNoLocale", {{"LANGUAGE", "de"}}, std::nullopt},
        LanguageCase{"CUtf8", {{"LANG", "C.UTF-8"}}, std::nullopt},
        LanguageCase{"Posix", {{"LC_ALL", "POSIX"}, {"LANG", "de_DE"}}, std::nullopt},
        LanguageCase{"ModifierAndCountry", {{"LANG", "de_AT.UTF-8@euro"}}, "de"},
        LanguageCase{"ExactCountry", {{"LANG", "pt_BR.UTF-8"}}, "pt_BR"},
        LanguageCase{"SameLanguageOtherCountry", {{"LANG", "pt_PT.UTF-8"}}, "pt_BR"},
        LanguageCase{"NotAvailable", {{"LANG", "ja_JP.UTF-8"}}, std::nullopt},
        LanguageCase{"EmptyLcAllFallsThrough", {{"LC_ALL", ""}, {"LANG", "fr_CA"}}, "fr"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace engine
