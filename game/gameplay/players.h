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
//
// A player's own name is kept in a key, "player.<id>.name.<name>" (player one's too), whose
// value counts the namings (of two names in the file, the higher count wins): the store's values
// are numbers, and an older game takes any other value for damage and drops it, while it keeps
// every key.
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
  int picture = 0;   // an index into kPlayerAnimals
  std::string name;  // their own name; empty: they are called by the animal's name
};

class Players : public engine::Component {
 public:
  static constexpr int kMaxPlayers = 6;
  static constexpr int kFirst = 1;
  static constexpr const char* kCurrentKey = "player.current";
  static constexpr const char* kNextKey = "player.next";
  static constexpr const char* kNamePrefix = "name.";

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
  // Their own name, or the animal's in the language in use.
  std::string NameOf(const Player& player) const;
  static std::string AnimalNameOf(const Player& player);
  engine::SpriteRef PictureOf(const Player& player) const;
  // The pictures no player has yet, in order.
  std::vector<int> FreePictures() const;
  bool full() const { return players_.size() >= kMaxPlayers; }

  // Makes `id` the current player (saved) and announces it; an unknown id does nothing.
  void Choose(int id);
  // A new player with that picture, made current; none when six play or the picture is taken.
  std::optional<int> Add(int picture);
  // Gives the player `name`, cleaned as every player name is (one line of at most 32
  // characters); nothing left calls them by the animal's name again. Saved, and the event
  // "player_named" (without the name: it is personal).
  void Name(int id, std::string_view name);
  // Removes the player with their bests, choices and leaderboard scores. Player one stays,
  // emptied. The current player removed, player one becomes current.
  void Remove(int id);

  // Hands the family to the leaderboards: the names scores are kept under and the pictures.
  void ShareWithLeaderboards() const;

 private:
  void Load();
  static std::string NameKeyOf(int id, std::string_view name = {});
  // The player's name in the store: the key of the latest naming.
  static std::string StoredNameOf(int id);
  void Announce() const;
  std::string RowNameOf(const Player& player) const;

  std::vector<Player> players_;
  int current_ = kFirst;
};
