// The application as the game sees it: quitting, opening addresses, its identifier, its
// temporary cache folder, whether the network can be reached and whether its window just went
// away from the player.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class NetworkReachability { kNotReachable, kViaCarrierDataNetwork, kViaLocalAreaNetwork };

// The backend that hands an address to the desktop. Returns the reason on failure.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual std::optional<std::string> Open(const std::string& address) = 0;
};

// Accepts every address the application lets through and remembers it; for headless runs.
class RecordingUrlOpener : public UrlOpener {
 public:
  std::optional<std::string> Open(const std::string& address) override {
    opened_.push_back(address);
    return std::nullopt;
  }
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  std::vector<std::string> opened_;
};

class Application {
 public:
  Application(std::string identifier, std::filesystem::path cache_folder,
              std::unique_ptr<UrlOpener> opener);

  void Quit() { quit_requested_ = true; }
  bool quitRequested() const { return quit_requested_; }

  // The window lost the focus or was minimised or hidden: set by the program for the next frame
  // only, so a running game pauses once, as with its pause button, and nothing resumes alone.
  void SetWindowLeft(bool left) { window_left_ = left; }
  bool windowLeft() const { return window_left_; }

  // Only web and mail addresses are handed on, and only well-formed ones: an address from a
  // settings file must not be able to start anything else. Returns the reason on failure.
  std::optional<std::string> OpenUrl(std::string_view address);

  const std::string& identifier() const { return identifier_; }
  // The identifier from the game's settings, set at start before anything reads it.
  void SetIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
  const std::filesystem::path& temporaryCachePath() const { return cache_folder_; }
  NetworkReachability reachability() const { return reachability_; }
  void SetReachability(NetworkReachability r) { reachability_ = r; }
  UrlOpener& urlOpener() { return *opener_; }

 private:
  std::string identifier_;
  std::filesystem::path cache_folder_;
  std::unique_ptr<UrlOpener> opener_;
  NetworkReachability reachability_ = NetworkReachability::kViaLocalAreaNetwork;
  bool quit_requested_ = false;
  bool window_left_ = false;
};

// The check OpenUrl applies: "http", "https" or "mailto", no spaces or control characters.
std::optional<std::string> CheckOpenableAddress(std::string_view address);

}  // namespace engine
