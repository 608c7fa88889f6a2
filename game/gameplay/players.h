// The players sharing this computer: up to six, each an animal picture. Everything a player
// earns (bests, the survival and kids choices, leaderboard scores) is kept under their own
// store keys; sound, music and the other settings stay the computer's.
//
// Player one's keys are the store's plain keys, exactly as a store with no players holds them,
// so an older game reads player one's bests from the same file. Every other player's keys are
// "player.<id>.<key>", which an older game loads, keeps and never reads. The roster is
// "player.<id>.picture" for each player, "player.current" and "player.next" (the next id to
// give: ids are never reused, so a removed player's keys that a second copy saves later
// belong to nobody).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/words.h"
#include "platform/engine/core/component.h"
#include "platform/engine/media/sprite.h"

struct PlayerAnimal {
  const char* key;   // in the event log and the sprite name "player-<key>"
  const char* name;  // what the game calls a player who has no name of their own, in the
                     // sources' words: the leaderboards keep scores under it in every language
};

// The pictures a player is chosen by; the player-visible names are here, in one place.
// TRANSLATORS: a player's name is the animal on their picture, shown alone or in "Playing: %s".
inline constexpr std::array<PlayerAnimal, 6> kPlayerAnimals = {{{"fox", N_("Fox")},
                                                                {"frog", N_("Frog")},
                                                                {"owl", N_("Owl")},
                                                                {"bear", N_("Bear")},
                                                                {"cat", N_("Cat")},
                                                                {"bunny", N_("Bunny")}}};

struct Player {
  int id = 0;
  int picture = 0;  // an index into kPlayerAnimals
};

class Players : public engine::Component {
 public:
  static constexpr int kMaxPlayers = 6;
  static constexpr int kFirst = 1;
  static constexpr const char* kCurrentKey = "player.current";
  static constexpr const char* kNextKey = "player.next";

  static Players* Instance();
  // The current player's key for `base`; the plain key without a Players in the scene.
  static std::string CurrentKey(std::string_view base);
  static std::string KeyOf(int id, std::string_view base);
  static std::string SpriteOf(int picture);

  // The player to start as (0: the one the store names as current).
  int startPlayer = 0;

  // Reads the roster and announces the current player (the event "player_chosen").
  void OnCreated() override;

  const std::vector<Player>& all() const { return players_; }
  const Player& current() const;
  const Player* Find(int id) const;
  // The player's name in the language in use.
  std::string NameOf(const Player& player) const;
  engine::SpriteRef PictureOf(const Player& player) const;
  // The pictures no player has yet, in order.
  std::vector<int> FreePictures() const;
  bool full() const { return players_.size() >= kMaxPlayers; }

  // Makes `id` the current player (saved) and announces it; an unknown id does nothing.
  void Choose(int id);
  // A new player with that picture, made current; none when six play or the picture is taken.
  std::optional<int> Add(int picture);
  // Removes the player with their bests, choices and leaderboard scores. Player one stays,
  // emptied. The current player removed, player one becomes current.
  void Remove(int id);

  // Hands the family to the leaderboards: the names scores are kept under and the pictures.
  void ShareWithLeaderboards() const;

 private:
  void Load();
  void Announce() const;
  std::string RowNameOf(const Player& player) const;

  std::vector<Player> players_;
  int current_ = kFirst;
};
