// Sharing on the desktop: clipboard, a copy of the picture among the player's pictures, a
// toast, and the "share" event.
#include "platform/sdk/share/share_sheet.h"

#include <chrono>
#include <ctime>
#include <system_error>
#include <utility>

#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/service_report.h"
#include "platform/engine/io/atomic_file.h"
#include "platform/engine/locale/translator.h"
#include "platform/sdk/share/share_toast.h"

namespace share {
namespace {

// Shares a text and an optional picture through one process-wide sheet, held here and replaced by
// Install or created on first use by Current. Share emits the event first and stops there if the
// sheet has no clipboard. Otherwise it copies the text, lets CopyPicture store the picture, and
// builds the toast from whichever of the two worked. Failures go to the log through Note and show
// as empty fields in the outcome; one step failing does not stop the other.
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
  // The stamp has 8 + 1 + 6 = 15 characters, so the buffer holds it with its terminator.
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

// With a relative `desktop` and HOME=/home/player the result is /home/player/Pictures. An empty or
// relative HOME gives none. `note` may be null and is left untouched when `desktop` is used.
// Whether the folder exists is not checked here; CopyPicture creates it when needed.
std::optional<std::filesystem::path> PicturesFolder(
    const std::optional<std::filesystem::path>& desktop, const engine::EnvLookup& env,
    std::string* note) {
  if (desktop && desktop->is_absolute())
    return *desktop;
  const std::string why =
      desktop ? "the desktop's pictures folder '" + desktop->string() + "' is not absolute"
              : "the desktop names no pictures folder";
  if (std::optional<std::string> home = env("HOME")) {
    const std::filesystem::path path(*home);
    if (path.is_absolute()) {
      if (note != nullptr)
        *note = why + "; pictures go to " + (path / "Pictures").string();
      return path / "Pictures";
    }
  }
  if (note != nullptr)
    *note = why + " and HOME is not an absolute folder; pictures are not saved";
  return std::nullopt;
}

// A null clipboard_ is what headless() tests. stamp_ stays empty too, which works because Share
// returns before CopyPicture would call it.
ShareSheet::ShareSheet() = default;

ShareSheet::ShareSheet(std::optional<std::filesystem::path> picturesFolder,
                       std::unique_ptr<Clipboard> clipboard, StampSource stamp)
    : clipboard_(std::move(clipboard)), stamp_(stamp ? std::move(stamp) : StampSource(LocalStamp)) {
  if (picturesFolder)
    folder_ = *picturesFolder / "Quibzy";
}

ShareSheet::~ShareSheet() = default;

ShareSheet& ShareSheet::Current() {
  std::unique_ptr<ShareSheet>& sheet = Installed();
  if (!sheet) {
    sheet = std::make_unique<ShareSheet>();
    sheet->Report();
  }
  return *sheet;
}

// The previous sheet is destroyed here, so references obtained from Current() end with this call.
// Installing null leaves the place empty, and the next Current() creates an event-only sheet.
void ShareSheet::Install(std::unique_ptr<ShareSheet> sheet) {
  Installed() = std::move(sheet);
  if (Installed())
    Installed()->Report();
}

std::string ShareSheet::description() const {
  if (headless())
    return "event only, as in a headless run (no clipboard, no pictures, no toast)";
  return "desktop, pictures to " + (folder_ ? folder_->string() : std::string("nowhere"));
}

void ShareSheet::Report() const {
  engine::ReportService("share sheet", description());
  engine::ReportService("clipboard", clipboard_ ? clipboard_->description() : "none");
}

ShareOutcome ShareSheet::Share(std::string_view subject, std::string_view text,
                               const std::optional<std::filesystem::path>& picture) {
  ShareOutcome outcome;
  if (engine::Engine::HasCurrent()) {
    engine::EventLog& events = engine::Engine::Current().events();
    if (events.active()) {
      // The event carries the path of the original picture, not of the copy, which does not exist
      // yet.
      events.Emit("share", {{"text", std::string(text)},
                            {"file", picture ? picture->string() : std::string()}});
    }
  }
  if (headless())
    return outcome;

  // The subject heads the copied text, as a message's subject would.
  std::string copied(subject);
  // The line break goes in only between two non-empty parts, so a text without a subject does not
  // start with a blank line.
  if (!copied.empty() && !text.empty())
    copied += "\n";
  copied += text;
  outcome.textCopied = clipboard_->SetText(copied);
  if (!outcome.textCopied)
    Note("the clipboard refused the text", true);
  if (picture)
    outcome.savedPicture = CopyPicture(*picture);

  // The toast names where the picture went as the player knows it: the pictures folder by its
  // own name (Pictures/Quibzy/..., or Bilder/Quibzy/...), the whole path being in the log.
  std::string message;
  if (outcome.textCopied)
    message = engine::Translate("Copied! Paste it to your friends.");
  // A saved picture implies that folder_ is set, since CopyPicture returns none without it.
  if (outcome.savedPicture) {
    const std::filesystem::path shown =
        folder_->parent_path().filename() / folder_->filename() / outcome.savedPicture->filename();
    message += std::string(message.empty() ? "" : "\n") + engine::Translate("Picture saved in") +
               "\n" + shown.string();
  }
  if (!message.empty())
    ShowToast(message);
  return outcome;
}

std::optional<std::filesystem::path> ShareSheet::CopyPicture(const std::filesystem::path& picture) {
  if (!folder_) {
    Note("no pictures folder: the picture is not saved", true);
    return std::nullopt;
  }
  const std::filesystem::path& folder = *folder_;
  std::string error;
  // Read before the folder is made, so an unreadable picture leaves no new empty folder behind.
  const std::optional<std::string> bytes = engine::ReadWholeFile(picture, &error);
  if (!bytes) {
    Note("cannot read the picture " + picture.string() + ": " + error, true);
    return std::nullopt;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // The error code decides, not the return value, which is also false when the folder already
  // exists.
  if (ec) {
    Note("cannot make " + folder.string() + ": " + ec.message(), true);
    return std::nullopt;
  }
  // Two shares within one second must not overwrite each other.
  const std::string base = "quibzy-" + stamp_();
  const std::string extension = picture.extension().string();
  std::filesystem::path target = folder / (base + extension);
  // Anything at a name, a dangling link included, takes it; a name that cannot be looked at is
  // left to the write to report.
  const auto taken = [&ec](const std::filesystem::path& path) {
    const std::filesystem::file_type type = std::filesystem::symlink_status(path, ec).type();
    return type != std::filesystem::file_type::not_found &&
           type != std::filesystem::file_type::none;
  };
  // Tries base, then base-2, base-3 and so on until a name is free. Counting a failed look-up as
  // taken would keep this loop running for as long as look-ups fail.
  for (int n = 2; taken(target); ++n)
    target = folder / (base + "-" + std::to_string(n) + extension);
  // A value here is the reason for a failure; none means the file was written.
  if (std::optional<std::string> failed = engine::WriteFileAtomically(target, *bytes)) {
    Note("cannot write " + target.string() + ": " + *failed, true);
    return std::nullopt;
  }
  Note("picture saved to " + target.string());
  return target;
}

void ShareSheet::ShowToast(const std::string& message) {
  // Removes a toast still on screen so that two never overlap. There may be none, as a toast
  // destroys itself after 2.0 + 0.4 seconds.
  if (engine::GameObject* old = toast_.get())
    engine::Engine::Current().scene().Destroy(*old);
  toast_ = ShareToast::Show(message, kToastSeconds, kToastFadeSeconds);
}

// With no sheet installed this creates the event-only one, and the outcome says nothing was copied
// or saved.
ShareOutcome Share(std::string_view subject, std::string_view text,
                   const std::optional<std::filesystem::path>& picture) {
  return ShareSheet::Current().Share(subject, text, picture);
}

}  // namespace share
