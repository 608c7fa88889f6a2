// The roster in the store, the current player's keys, and adding and removing players.
#include "game/gameplay/players.h"

#include <algorithm>

#include "game/gameplay/best_scores.h"
#include "game/presentation/sprite_manager.h"
#include "game/services/cloud_once_services.h"
#include "game/shell/game_events.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/scene_instance.h"
#include "platform/engine/io/key_value_store.h"
#include "platform/sdk/games/player_name.h"

namespace {

// Roster entries look like "player.2.picture", and the other keys of added players share the same
// "player.2." start. Player one has a roster picture and name in this form too, but keeps scores
// under the plain keys.
constexpr std::string_view kPrefix = "player.";
constexpr std::string_view kPictureKey = "picture";

engine::KeyValueStore& Store() {
  return engine::Engine::Current().store();
}

// A stored number outside the animal list is pulled to the nearest end, so -1 becomes 0 and the
// result can index kPlayerAnimals.
int ClampPicture(int picture) {
  return std::clamp(picture, 0, static_cast<int>(kPlayerAnimals.size()) - 1);
}

const PlayerAnimal& AnimalOf(const Player& player) {
  return kPlayerAnimals[static_cast<std::size_t>(ClampPicture(player.picture))];
}

}  // namespace

Players* Players::Instance() {
  return engine::SceneInstance<Players>::Get();
}

// KeyOf(2, "KidModeHighScore") gives "player.2.KidModeHighScore", while player one gets the base
// unchanged. With an empty base the result is a prefix, and its final dot keeps player 2's keys
// apart from those of player 21.
std::string Players::KeyOf(int id, std::string_view base) {
  if (id == kFirst)
    return std::string(base);
  return std::string(kPrefix) + std::to_string(id) + "." + std::string(base);
}

std::string Players::CurrentKey(std::string_view base) {
  const Players* players = Instance();
  // Without a roster in the scene, the plain keys of player one are used.
  return KeyOf(players != nullptr ? players->current_ : kFirst, base);
}

std::string Players::SpriteOf(int picture) {
  return std::string("player-") +
         kPlayerAnimals[static_cast<std::size_t>(ClampPicture(picture))].key;
}

void Players::OnCreated() {
  Load();
  // Needs the loaded roster: a start player that is 0, unknown or already current changes nothing
  // and causes no save.
  if (startPlayer != 0 && Find(startPlayer) != nullptr && startPlayer != current_) {
    current_ = startPlayer;
    Store().SetInt(kCurrentKey, current_);
    Store().Save();
  }
  Announce();
}

// Player one is always there; the others are the ids with a picture key, in id order. Their
// roster key is "player.<id>.picture" for every id, player one's included.
void Players::Load() {
  const engine::KeyValueStore& store = Store();
  players_.clear();
  players_.push_back(
      {kFirst, ClampPicture(store.GetInt(std::string(kPrefix) + "1.picture", 0)), {}});
  for (const std::string& key : store.KeysStartingWith(kPrefix)) {
    const std::string_view rest = std::string_view(key).substr(kPrefix.size());
    const std::size_t dot = rest.find('.');
    // Only "<id>.picture" makes a player; scores and names under the same id are skipped, so each
    // id is added once.
    if (dot == std::string_view::npos || rest.substr(dot + 1) != kPictureKey)
      continue;
    int id = 0;
    for (const char c : rest.substr(0, dot)) {
      // The size test comes before the multiplication and keeps it from overflowing: 100000 may
      // take one more digit, but a longer number is rejected. A character that is no digit also
      // resets the id to 0, which is skipped below.
      if (c < '0' || c > '9' || id > 100000) {
        id = 0;
        break;
      }
      id = id * 10 + (c - '0');
    }
    if (id <= kFirst || players_.size() >= kMaxPlayers)
      continue;
    players_.push_back({id, ClampPicture(store.GetInt(key, 0)), {}});
  }
  for (Player& player : players_)
    player.name = StoredNameOf(player.id);
  // Sorted by number, so that 2 comes before 10 whatever order the store lists its keys in.
  std::sort(players_.begin(), players_.end(),
            [](const Player& a, const Player& b) { return a.id < b.id; });
  current_ = store.GetInt(kCurrentKey, kFirst);
  // The saved choice may name a player who is no longer in the roster; player one then takes over.
  if (Find(current_) == nullptr)
    current_ = kFirst;
  // Player one's prefix is empty, so this marks the plain keys for player one and the prefixed
  // ones for everyone else.
  engine::KeyValueStore& writable = Store();
  for (const Player& player : players_)
    MarkBestScoresOf(writable, KeyOf(player.id, ""));
}

const Player& Players::current() const {
  const Player* player = Find(current_);
  // The fallback needs a filled roster, which Load provides by always adding player one.
  return player != nullptr ? *player : players_.front();
}

const Player* Players::Find(int id) const {
  auto it =
      std::find_if(players_.begin(), players_.end(), [id](const Player& p) { return p.id == id; });
  // The pointer leads into players_, so it must not be kept across a call that adds, removes or
  // reloads players.
  return it != players_.end() ? &*it : nullptr;
}

std::string Players::NameOf(const Player& player) const {
  return player.name.empty() ? AnimalNameOf(player) : player.name;
}

std::string Players::AnimalNameOf(const Player& player) {
  return Translate(AnimalOf(player).name);
}

// Player one's too: "player.1." is no key of today's.
std::string Players::NameKeyOf(int id, std::string_view name) {
  // The name is part of the key itself; the value is a number that tells which naming is the
  // latest.
  return std::string(kPrefix) + std::to_string(id) + "." + kNamePrefix + std::string(name);
}

std::string Players::StoredNameOf(int id) {
  const engine::KeyValueStore& store = Store();
  const std::string prefix = NameKeyOf(id);
  std::string latest;
  int naming = 0;
  for (const std::string& key : store.KeysStartingWith(prefix)) {
    const int number = store.GetInt(key, 0);
    // The highest number wins: of two name keys with 3 and 4, the one with 4 is used. On a tie the
    // key listed later wins, and the first key is taken whatever its number.
    if (latest.empty() || number >= naming) {
      latest = key.substr(prefix.size());
      naming = number;
    }
  }
  // A name edited into the file by hand is cleaned as a typed one is.
  return games::CleanPlayerName(latest);
}

void Players::Name(int id, std::string_view name) {
  auto it =
      std::find_if(players_.begin(), players_.end(), [id](const Player& p) { return p.id == id; });
  if (it == players_.end())
    return;
  engine::KeyValueStore& store = Store();
  int naming = 0;
  for (const std::string& key : store.KeysStartingWith(NameKeyOf(id))) {
    // The old number is read before its key goes, and the new name gets one more than the highest,
    // so it outranks the earlier ones.
    naming = std::max(naming, store.GetInt(key, 0));
    store.Remove(key);
  }
  it->name = games::CleanPlayerName(name);
  // A name that is empty after cleaning stores no key, and NameOf falls back to the animal's name.
  if (!it->name.empty())
    store.SetInt(NameKeyOf(id, it->name), naming + 1);
  store.Save();
  GameEvent("player_named", {{"player", static_cast<long long>(id)}});
}

engine::SpriteRef Players::PictureOf(const Player& player) const {
  const SpriteManager* sprites = SpriteManager::Instance();
  return sprites != nullptr ? sprites->GetSprite(SpriteOf(player.picture), false) : nullptr;
}

std::vector<int> Players::FreePictures() const {
  std::vector<int> free;
  for (int picture = 0; picture < static_cast<int>(kPlayerAnimals.size()); ++picture) {
    if (std::none_of(players_.begin(), players_.end(),
                     [picture](const Player& p) { return p.picture == picture; }))
      free.push_back(picture);
  }
  return free;
}

void Players::Announce() const {
  const Player& player = current();
  // The picture can index the list directly, because Load clamps it and Add accepts only free
  // pictures.
  GameEvent(
      "player_chosen",
      {{"player", static_cast<long long>(player.id)},
       {"picture", std::string(kPlayerAnimals[static_cast<std::size_t>(player.picture)].key)}});
}

void Players::Choose(int id) {
  if (Find(id) == nullptr)
    return;
  current_ = id;
  Store().SetInt(kCurrentKey, id);
  Store().Save();
  Announce();
}

std::optional<int> Players::Add(int picture) {
  const std::vector<int> free = FreePictures();
  if (full() || std::find(free.begin(), free.end(), picture) == free.end())
    return std::nullopt;
  engine::KeyValueStore& store = Store();
  // The saved counter keeps a removed player's id from being given out again: with players 1 to 3
  // and the counter at 4, removing 3 still makes the next one 4.
  int id = std::max(store.GetInt(kNextKey, kFirst + 1), kFirst + 1);
  // Covers a counter that is missing or behind: if player 5 exists, the new id is at least 6.
  // Being the highest, it also keeps players_ in id order when appended.
  for (const Player& player : players_)
    id = std::max(id, player.id + 1);
  players_.push_back({id, picture, {}});
  store.SetInt(KeyOf(id, kPictureKey), picture);
  store.SetInt(kNextKey, id + 1);
  MarkBestScoresOf(store, KeyOf(id, ""));
  GameEvent("player_added",
            {{"player", static_cast<long long>(id)},
             {"picture", std::string(kPlayerAnimals[static_cast<std::size_t>(picture)].key)}});
  // Also saves the store, which puts the new roster key and the counter on disk.
  Choose(id);
  return id;
}

void Players::Remove(int id) {
  const Player* player = Find(id);
  if (player == nullptr)
    return;
  // Taken before the erase below, which would leave the player pointer dangling.
  const std::string row_name = RowNameOf(*player);
  engine::KeyValueStore& store = Store();
  std::vector<std::string> keys;
  if (id == kFirst) {
    // Player one's earnings are the plain keys; the roster and the shared settings stay.
    keys.assign(kBestScoreKeys.begin(), kBestScoreKeys.end());
    for (const char* mode : {"survivals-", "kids-"}) {
      for (std::string& key : store.KeysStartingWith(mode))
        keys.push_back(std::move(key));
    }
  } else {
    // The prefix covers everything stored for this player: picture, name and scores.
    keys = store.KeysStartingWith(KeyOf(id, ""));
    std::erase_if(players_, [id](const Player& p) { return p.id == id; });
  }
  for (const std::string& key : keys)
    store.Remove(key);
  CloudOnceServices::Instance().client().RemoveScoresOf(row_name);
  GameEvent("player_removed", {{"player", static_cast<long long>(id)}});
  // Choose saves by itself, so the other branch must do it. Player one stays in the roster and so
  // can remain current.
  if (current_ == id && id != kFirst)
    Choose(kFirst);
  else
    store.Save();
}

// Player one's scores are stored under the local user's name, as they always were; the others'
// under their animal's name in the sources' words, so a change of language keeps them.
std::string Players::RowNameOf(const Player& player) const {
  if (player.id == kFirst)
    return CloudOnceServices::Instance().client().localUser().userName();
  return AnimalOf(player).name;
}

void Players::ShareWithLeaderboards() const {
  // Built anew from the roster at each call, with the row name for finding scores kept apart from
  // the name shown.
  std::vector<games::FamilyMember> family;
  for (const Player& player : players_) {
    family.push_back({.id = player.id,
                      .rowName = RowNameOf(player),
                      .shownName = NameOf(player),
                      .picture = PictureOf(player),
                      .current = player.id == current_});
  }
  CloudOnceServices::Instance().client().SetFamily(std::move(family));
}
