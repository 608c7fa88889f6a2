// The small value types of the house-ad network: requests, errors, sizes, positions, rewards.
#pragma once

#include <string>
#include <string_view>

namespace ads {

// Requests carry nothing on purpose: no keywords, no targeting, nothing about the player.
struct AdRequest {};

struct AdError {
  std::string message;
};

struct Reward {
  std::string type = "coins";
  double amount = 1.0;
};

// Sizes in device-independent points, as the banner slots are usually described.
struct AdSize {
  int width = 320;
  int height = 50;
  static constexpr AdSize Banner() { return {320, 50}; }
  static constexpr AdSize Leaderboard() { return {728, 90}; }
  friend bool operator==(const AdSize&, const AdSize&) = default;
};

enum class AdPosition { kTop, kBottom, kTopLeft, kTopRight, kBottomLeft, kBottomRight, kCenter };

enum class AdFormat { kBanner, kInterstitial, kRewarded };

// "banner", "interstitial" or "rewarded", the kind field of the "ad" events.
std::string_view AdFormatName(AdFormat format);

}  // namespace ads
