// Command-line parsing: every value is checked before anything runs.
#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "platform/engine/core/number_text.h"

namespace app {

namespace {

// Turns the argument list into Options, or into the first error met. ParseCommandLine walks the
// list once, splits off an inline "=value", and lets each option fetch its value through one
// lambda and check it with the small parsers here. Those return none for text they can't read in
// full or that is out of range, and the caller turns that into a message naming the option.
// HelpText states the same ranges and defaults in prose.
std::optional<double> ParseNumber(const std::string& text) {
  const std::optional<double> value = engine::ParseDecimal(text);
  if (!value || !std::isfinite(*value))
    return std::nullopt;
  return value;
}

// Zero is refused as well as negative numbers.
std::optional<double> ParsePositive(const std::string& text) {
  const auto value = ParseNumber(text);
  return value && *value > 0.0 ? value : std::nullopt;
}

// One step of at least 0.1 ms: a shorter one would need billions of frames to reach any
// --quit-after, and an endless run is never what is asked for.
constexpr double kShortestStep = 1e-4;

// Accepts digits only: from_chars takes no sign or leading space for an unsigned type, "7x" fails
// because ptr stops before end, and 18446744073709551616 (2 to the 64th) fails as out of range.
std::optional<std::uint64_t> ParseUnsigned(const std::string& text) {
  std::uint64_t value = 0;
  const auto* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty())
    return std::nullopt;
  return value;
}

// Splits at the first lower-case x. "1080x1920x2" leaves "1920x2" for the height, which
// ParseUnsigned refuses, as it does the empty half of "1080x".
std::optional<Size> ParseSize(const std::string& text, int min_w, int min_h) {
  const auto x = text.find('x');
  if (x == std::string::npos)
    return std::nullopt;
  const auto w = ParseUnsigned(text.substr(0, x));
  const auto h = ParseUnsigned(text.substr(x + 1));
  // Compared as 64-bit values, before the casts below, so a huge number can't wrap into a
  // plausible int. Both limits are inclusive.
  if (!w || !h || *w < static_cast<std::uint64_t>(min_w) ||
      *h < static_cast<std::uint64_t>(min_h) || *w > 16384 || *h > 16384) {
    return std::nullopt;
  }
  return Size{static_cast<int>(*w), static_cast<int>(*h)};
}

}  // namespace

std::variant<Options, CommandLineError> ParseCommandLine(const std::vector<std::string>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> inline_value;
    // Only the first equals sign splits, so --script=a=b.txt keeps "a=b.txt" as its value. The
    // split changes the copy, while args[i] stays whole for the unknown-argument message.
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
      inline_value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    }
    // Call it at most once per option, since without an inline value it moves i on to the next
    // argument. That argument is taken even if it starts with dashes: "--seed --headless" fails on
    // "--headless" as a number. An inline value may be empty ("--script="), which is why the file
    // and folder options test for that too.
    const auto value = [&]() -> std::optional<std::string> {
      if (inline_value)
        return inline_value;
      if (i + 1 < args.size())
        return args[++i];
      return std::nullopt;
    };
    // By now arg has lost any inline value, so the message starts with the bare option, as in
    // "--seed: needs a whole number".
    const auto bad = [&](const std::string& what) {
      return CommandLineError{arg + ": " + what + " (see quibzy --help)"};
    };
    // The help and version options only set a flag and parsing goes on, so a bad argument after
    // --help still gives an error.
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--fullscreen") {
      options.fullscreen = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--seed") {
      const auto v = value();
      const auto n = v ? ParseUnsigned(*v) : std::nullopt;
      if (!n)
        return bad("needs a whole number, for example --seed 7");
      options.seed = *n;
    } else if (arg == "--player") {
      const auto v = value();
      const auto n = v ? ParseUnsigned(*v) : std::nullopt;
      // Zero is refused because Options uses it for "who played last"; the upper limit keeps the
      // cast to int in range.
      if (!n || *n < 1 || *n > 1000000)
        return bad("needs a player number, for example --player 2");
      options.player = static_cast<int>(*n);
    } else if (arg == "--fixed-dt") {
      const auto v = value();
      const auto s = v ? ParseNumber(*v) : std::nullopt;
      // ParseNumber has already dropped NaN, which would pass both comparisons here because each
      // is false for it. Exactly 0.0001 and exactly 1 are accepted.
      if (!s || *s < kShortestStep || *s > 1.0)
        return bad("needs seconds from 0.0001 to 1, for example --fixed-dt 0.0166667");
      options.fixedDt = *s;
    } else if (arg == "--data-dir") {
      const auto v = value();
      if (!v || v->empty())
        return bad("needs a folder");
      options.dataDir = *v;
    } else if (arg == "--screen") {
      const auto v = value();
      const auto size = v ? ParseSize(*v, 90, 160) : std::nullopt;
      if (!size)
        return bad("needs WIDTHxHEIGHT of at least 90x160, for example 1080x1920");
      options.screen = *size;
    } else if (arg == "--window") {
      const auto v = value();
      const auto size = v ? ParseSize(*v, 270, 480) : std::nullopt;
      if (!size)
        return bad("needs WIDTHxHEIGHT of at least 270x480, for example 540x960");
      options.window = *size;
    } else if (arg == "--quit-after") {
      const auto v = value();
      const auto s = v ? ParsePositive(*v) : std::nullopt;
      if (!s)
        return bad("needs a number of seconds, for example --quit-after 75");
      options.quitAfter = *s;
    } else if (arg == "--script" || arg == "--record" || arg == "--events") {
      // The three file options share one check; the conditional below yields a reference to the
      // chosen field, so the assignment lands in options itself.
      const auto v = value();
      if (!v || v->empty())
        return bad("needs a file name");
      (arg == "--script"   ? options.script
       : arg == "--record" ? options.record
                           : options.events) = *v;
    } else if (arg == "--autoplay") {
      // The skill is only ever given inline (--autoplay=0.5), so a following argument stays one.
      float skill = 0.7f;
      // Reads inline_value directly instead of calling value(), so "--autoplay 0.5" turns autoplay
      // on at 0.7 and then reports "0.5" as unknown.
      if (inline_value) {
        const auto s = ParseNumber(*inline_value);
        if (!s || *s < 0.0 || *s > 1.0)
          return bad("SKILL must be from 0 to 1");
        skill = static_cast<float>(*s);
      }
      options.autoplay = skill;
    } else if (arg == "--panel") {
      const auto v = value();
      if (!v || v->empty())
        return bad("needs a panel name, for example TimeModePanel");
      options.panel = *v;
    } else if (arg == "--contact-sheet") {
      const auto v = value();
      if (!v || v->empty())
        return bad("needs a PNG file name");
      options.contactSheet = *v;
    } else if (arg == "--export-art") {
      const auto v = value();
      if (!v || v->empty())
        return bad("needs a folder name");
      options.exportArt = *v;
    } else {
      // No branch has called value() here, so args[i] is still the argument being looked at,
      // quoted with its "=value" part.
      return CommandLineError{"unknown argument '" + args[i] + "' (see quibzy --help)"};
    }
  }
  // An option given twice keeps its last value, as each one simply overwrites its field.
  return options;
}

// A raw string, so the backslash forms listed under --script print as written. The limits and
// defaults are typed in by hand: a change to a check in ParseCommandLine or a default in Options
// needs the same change here.
std::string HelpText() {
  return R"(Usage: quibzy [--headless] [--seed N] [--fixed-dt SECONDS] [--data-dir DIR] [--screen WxH] [--window WxH]
       [--fullscreen] [--script FILE] [--record FILE] [--events FILE] [--autoplay[=SKILL]]
       [--quit-after SECONDS] [--panel NAME] [--player N] [--contact-sheet FILE]
       [--export-art DIR] [--help] [--version]

Quibzy: tap the ants before they reach the bottom of the screen.

  --headless           no window and no sound device; runs on fixed steps as fast as it can
  --seed N             seed of the random generator (default: taken from the clock)
  --fixed-dt SECONDS   length of one step, 0.0001 to 1 (default 1/60 s headless, the real
                       frame time otherwise)
  --data-dir DIR       folder for best scores and settings (default: the XDG data folder)
  --screen WxH         the game's logical screen in pixels (default 1080x1920)
  --window WxH         the window's size (default: as it was left, else 540x960 or as much of
                       that as the display has room for)
  --fullscreen         open full screen (F11 or Alt+Enter toggles it; remembered for next time)
  --script FILE        play the input events of FILE: one "TIME VERB ARGS" a line, TIME in
                       game seconds; verbs: press X Y [POINTER], release X Y [POINTER], tap X Y,
                       click NAME, key KEY, screenshot FILE, answer-gate (types the open
                       grown-up gate's answer), type TEXT (types into the open name box: the
                       rest of the line, \n Enter, \b Backspace, \s a space, \\ a backslash,
                       \xHH a byte), quit; '#' comments; KEY is back (Escape), tab, shift+tab,
                       up, down, left, right, enter, space, a, s, d or f11
  --record FILE        write every input event, in the script form, for replaying with --script
  --events FILE        write what happens (panels, ants, taps, scores, sounds...) as JSON Lines
  --autoplay[=SKILL]   let the computer play, like a child would; SKILL from 0 to 1 (default 0.7)
  --quit-after SECONDS quit after that much game time
  --panel NAME         start on that panel (TimeModePanel, HomePanel, ...) instead of the home one
  --player N           play as player N of this computer (1 is the first; default: who played
                       last); an unknown number keeps who played last
  --contact-sheet FILE draw every sprite with its name into FILE (a PNG) and exit
  --export-art DIR     write every sprite as a PNG, rasterised at the --screen's scale, with
                       an index (sprites.json) into DIR and exit
  --help               this text
  --version            the program's name and version

The game speaks the language the environment asks for (LANGUAGE, LC_ALL, LC_MESSAGES, LANG)
until one is chosen on the settings screen; QUIBZY_LOCALE names another folder of catalogues.
)";
}

// The literals are joined at compile time, so QUIBZY_VERSION must expand to a string literal.
std::string VersionText() {
  return "quibzy " QUIBZY_VERSION "\n";
}

}  // namespace app
