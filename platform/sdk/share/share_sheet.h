// The share sheet of the desktop: the text goes to the clipboard, a picture is copied into the
// player's pictures folder, and a short toast tells the player so and where the picture went.
// Every share is also an engine event "share" {text, file}; headless runs get the event only.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/core/object_ref.h"
#include "platform/engine/io/player_folders.h"
#include "platform/sdk/share/clipboard.h"

namespace engine {
class GameObject;
}

namespace share {

// The pictures folder the desktop names (`desktop`, from the user directories) when it is
// absolute, else $HOME/Pictures with a line in *note saying so; none, with the reason in *note,
// when neither is usable.
std::optional<std::filesystem::path> PicturesFolder(
    const std::optional<std::filesystem::path>& desktop, const engine::EnvLookup& env,
    std::string* note);

struct ShareOutcome {
  bool textCopied = false;
  // Where the picture was copied, when one was given and the copy worked.
  std::optional<std::filesystem::path> savedPicture;
};

class ShareSheet {
 public:
  // Names the copy of a picture, without extension; the local time by default.
  using StampSource = std::function<std::string()>;

  static constexpr float kToastSeconds = 2.0f;
  static constexpr float kToastFadeSeconds = 0.4f;

  // A sheet that only reports the event: no clipboard, no files, no toast.
  ShareSheet();
  // Text goes to `clipboard` (not null); pictures go to `picturesFolder`/Quibzy/, or nowhere
  // (with a warning at each share) when there is no pictures folder.
  ShareSheet(std::optional<std::filesystem::path> picturesFolder,
             std::unique_ptr<Clipboard> clipboard, StampSource stamp = {});
  ShareSheet(const ShareSheet&) = delete;
  ShareSheet& operator=(const ShareSheet&) = delete;
  ~ShareSheet();

  // The sheet Share() uses; an event-only one until the program installs its own. Both report
  // the sheet (and its clipboard) as services when they take effect.
  static ShareSheet& Current();
  static void Install(std::unique_ptr<ShareSheet> sheet);

  // Which sheet this is, for the start-up report.
  std::string description() const;

  ShareOutcome Share(std::string_view subject, std::string_view text,
                     const std::optional<std::filesystem::path>& picture = std::nullopt);

  bool headless() const { return !clipboard_; }
  Clipboard* clipboard() const { return clipboard_.get(); }
  // Where pictures go (the pictures folder's Quibzy/); none for headless sheets.
  const std::optional<std::filesystem::path>& saveFolder() const { return folder_; }
  // The toast now on screen, or none.
  engine::Ref<engine::GameObject> toast() const { return toast_; }

 private:
  std::optional<std::filesystem::path> CopyPicture(const std::filesystem::path& picture);
  void ShowToast(const std::string& message);
  void Report() const;

  std::optional<std::filesystem::path> folder_;
  std::unique_ptr<Clipboard> clipboard_;
  StampSource stamp_;
  engine::Ref<engine::GameObject> toast_;
};

// Shares through the current sheet.
ShareOutcome Share(std::string_view subject, std::string_view text,
                   const std::optional<std::filesystem::path>& picture = std::nullopt);

}  // namespace share
