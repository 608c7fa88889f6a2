// Enumeration value names.
#include "game/shell/enum_names.h"

#include <array>
#include <utility>

namespace {

// Fixed tables of value and name pairs are searched row by row, from value to name and, for
// panels, from name back to value. Each EnumName overload hands its table to Lookup; the PanelId
// overload shares kPanelNames with PanelIdFromName, so both directions agree. A value without a
// row gives "Unknown", while a name without a row gives an empty optional. The names are string
// literals, so a returned view stays valid for the whole run. Nothing here changes at run time, so
// calls can come in any order.
template <class E, std::size_t N>
std::string_view Lookup(const std::array<std::pair<E, std::string_view>, N>& table, E value) {
  for (const auto& [e, name] : table) {
    if (e == value)
      return name;
  }
  // Reached by a number cast to the enumeration without a matching row: AntType 1007 ends here,
  // since that table stops at 1006.
  return "Unknown";
}

// The count must equal the number of rows. One row too many does not compile, but a count of 12
// with these 11 rows would compile and add a zero-filled pair, PanelId::None with an empty name,
// which PanelIdFromName would then match for empty text.
constexpr std::array<std::pair<Korvel::PanelId, std::string_view>, 11> kPanelNames{{
    {Korvel::PanelId::None, "None"},
    {Korvel::PanelId::DefaultPanel, "DefaultPanel"},
    {Korvel::PanelId::HomePanel, "HomePanel"},
    {Korvel::PanelId::SettingPanel, "SettingPanel"},
    {Korvel::PanelId::ModesPanel, "ModesPanel"},
    {Korvel::PanelId::SelectionPanel, "SelectionPanel"},
    {Korvel::PanelId::TimeModePanel, "TimeModePanel"},
    {Korvel::PanelId::SurvivalMode, "SurvivalMode"},
    {Korvel::PanelId::KidMode, "KidMode"},
    {Korvel::PanelId::GameOverPanel, "GameOverPanel"},
    {Korvel::PanelId::Credit, "Credit"},
}};

}  // namespace

std::string_view EnumName(AntType value) {
  // The values start at 1000, so rows are matched by equality and never used as an index.
  static constexpr std::array<std::pair<AntType, std::string_view>, 7> kNames{{
      {AntType::RED_ANTS, "RED_ANTS"},
      {AntType::MULTICOLOR_ANTS, "MULTICOLOR_ANTS"},
      {AntType::ORANGE_ANTS, "ORANGE_ANTS"},
      {AntType::PURPLE_ANTS, "PURPLE_ANTS"},
      {AntType::BLACK_ANTS, "BLACK_ANTS"},
      {AntType::BIG_ANTS, "BIG_ANTS"},
      {AntType::GIANT_ANTS, "GIANT_ANTS"},
  }};
  return Lookup(kNames, value);
}

std::string_view EnumName(AntAction value) {
  static constexpr std::array<std::pair<AntAction, std::string_view>, 6> kNames{{
      {AntAction::destinationBase, "destinationBase"},
      {AntAction::triangleAction, "triangleAction"},
      {AntAction::stateAction, "stateAction"},
      {AntAction::centerAction, "centerAction"},
      {AntAction::togatherAtPoint, "togatherAtPoint"},
      {AntAction::waveAction, "waveAction"},
  }};
  return Lookup(kNames, value);
}

std::string_view EnumName(MessageType value) {
  static constexpr std::array<std::pair<MessageType, std::string_view>, 7> kNames{{
      {MessageType::AntTapped, "AntTapped"},
      {MessageType::AntKilled, "AntKilled"},
      {MessageType::Smash, "Smash"},
      {MessageType::HighScore, "HighScore"},
      {MessageType::HealthDecrease, "HealthDecrease"},
      {MessageType::Combo, "Combo"},
      {MessageType::GameOver, "GameOver"},
  }};
  return Lookup(kNames, value);
}

std::string_view EnumName(GameOverType value) {
  static constexpr std::array<std::pair<GameOverType, std::string_view>, 3> kNames{{
      {GameOverType::TIME, "TIME"},
      {GameOverType::SURVIVAL, "SURVIVAL"},
      {GameOverType::KIDS, "KIDS"},
  }};
  return Lookup(kNames, value);
}

std::string_view EnumName(ELementType value) {
  static constexpr std::array<std::pair<ELementType, std::string_view>, 3> kNames{{
      {ELementType::bg, "bg"},
      {ELementType::food, "food"},
      {ELementType::music, "music"},
  }};
  return Lookup(kNames, value);
}

// The fallback does not travel back: PanelIdFromName("Unknown") is an empty optional, not a panel.
std::string_view EnumName(Korvel::PanelId value) {
  return Lookup(kPanelNames, value);
}

std::string_view EnumName(Korvel::GamePlayType value) {
  static constexpr std::array<std::pair<Korvel::GamePlayType, std::string_view>, 3> kNames{{
      {Korvel::GamePlayType::Time, "Time"},
      {Korvel::GamePlayType::Survival, "Survival"},
      {Korvel::GamePlayType::Kid, "Kid"},
  }};
  return Lookup(kNames, value);
}

// The match is exact, including case: "homepanel" finds nothing. "None" does succeed and returns
// PanelId::None, so callers must tell that value apart from the empty optional.
std::optional<Korvel::PanelId> PanelIdFromName(std::string_view name) {
  for (const auto& [id, text] : kPanelNames) {
    if (text == name)
      return id;
  }
  return std::nullopt;
}
