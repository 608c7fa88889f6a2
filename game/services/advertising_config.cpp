// The advertising settings asset, handed over once the settings files are read.
#include "game/services/advertising_config.h"

#include <array>
#include <string_view>
#include <utility>

#include "game/shell/game_settings.h"

namespace Korvel::Advertising {

namespace {

// The one asset of the run; lives for the whole run.
std::optional<AdvertisingConfig>& Loaded() {
  // Starts out empty, so Instance() returns null until Provide() hands over a config.
  static std::optional<AdvertisingConfig> loaded;
  return loaded;
}

// FromSettings compares these names exactly, including case. Each name occurs once, so at most one
// row matches.
constexpr std::array<std::pair<std::string_view, ads::AdPosition>, 7> kPositions{{
    {"top", ads::AdPosition::kTop},
    {"bottom", ads::AdPosition::kBottom},
    {"top-left", ads::AdPosition::kTopLeft},
    {"top-right", ads::AdPosition::kTopRight},
    {"bottom-left", ads::AdPosition::kBottomLeft},
    {"bottom-right", ads::AdPosition::kBottomRight},
    {"center", ads::AdPosition::kCenter},
}};

}  // namespace

// Copies the loader's values field by field, so the result doesn't depend on the settings object
// afterwards. A new setting has to be added here too, or the config keeps its default.
AdvertisingConfig AdvertisingConfig::FromSettings(const AdvertisingSettings& settings) {
  AdvertisingConfig c;
  c.adMobAndroidBannerId = settings.adMobAndroidBannerId;
  c.adMobAndroidInterestitialId = settings.adMobAndroidInterestitialId;
  c.adMobAndroidRewardId = settings.adMobAndroidRewardId;
  c.adMobIOSBannerId = settings.adMobIOSBannerId;
  c.adMobIOSInteretitialId = settings.adMobIOSInteretitialId;
  c.adMobIOSRewardId = settings.adMobIOSRewardId;
  c.isTestMode = settings.isTestMode;
  c.bannerReloadInterval = settings.bannerReloadInterval;
  c.interestitialReloadInterval = settings.interestitialReloadInterval;
  // The loader only lets the known names through.
  for (const auto& [name, position] : kPositions) {
    // With no match the position stays at the class default, kTop; "bottom-left" matches only its
    // own row, not "bottom".
    if (settings.bannerAdPosition == name)
      c.bannerAdPosition = position;
  }
  return c;
}

// Passing nullopt destroys the stored config, so a pointer taken from Instance() earlier must not
// be used after that.
void AdvertisingConfig::Provide(std::optional<AdvertisingConfig> config) {
  Loaded() = std::move(config);
}

AdvertisingConfig* AdvertisingConfig::Instance() {
  std::optional<AdvertisingConfig>& loaded = Loaded();
  return loaded ? &*loaded : nullptr;
}

}  // namespace Korvel::Advertising
