// Reading the advertising settings asset.
#include "game/services/advertising_config.h"

#include <array>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/shell/game_settings.h"
#include "platform/engine/atomic_file.h"
#include "platform/engine/engine.h"

namespace Korvel::Advertising {

namespace {

// The one loaded asset and where it comes from; lives for the whole run.
struct ConfigStore {
  std::filesystem::path folder;
  std::optional<AdvertisingConfig> loaded;
};

ConfigStore& Store() {
  static ConfigStore store;
  return store;
}

constexpr std::array<std::pair<const char*, ads::AdPosition>, 7> kPositions{{
    {"top", ads::AdPosition::kTop},
    {"bottom", ads::AdPosition::kBottom},
    {"top-left", ads::AdPosition::kTopLeft},
    {"top-right", ads::AdPosition::kTopRight},
    {"bottom-left", ads::AdPosition::kBottomLeft},
    {"bottom-right", ads::AdPosition::kBottomRight},
    {"center", ads::AdPosition::kCenter},
}};

void BadValue(engine::Log& log, const char* key) {
  log.Warning(std::string("[advertising] settings: \"") + key +
              "\" has the wrong type or value; keeping its default");
}

template <class T, class Setter>
void Read(const nlohmann::json& asset, const char* key, engine::Log& log, Setter set) {
  auto it = asset.find(key);
  if (it == asset.end())
    return;
  const bool fits = std::is_same_v<T, std::string> ? it->is_string()
                    : std::is_same_v<T, bool>      ? it->is_boolean()
                                                   : it->is_number();
  if (!fits) {
    BadValue(log, key);
    return;
  }
  set(it->template get<T>());
}

}  // namespace

AdvertisingConfig AdvertisingConfig::FromJson(const nlohmann::json& asset, engine::Log& log) {
  AdvertisingConfig c;
  if (!asset.is_object()) {
    log.Warning("[advertising] settings: not a JSON object; using the defaults");
    return c;
  }
  using S = std::string;
  Read<S>(asset, "adMobAndroidBannerId", log, [&](S v) { c.adMobAndroidBannerId = v; });
  Read<S>(asset, "adMobAndroidInterestitialId", log,
          [&](S v) { c.adMobAndroidInterestitialId = v; });
  Read<S>(asset, "adMobAndroidRewardId", log, [&](S v) { c.adMobAndroidRewardId = v; });
  Read<S>(asset, "adMobIOSBannerId", log, [&](S v) { c.adMobIOSBannerId = v; });
  Read<S>(asset, "adMobIOSInteretitialId", log, [&](S v) { c.adMobIOSInteretitialId = v; });
  Read<S>(asset, "adMobIOSRewardId", log, [&](S v) { c.adMobIOSRewardId = v; });
  Read<bool>(asset, "isTestMode", log, [&](bool v) { c.isTestMode = v; });
  // A negative interval would make the retry spin every frame.
  Read<double>(asset, "bannerReloadInterval", log, [&](double v) {
    if (v >= 0)
      c.bannerReloadInterval = static_cast<float>(v);
    else
      BadValue(log, "bannerReloadInterval");
  });
  Read<double>(asset, "interestitialReloadInterval", log, [&](double v) {
    if (v >= 0)
      c.interestitialReloadInterval = static_cast<float>(v);
    else
      BadValue(log, "interestitialReloadInterval");
  });
  Read<S>(asset, "bannerAdPosition", log, [&](const S& v) {
    for (const auto& [name, position] : kPositions) {
      if (v == name) {
        c.bannerAdPosition = position;
        return;
      }
    }
    BadValue(log, "bannerAdPosition");
  });
  return c;
}

void AdvertisingConfig::SetResourcesFolder(std::filesystem::path folder) {
  Store().folder = std::move(folder);
  Store().loaded.reset();
}

void AdvertisingConfig::Provide(std::optional<AdvertisingConfig> config) {
  Store().folder.clear();
  Store().loaded = std::move(config);
}

AdvertisingConfig* AdvertisingConfig::Instance() {
  ConfigStore& store = Store();
  if (store.loaded)
    return &*store.loaded;
  if (store.folder.empty())
    return nullptr;
  const std::filesystem::path file = store.folder / kFileName;
  engine::Log& log = engine::Engine::Current().log();
  std::string error;
  const std::optional<std::string> text =
      engine::ReadWholeFile(file, kMaxSettingsFileBytes, &error);
  if (!text) {
    std::error_code ignored;
    if (std::filesystem::exists(file, ignored))
      log.Warning("[advertising] settings: " + error + "; ignored");
    return nullptr;
  }
  nlohmann::json asset = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (asset.is_discarded()) {
    log.Warning("[advertising] settings: " + file.string() + " is not valid JSON; ignored");
    return nullptr;
  }
  store.loaded = FromJson(asset, log);
  return &*store.loaded;
}

}  // namespace Korvel::Advertising
