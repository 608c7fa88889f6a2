// Fitting the window to the displays, and the small text file that remembers it.
#include "app/window_geometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

#include "platform/engine/core/log.h"
#include "platform/engine/io/atomic_file.h"

namespace app {

namespace {

// Works out the window's first size and place with plain arithmetic on rectangles, and keeps them
// between runs as a few lines of text. PlanWindow picks the source (asked size, remembered state
// or default) and hands it to FitNewWindow or RefitWindow, which share the scaling and placing
// helpers. On the file side, LoadWindowState checks the file before ParseWindowState judges its
// text, and SaveWindowState writes what FormatWindowState produces. No state is kept between
// calls: the caller carries the loaded state into the plan.
constexpr int kFileVersion = 1;
constexpr std::uintmax_t kMaxFileBytes = 4096;  // the real file has six short lines
constexpr int kMaxSide = 16384;
constexpr int kMaxOffset = 100000;

// `size` scaled by one factor so that it fits in `room`, not below `minimum` nor above itself.
Size ScaledToFit(Size size, int room_w, int room_h, Size minimum) {
  // Guards the divisions below; an empty or negative size has no shape to keep.
  if (size.width <= 0 || size.height <= 0)
    return minimum;
  double scale = std::min(
      {1.0, static_cast<double>(room_w) / size.width, static_cast<double>(room_h) / size.height});
  // The minimum is applied after the room, so it wins when both cannot hold: on a very small
  // display the window sticks out rather than becoming unusable. It also replaces a negative
  // scale, which a room smaller than the decorations would give.
  scale = std::max({scale, static_cast<double>(minimum.width) / size.width,
                    static_cast<double>(minimum.height) / size.height});
  // Rounding down keeps the result within the room; the outer max restores a pixel that rounding
  // may take from the minimum. A 540x960 window in a room 720 high gets scale 0.75 and becomes
  // 405x720.
  return {std::max(minimum.width, static_cast<int>(std::floor(size.width * scale))),
          std::max(minimum.height, static_cast<int>(std::floor(size.height * scale)))};
}

// The start of a window of `length` inside [low, high): centred, or at `low` when too long.
int Centred(int low, int high, int length) {
  return std::max(low, low + (high - low - length) / 2);
}

// `start` moved just far enough that [start, start + length) lies in [low, high), `low` first.
int Clamped(int start, int low, int high, int length) {
  // The outer max comes last, so a window longer than the area starts at its low edge and
  // overhangs the far one. For start 1000, length 556 and the area [0, 1280), the result is 724.
  return std::max(low, std::min(start, high - length));
}

// The shared area in square pixels, multiplied in 64 bits. Both sides must be positive: for
// rectangles apart in both directions, two negative sides would multiply to a positive area.
long long Overlap(const WindowRect& a, const WindowRect& b) {
  const long long w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const long long h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

bool Inside(const WindowRect& r, const WindowRect& area) {
  return r.x >= area.x && r.y >= area.y && r.x + r.width <= area.x + area.width &&
         r.y + r.height <= area.y + area.height;
}

// Accepts a number only if it uses up the whole text, so "12px" is refused, as are empty text, a
// leading plus sign and a value too big for int. A minus sign is allowed, since places left of or
// above the primary display are negative.
std::optional<int> WholeNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

// Carriage returns count as space, so a file with Windows line ends still parses. The result
// points into the caller's text and must not outlive it.
std::string_view Trimmed(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && space(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && space(s.back()))
    s.remove_suffix(1);
  return s;
}

}  // namespace

WindowRect FitNewWindow(Size wanted, const WindowRect& usable, Size minimum,
                        const Decorations& decorations) {
  const int frame_w = 2 * decorations.side;
  const int frame_h = decorations.top + decorations.bottom;
  const Size size = ScaledToFit(wanted, usable.width - frame_w, usable.height - frame_h, minimum);
  // The frame's size takes part in the centring but not in the returned size: the corner is the
  // frame's, the width and height are the window's own.
  return {Centred(usable.x, usable.x + usable.width, size.width + frame_w),
          Centred(usable.y, usable.y + usable.height, size.height + frame_h), size.width,
          size.height};
}

WindowRect RefitWindow(const WindowRect& remembered, std::span<const WindowRect> usable,
                       Size minimum, const Decorations& decorations) {
  if (usable.empty())
    return remembered;
  const int frame_w = 2 * decorations.side;
  const int frame_h = decorations.top + decorations.bottom;
  const WindowRect framed{remembered.x, remembered.y, remembered.width + frame_w,
                          remembered.height + frame_h};
  for (const WindowRect& area : usable) {
    if (Inside(framed, area))
      return remembered;
  }
  // Starting from the first display and replacing it only for a strictly larger overlap means that
  // ties go to the earlier display.
  const WindowRect* best = &usable.front();
  long long best_overlap = 0;
  for (const WindowRect& area : usable) {
    if (const long long overlap = Overlap(framed, area); overlap > best_overlap) {
      best = &area;
      best_overlap = overlap;
    }
  }
  const WindowRect& area = *best;
  // With no overlap the old place means nothing on these displays, so only the size is kept and
  // the window is centred.
  if (best_overlap == 0)
    return FitNewWindow({remembered.width, remembered.height}, area, minimum, decorations);
  const Size size = ScaledToFit({remembered.width, remembered.height}, area.width - frame_w,
                                area.height - frame_h, minimum);
  // On a 1280x768 area at 0,0 with the default decorations, a 540x700 window at 1000,100 keeps its
  // size, and its 556x748 frame moves to 724,20.
  return {Clamped(remembered.x, area.x, area.x + area.width, size.width + frame_w),
          Clamped(remembered.y, area.y, area.y + area.height, size.height + frame_h), size.width,
          size.height};
}

WindowPlan PlanWindow(const std::optional<Size>& asked, bool fullscreen,
                      const std::optional<WindowState>& remembered,
                      std::span<const WindowRect> usable, Size minimum) {
  constexpr Size kDefault{540, 960};
  const Decorations decorations;
  const auto area = [&](Size size) {
    if (!usable.empty())
      return usable.front();
    // A display that tells nothing of itself: the window as asked, at its corner.
    return WindowRect{0, 0, size.width + 2 * decorations.side,
                      size.height + decorations.top + decorations.bottom};
  };
  // An asked size sets aside the whole remembered state, its full-screen choice included.
  if (asked)
    return {{FitNewWindow(*asked, area(*asked), minimum, decorations), fullscreen}, "as asked"};
  if (remembered) {
    const WindowRect rect = RefitWindow(remembered->rect, usable, minimum, decorations);
    return {{rect, fullscreen || remembered->fullscreen},
            rect == remembered->rect ? "remembered" : "remembered, refitted to the display"};
  }
  return {{FitNewWindow(kDefault, area(kDefault), minimum, decorations), fullscreen},
          "fitted to the display"};
}

std::string FormatWindowState(const WindowState& state) {
  return "# The Quibzy window's size and place, written when the game closes.\n"
         "quibzy-window " +
         std::to_string(kFileVersion) + "\nx " + std::to_string(state.rect.x) + "\ny " +
         std::to_string(state.rect.y) + "\nwidth " + std::to_string(state.rect.width) +
         "\nheight " + std::to_string(state.rect.height) + "\nfullscreen " +
         (state.fullscreen ? "1" : "0") + "\n";
}

std::variant<WindowState, std::string> ParseWindowState(std::string_view text, Size minimum) {
  std::map<std::string, int, std::less<>> values;
  bool header = false;
  int line_number = 0;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = Trimmed(text.substr(0, end));
    // The last line may lack a newline; then end + 1 lies past the text, and removing that much
    // would be undefined.
    text.remove_prefix(std::min(end + 1, text.size()));
    ++line_number;
    if (line.empty() || line.front() == '#')
      continue;
    const std::size_t gap = line.find_first_of(" \t");
    const std::string_view key = line.substr(0, gap);
    const std::optional<int> value =
        gap == std::string_view::npos ? std::nullopt : WholeNumber(Trimmed(line.substr(gap)));
    const std::string where = "line " + std::to_string(line_number);
    if (!header) {
      if (key != "quibzy-window" || !value)
        return "not a Quibzy window file";
      // Checked before any setting is read, so a file in another format is reported by its version
      // and not by the first key unknown here.
      if (*value != kFileVersion)
        return "written by another version (" + std::to_string(*value) + ")";
      header = true;
      continue;
    }
    if (key != "x" && key != "y" && key != "width" && key != "height" && key != "fullscreen")
      return where + ": unknown setting '" + std::string(key.substr(0, 40)) + "'";
    if (!value)
      return where + ": " + std::string(key) + " needs a whole number";
    // emplace leaves an existing key alone and returns false, which reveals the duplicate.
    if (!values.emplace(std::string(key), *value).second)
      return where + ": " + std::string(key) + " is given twice";
  }
  if (!header)
    return "not a Quibzy window file";
  // Once all five keys are known to be present, the values[...] lookups below cannot insert zeros
  // for missing ones.
  for (const char* key : {"x", "y", "width", "height", "fullscreen"}) {
    if (!values.contains(key))
      return std::string("no ") + key;
  }
  WindowState state{{values["x"], values["y"], values["width"], values["height"]},
                    values["fullscreen"] == 1};
  if (state.rect.width < minimum.width || state.rect.height < minimum.height ||
      state.rect.width > kMaxSide || state.rect.height > kMaxSide) {
    return "size " + std::to_string(state.rect.width) + "x" + std::to_string(state.rect.height) +
           " is out of range";
  }
  if (std::abs(state.rect.x) > kMaxOffset || std::abs(state.rect.y) > kMaxOffset)
    return "place is out of range";
  if (values["fullscreen"] != 0 && values["fullscreen"] != 1)
    return "fullscreen must be 0 or 1";
  return state;
}

std::optional<std::filesystem::path> WindowStateFile(
    const std::optional<std::filesystem::path>& data_dir, const engine::EnvLookup& env) {
  constexpr const char* kName = "window.conf";
  if (data_dir && !data_dir->empty())
    return *data_dir / kName;
  // A relative value would make the file's place depend on the working directory, so it counts as
  // unset and the next choice is tried.
  const auto absolute = [&](std::string_view name) -> std::optional<std::filesystem::path> {
    const std::optional<std::string> value = env ? env(name) : std::nullopt;
    if (!value || value->empty() || !std::filesystem::path(*value).is_absolute())
      return std::nullopt;
    return std::filesystem::path(*value);
  };
  if (const auto config = absolute("XDG_CONFIG_HOME"))
    return *config / "quibzy" / kName;
  if (const auto home = absolute("HOME"))
    return *home / ".config" / "quibzy" / kName;
  return std::nullopt;
}

std::optional<WindowState> LoadWindowState(const std::filesystem::path& file, Size minimum,
                                           engine::Log& log) {
  std::error_code error;
  const auto status = std::filesystem::status(file, error);
  // A missing file is the normal first start, so it returns without a warning.
  if (!std::filesystem::exists(status))
    return std::nullopt;
  const auto refuse = [&](const std::string& reason) -> std::optional<WindowState> {
    log.Warning("window: ignoring " + file.string() + " (" + reason + "); the window is fitted");
    return std::nullopt;
  };
  // Tested before opening, since reading a pipe could block the start.
  if (!std::filesystem::is_regular_file(status))
    return refuse("not a regular file");
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error)
    return refuse(error.message());
  if (size > kMaxFileBytes)
    return refuse("larger than 4 KiB");
  std::ifstream in(file, std::ios::binary);
  std::string text;
  // Read no more than the cap even should the file grow meanwhile.
  std::copy_n(std::istreambuf_iterator<char>(in), std::min<std::uintmax_t>(size, kMaxFileBytes),
              std::back_inserter(text));
  if (!in)
    return refuse("cannot be read");
  auto parsed = ParseWindowState(text, minimum);
  if (auto* reason = std::get_if<std::string>(&parsed))
    return refuse(*reason);
  return std::get<WindowState>(parsed);
}

void SaveWindowState(const std::filesystem::path& file, const WindowState& state,
                     engine::Log& log) {
  std::error_code error;
  // The error is not looked at: if the folder could not be made, the write below fails and gives
  // the warning.
  std::filesystem::create_directories(file.parent_path(), error);
  if (auto failure = engine::WriteFileAtomically(file, FormatWindowState(state)))
    log.Warning("window: cannot remember the window in " + file.string() + ": " + *failure);
}

}  // namespace app
