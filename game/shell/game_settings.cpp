// Reads the settings files; a bad file never stops the game, it falls back to the defaults.
#include "game/shell/game_settings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/core/application.h"
#include "platform/engine/io/atomic_file.h"
#include "platform/sdk/appservices/dependency_check.h"

namespace {

using nlohmann::json;

// Reads the keys of one file's object into its settings, remembering the first problem and the
// values it had to adjust.
class Reader {
 public:
  // Only a reference is kept, so the parsed object must outlive the reader; LoadFile holds both as
  // locals, the object first.
  explicit Reader(const json& object) : object_(object) {}

  // Once this is set, the reading methods find no more keys, so it names the first bad key in
  // reading order.
  const std::optional<std::string>& problem() const { return problem_; }
  const std::vector<std::string>& adjusted() const { return adjusted_; }

  // Accepts every JSON string, the empty one included; only another type is refused.
  void Text(const char* key, std::string& out) {
    Read(key, out, [](const std::string&) { return true; });
  }
  // The check's result counts as true when it has an objection, hence the negation.
  void Address(const char* key, std::string& out) {
    Read(key, out, [](const std::string& s) { return !engine::CheckOpenableAddress(s); });
  }
  // Tests the form of one identifier; that the boards differ is left to Distinct.
  void Identifier(const char* key, std::string& out) {
    Read(key, out, [](const std::string& s) { return IsLeaderboardId(s); });
  }
  template <class Valid>
  void Read(const char* key, std::string& out, Valid valid) {
    // Null means the key is absent or an earlier key failed; in both cases `out` keeps its value.
    const json* value = Find(key);
    if (value == nullptr)
      return;
    // The type test must come first, because get_ref throws when the value is not a string.
    if (!value->is_string() || !valid(value->get_ref<const std::string&>()))
      return Fail(key, "is not a valid text");
    out = value->get<std::string>();
  }
  void Flag(const char* key, bool& out) {
    const json* value = Find(key);
    if (value == nullptr)
      return;
    // Numbers and texts are not converted: 1 and "true" both fail.
    if (!value->is_boolean())
      return Fail(key, "is not true or false");
    out = value->get<bool>();
  }
  void Whole(const char* key, int& out) {
    const json* value = Find(key);
    if (value == nullptr)
      return;
    // The parser stores 3 as unsigned and -3 as signed, so each needs its own range test before
    // narrowing. The signed branch excludes unsigned values because 18446744073709551615 read as a
    // signed 64-bit number would become -1 and pass. 2147483648 is too large and 3.0 is a
    // floating-point number, so both fail.
    if (value->is_number_unsigned() &&
        value->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
      out = static_cast<int>(value->get<std::uint64_t>());
    else if (value->is_number_integer() && !value->is_number_unsigned() &&
             value->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
             value->get<std::int64_t>() <= std::numeric_limits<int>::max())
      out = static_cast<int>(value->get<std::int64_t>());
    else
      Fail(key, "is not a whole number");
  }
  // Any finite number, held to [shortest, longest].
  void Seconds(const char* key, float& out, float shortest, float longest) {
    const json* value = Find(key);
    if (value == nullptr)
      return;
    if (!value->is_number() || !std::isfinite(value->get<double>()))
      return Fail(key, "is not a number of seconds");
    const double seconds = value->get<double>();
    // Clamped as a double before narrowing, since 1e308 does not fit a float. With limits 1 and
    // 3600, 0.2 becomes 1 and 1e308 becomes 3600.
    const double held =
        std::clamp(seconds, static_cast<double>(shortest), static_cast<double>(longest));
    // Compared in double too: 5.1 changes slightly when narrowed to float, and must not be
    // reported as adjusted.
    if (held != seconds) {
      adjusted_.push_back(std::string("\"") + key + "\" held to " +
                          std::to_string(static_cast<int>(held)) + " s");
    }
    out = static_cast<float>(held);
  }
  // Fails unless every identifier read differs from the others.
  void Distinct(std::initializer_list<std::pair<const char*, const std::string*>> keys) {
    // Keeps the first problem instead of replacing it with a later one.
    if (problem_)
      return;
    // Each pair is compared once. Keys the file leaves out take part with their defaults, so
    // giving one board another board's default identifier also fails.
    for (auto a = keys.begin(); a != keys.end(); ++a) {
      for (auto b = a + 1; b != keys.end(); ++b) {
        if (*a->second == *b->second) {
          problem_ = std::string("\"") + a->first + "\" and \"" + b->first +
                     "\" name the same leaderboard " + *a->second;
          return;
        }
      }
    }
  }

 private:
  const json* Find(const char* key) {
    if (problem_)
      return nullptr;
    // A key whose value is JSON null is still found, so it fails the type test instead of counting
    // as left out.
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }
  // Overwrites without looking; the first problem survives because Find returns null once one is
  // set.
  void Fail(const char* key, const char* what) {
    problem_ = std::string("\"") + key + "\" " + what;
  }

  const json& object_;
  std::optional<std::string> problem_;
  std::vector<std::string> adjusted_;
};

// Reads `file` into `out` with `read` and returns whether it was taken; on any problem `out`
// keeps its defaults and one error line says which file and why, and what is used instead.
template <class Settings, class ReadKeys>
bool LoadFile(const std::filesystem::path& file, Settings& out, engine::Log& log,
              const char* fallback, ReadKeys read) {
  // Returns false so that each failing step can log and leave in one statement.
  const auto complain = [&](const std::string& why) {
    log.Error("settings: " + file.string() + ": " + why + "; " + fallback);
    return false;
  };
  std::string error;
  const std::optional<std::string> text =
      engine::ReadWholeFile(file, kMaxSettingsFileBytes, &error);
  if (!text)
    return complain(error.empty() ? std::string("cannot be read") : error);
  // The last argument turns exceptions off; malformed text comes back as a discarded value
  // instead.
  const json parsed = json::parse(*text, nullptr, false);
  if (parsed.is_discarded())
    return complain("is not valid JSON");
  // Without this test an array would pass as a file with no keys, because looking up a key in it
  // finds nothing.
  if (!parsed.is_object())
    return complain("does not hold a JSON object");
  // Keys are read into a copy, so a bad fifth key cannot leave the first four applied to `out`.
  Settings values = out;
  Reader reader(parsed);
  read(reader, values);
  // Checked before the adjustments are logged, so a refused file gives its error line and no
  // warnings about values that are not used.
  if (reader.problem())
    return complain(*reader.problem());
  for (const std::string& adjusted : reader.adjusted())
    log.Warning("settings: " + file.string() + ": " + adjusted);
  out = std::move(values);
  return true;
}

constexpr const char* kDefaults = "using the default settings";

bool IsBannerPosition(const std::string& s) {
  static constexpr std::string_view kPositions[] = {
      "top", "bottom", "top-left", "top-right", "bottom-left", "bottom-right", "center"};
  return std::find(std::begin(kPositions), std::end(kPositions), s) != std::end(kPositions);
}

}  // namespace

// The three files are read independently: a refused one leaves the others' values in place, and a
// result is returned in every case.
GameSettings LoadGameSettings(const std::filesystem::path& config_folder, engine::Log& log) {
  GameSettings settings;
  LoadFile(config_folder / "game.json", settings, log, kDefaults, [](Reader& r, GameSettings& s) {
    r.Address("shareLink", s.shareLink);
    r.Address("storeWebAddress", s.storeWebAddress);
    r.Address("socialPage1", s.socialPage1);
    r.Address("socialPage2", s.socialPage2);
    r.Whole("AdShowAfterGamePlayCount", s.AdShowAfterGamePlayCount);
    r.Read("environment", s.environment, [](const std::string& e) { return !e.empty(); });
    // The empty test is needed because all_of is true for an empty text. The characters are taken
    // as unsigned char since isalnum is undefined for negative values.
    r.Read("applicationIdentifier", s.applicationIdentifier, [](const std::string& id) {
      return !id.empty() && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '.' || c == '_';
      });
    });
    r.Flag("showOutsideButtons", s.showOutsideButtons);
    // Only checks that the name can be parsed; the setting stays a text.
    r.Read("appServicesDependencyStatus", s.appServicesDependencyStatus,
           [](const std::string& name) {
             return appservices::ParseDependencyStatus(name).has_value();
           });
  });
  // Read into a local so that a refused file leaves the optional empty. A file holding just {} is
  // accepted and gives a filled optional with isTestMode false, which differs from having no file.
  AdvertisingSettings advertising;
  const bool advertising_read =
      LoadFile(config_folder / "advertising.json", advertising, log,
               "the advertising runs in test mode", [](Reader& r, AdvertisingSettings& a) {
                 r.Text("adMobAndroidBannerId", a.adMobAndroidBannerId);
                 r.Text("adMobAndroidInterestitialId", a.adMobAndroidInterestitialId);
                 r.Text("adMobAndroidRewardId", a.adMobAndroidRewardId);
                 r.Text("adMobIOSBannerId", a.adMobIOSBannerId);
                 r.Text("adMobIOSInteretitialId", a.adMobIOSInteretitialId);
                 r.Text("adMobIOSRewardId", a.adMobIOSRewardId);
                 r.Flag("isTestMode", a.isTestMode);
                 r.Seconds("bannerReloadInterval", a.bannerReloadInterval,
                           AdvertisingSettings::kShortestReloadInterval,
                           AdvertisingSettings::kLongestReloadInterval);
                 r.Seconds("interestitialReloadInterval", a.interestitialReloadInterval,
                           AdvertisingSettings::kShortestReloadInterval,
                           AdvertisingSettings::kLongestReloadInterval);
                 r.Read("bannerAdPosition", a.bannerAdPosition, IsBannerPosition);
               });
  if (advertising_read)
    settings.advertising = std::move(advertising);
  LoadFile(config_folder / "leaderboards.json", settings.leaderboards, log, kDefaults,
           [](Reader& r, GPGSIds& b) {
             r.Identifier("leaderboard_time_mode", b.leaderboard_time_mode);
             r.Identifier("leaderboard_survival_mode", b.leaderboard_survival_mode);
             r.Identifier("leaderboard_kids_mode", b.leaderboard_kids_mode);
             // Two modes posting to one board would merge their scores without a word.
             r.Distinct({{"leaderboard_time_mode", &b.leaderboard_time_mode},
                         {"leaderboard_survival_mode", &b.leaderboard_survival_mode},
                         {"leaderboard_kids_mode", &b.leaderboard_kids_mode}});
           });
  return settings;
}
