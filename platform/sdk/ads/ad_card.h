// Builds what a shown ad puts on screen: a full-screen card above the game, or a banner strip.
#pragma once

#include <functional>

#include "platform/engine/core/object_ref.h"
#include "platform/sdk/ads/ad_network.h"
#include "platform/sdk/ads/ad_types.h"

namespace engine {
class GameObject;
}

namespace ads {

// The name of every card's root object and of its close button.
inline constexpr const char* kCardObjectName = "HouseAd";
inline constexpr const char* kCloseButtonName = "btn-ad-close";
// The full-screen card's own big button, which closes it too.
inline constexpr const char* kCardButtonName = "card-button";

// A root object with its own canvas, made last so it draws over everything: a dim backdrop that
// takes every press, the card and its close button. The close button, the card's big button
// and the back key destroy the card at once and then call `on_close`.
engine::Ref<engine::GameObject> BuildFullScreenCard(const NetworkSettings& settings,
                                                    std::function<void()> on_close);

// A strip of `size` at `position` with its own close button; presses elsewhere reach the game.
engine::Ref<engine::GameObject> BuildBannerCard(const NetworkSettings& settings, AdSize size,
                                                AdPosition position,
                                                std::function<void()> on_close);

// Takes a card off screen (it is unlinked at the destroy step of the frame).
void RemoveCard(const engine::Ref<engine::GameObject>& card);

}  // namespace ads
