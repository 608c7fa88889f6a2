// The player's name where it enters: one line, no control characters, at most 32 characters.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/sdk/games/local_player.h"
#include "platform/sdk/games/player_name.h"

namespace {

using games::SanitizePlayerName;

// Feeds names through the cleaning functions and through LocalPlayer and compares the results with
// tables of expected text. Input characters are written as UTF-8 bytes and repeated around the
// limit of 32, which counts characters and not bytes. The three functions differ at the edges:
// SanitizePlayerName falls back to Player when nothing is left, CleanPlayerName gives back an
// empty name, and CleanTypedPlayerName keeps one space at the end.
std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i)
    out += text;
  return out;
}

TEST(PlayerNameTest, OneLineOfAtMost32CharactersWithoutControls) {
  struct Case {
    const char* name;
    std::string in, out;
  };
  // The invalid bytes cover a lone lead byte before "(", an encoded surrogate, an overlong form
  // and a sequence cut short; the "(" itself must survive. Some literals are split because a hex
  // escape would swallow a following b, c or e as another digit.
  const Case cases[] = {
      {"plain", "ana", "ana"},
      {"a hundred thousand characters", std::string(100000, 'x'), std::string(32, 'x')},
      {"two-byte characters are never cut", Repeat("\xc3\xa9", 40), Repeat("\xc3\xa9", 32)},
      {"four-byte characters are never cut", Repeat("\xf0\x9f\x90\x9c", 33),
       Repeat("\xf0\x9f\x90\x9c", 32)},
      {"line breaks and tabs become one space", "ana\n\r\tben", "ana ben"},
      {"unicode line separators too",
       "ana\xe2\x80\xa8"
       "ben\xc2\x85",
       "ana ben"},
      {"spaces are trimmed and runs of them kept to one", "  ana   ben  ", "ana ben"},
      {"terminal escapes lose their escape", "\x1b[31mred\x07", "[31mred"},
      {"direction overrides are dropped",
       "\xe2\x80\xae"
       "evil\xe2\x81\xa6",
       "evil"},
      {"bytes that are not UTF-8 are dropped",
       "\xff\xfe"
       "ab\xc3(\xed\xa0\x80\xc0\xaf"
       "c\xe2\x82",
       "ab(c"},
      {"a space never ends a cut name", std::string(31, 'x') + " yz", std::string(31, 'x')},
      {"nothing left", "\n\x01 \t", "Player"},
      {"empty", "", "Player"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SanitizePlayerName(c.in), c.out);
  }
}

// The same rule for a name a player may go without, and for one still being typed.
TEST(PlayerNameTest, WithoutANameAndWhileTyping) {
  struct Case {
    const char* name;
    std::string in, clean, typed;
  };
  // The space typed at the end takes a place: 31 letters and a space make 32 and stay, while after
  // 32 letters the space is dropped.
  const Case cases[] = {
      {"nothing left is no name", " \x01\n", "", ""},
      {"a space at the end stays while typing", "ana  ", "ana", "ana "},
      {"but not at the start", "  ana", "ana", "ana"},
      {"the end space counts towards the length", std::string(31, 'x') + " ", std::string(31, 'x'),
       std::string(31, 'x') + " "},
      {"and is no room for more", std::string(32, 'x') + " ", std::string(32, 'x'),
       std::string(32, 'x')},
      {"multi-byte characters at the cut", Repeat("\xc3\xa9", 31) + "\xf0\x9f\x90\x9c\xc3\xa9",
       Repeat("\xc3\xa9", 31) + "\xf0\x9f\x90\x9c", Repeat("\xc3\xa9", 31) + "\xf0\x9f\x90\x9c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(games::CleanPlayerName(c.in), c.clean);
    EXPECT_EQ(games::CleanTypedPlayerName(c.in), c.typed);
  }
}

TEST(PlayerNameTest, TheLoginNameIsCleanedWhereItEnters) {
  const char* old = std::getenv("USER");
  // Copied before setenv, which may invalidate the pointer from getenv. Later, old is just
  // compared with null, to tell an unset variable from an empty one.
  const std::string saved = old != nullptr ? old : "";
  ::setenv("USER", (std::string(100000, 'n') + "\nrest").c_str(), 1);
  const games::LocalPlayer from_login("", false);
  EXPECT_EQ(from_login.userName(), std::string(32, 'n'));
  const games::LocalPlayer given("ana\nben", false);
  EXPECT_EQ(given.userName(), "ana ben");
  if (old != nullptr)
    ::setenv("USER", saved.c_str(), 1);
  else
    ::unsetenv("USER");
}

}  // namespace
