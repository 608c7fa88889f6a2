// Sharing on the desktop: clipboard, a copy of the picture among the player's pictures, a
// toast, and the "share" event.
#include "platform/sdk/share/share_sheet.h"

#include <chrono>
#include <ctime>
#include <system_error>
#include <utility>

#include "platform/engine/atomic_file.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/sdk/share/share_toast.h"

namespace share {
namespace {

std::unique_ptr<ShareSheet>& Installed() {
  static std::unique_ptr<ShareSheet> sheet;
  return sheet;
}

// Local time as 20240131-154502: sortable, and safe in every file system.
std::string LocalStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm parts{};
  localtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
  return text;
}

void Note(std::string_view line, bool warning = false) {
  if (!engine::Engine::HasCurrent())
    return;
  const std::string text = "share: " + std::string(line);
  if (warning)
    engine::Engine::Current().log().Warning(text);
  else
    engine::Engine::Current().log().Info(text);
}

}  // namespace

std::optional<std::filesystem::path> PicturesFolder(const engine::EnvLookup& env) {
  if (std::optional<std::string> xdg = env("XDG_PICTURES_DIR")) {
    const std::filesystem::path path(*xdg);
    if (path.is_absolute())
      return path;
  }
  if (std::optional<std::string> home = env("HOME")) {
    const std::filesystem::path path(*home);
    if (path.is_absolute())
      return path / "Pictures";
  }
  return std::nullopt;
}

ShareSheet::ShareSheet() = default;

ShareSheet::ShareSheet(std::filesystem::path picturesFolder, std::unique_ptr<Clipboard> clipboard,
                       StampSource stamp)
    : folder_(std::move(picturesFolder) / "Quibzy"),
      clipboard_(std::move(clipboard)),
      stamp_(stamp ? std::move(stamp) : StampSource(LocalStamp)) {}

ShareSheet::~ShareSheet() = default;

ShareSheet& ShareSheet::Current() {
  std::unique_ptr<ShareSheet>& sheet = Installed();
  if (!sheet)
    sheet = std::make_unique<ShareSheet>();
  return *sheet;
}

void ShareSheet::Install(std::unique_ptr<ShareSheet> sheet) {
  Installed() = std::move(sheet);
}

ShareOutcome ShareSheet::Share(std::string_view subject, std::string_view text,
                               const std::optional<std::filesystem::path>& picture) {
  ShareOutcome outcome;
  if (engine::Engine::HasCurrent()) {
    engine::EventLog& events = engine::Engine::Current().events();
    if (events.active()) {
      events.Emit("share", {{"text", std::string(text)},
                            {"file", picture ? picture->string() : std::string()}});
    }
  }
  if (headless())
    return outcome;

  // The subject heads the copied text, as a message's subject would.
  std::string copied(subject);
  if (!copied.empty() && !text.empty())
    copied += "\n";
  copied += text;
  outcome.textCopied = clipboard_->SetText(copied);
  if (!outcome.textCopied)
    Note("the clipboard refused the text", true);
  if (picture)
    outcome.savedPicture = CopyPicture(*picture);

  std::string message;
  if (outcome.textCopied)
    message = "Copied! Paste it to your friends.";
  if (outcome.savedPicture)
    message += std::string(message.empty() ? "" : " ") + "Picture saved in Pictures/Quibzy.";
  if (!message.empty())
    ShowToast(message);
  return outcome;
}

std::optional<std::filesystem::path> ShareSheet::CopyPicture(const std::filesystem::path& picture) {
  std::string error;
  const std::optional<std::string> bytes = engine::ReadWholeFile(picture, &error);
  if (!bytes) {
    Note("cannot read the picture " + picture.string() + ": " + error, true);
    return std::nullopt;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) {
    Note("cannot make " + folder_.string() + ": " + ec.message(), true);
    return std::nullopt;
  }
  // Two shares within one second must not overwrite each other.
  const std::string base = "quibzy-" + stamp_();
  const std::string extension = picture.extension().string();
  std::filesystem::path target = folder_ / (base + extension);
  for (int n = 2; std::filesystem::exists(target, ec); ++n)
    target = folder_ / (base + "-" + std::to_string(n) + extension);
  if (std::optional<std::string> failed = engine::WriteFileAtomically(target, *bytes)) {
    Note("cannot write " + target.string() + ": " + *failed, true);
    return std::nullopt;
  }
  Note("picture saved to " + target.string());
  return target;
}

void ShareSheet::ShowToast(const std::string& message) {
  if (engine::GameObject* old = toast_.get())
    engine::Engine::Current().scene().Destroy(*old);
  toast_ = ShareToast::Show(message, kToastSeconds, kToastFadeSeconds);
}

ShareOutcome Share(std::string_view subject, std::string_view text,
                   const std::optional<std::filesystem::path>& picture) {
  return ShareSheet::Current().Share(subject, text, picture);
}

}  // namespace share
