// The settings the game reads at start from assets/config: addresses, the share link, the
// spacing of interstitials, the advertising settings and the leaderboard identifiers.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "game/services/gpgs_ids.h"
#include "platform/engine/core/log.h"

// The advertising settings asset "Advertising/AdvertisingConfig" (advertising.json), as read;
// the advertising controller gets it through AdvertisingConfig::FromSettings.
struct AdvertisingSettings {
  // The retry intervals are held to this range: a shorter one would retry every frame, a longer
  // one would never retry (and 1e308 s overflows the routine's clock).
  static constexpr float kShortestReloadInterval = 1.0f;
  static constexpr float kLongestReloadInterval = 3600.0f;

  std::string adMobAndroidBannerId;
  std::string adMobAndroidInterestitialId;
  std::string adMobAndroidRewardId;
  std::string adMobIOSBannerId;
  std::string adMobIOSInteretitialId;
  std::string adMobIOSRewardId;
  bool isTestMode = false;
  float bannerReloadInterval = 5.0f;         // seconds
  float interestitialReloadInterval = 5.0f;  // seconds
  // "top", "bottom", "top-left", "top-right", "bottom-left", "bottom-right" or "center".
  std::string bannerAdPosition = "top";
};

struct GameSettings {
  // game.json
  // Ends the share texts of the home panel and the result screen.
  std::string shareLink = "https://quibzy.example/play";
  // The store's web site; the game's page lies under /store/apps/details?id=<identifier>.
  std::string storeWebAddress = "https://quibzy.example";
  std::string socialPage1 = "https://quibzy.example/social/1";
  std::string socialPage2 = "https://quibzy.example/social/2";
  int AdShowAfterGamePlayCount = 3;  // 0 or less: no interstitials
  std::string environment = "production";
  // Handed to the engine at start, before any panel asks for it (the store's game page).
  std::string applicationIdentifier = "org.quibzy.Quibzy";
  // Whether the home panel opens with the social and store buttons instead of the
  // leaderboard and settings buttons.
  bool showOutsideButtons = false;
  // What this build's app-services dependency check reports (a status name such as
  // "Available" or "UnavailableMissing"); lets every path of the start-up be tried.
  std::string appServicesDependencyStatus = "Available";

  // None when advertising.json is missing or refused: the ads then run in test mode.
  std::optional<AdvertisingSettings> advertising;
  // leaderboards.json, the three 18-character board identifiers, all different.
  GPGSIds leaderboards;
};

// The largest settings file read: ours are a few hundred bytes.
inline constexpr std::size_t kMaxSettingsFileBytes = 1u << 20;

// Reads game.json, advertising.json and leaderboards.json from `config_folder`; the one reader
// of these files. A file that is missing, is not JSON or holds a value of the wrong type or
// form (or two boards with one identifier) gives one error line naming it, and the defaults for
// everything that file holds. Keys a file leaves out keep their defaults without a message. A
// reload interval out of range is held to the range with a warning naming the file.
GameSettings LoadGameSettings(const std::filesystem::path& config_folder, engine::Log& log);
