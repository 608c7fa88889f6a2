// The settings the game reads at start from assets/config: addresses, the share link, the
// spacing of interstitials, the advertising settings and the leaderboard identifiers.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "game/services/gpgs_ids.h"
#include "platform/engine/log.h"

// Mirrors the advertising settings asset "Advertising/AdvertisingConfig" (advertising.json).
struct AdvertisingSettings {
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
  std::string applicationIdentifier = "org.quibzy.Quibzy";
  // Whether the home panel opens with the social and store buttons instead of the
  // leaderboard and settings buttons.
  bool showOutsideButtons = false;
  // What this build's app-services dependency check reports (a status name such as
  // "Available" or "UnavailableMissing"); lets every path of the start-up be tried.
  std::string appServicesDependencyStatus = "Available";

  AdvertisingSettings advertising;
  // leaderboards.json, the three 18-character board identifiers.
  GPGSIds leaderboards;
};

// Reads game.json, advertising.json and leaderboards.json from `config_folder`. A file that is
// missing, is not JSON or holds a value of the wrong type or form gives one error line naming
// it, and the defaults for everything that file holds. Keys a file leaves out keep their
// defaults without a message.
// The largest settings file read: ours are a few hundred bytes.
inline constexpr std::size_t kMaxSettingsFileBytes = 1u << 20;

GameSettings LoadGameSettings(const std::filesystem::path& config_folder, engine::Log& log);
