// The value names of the enumerations, as objects, logs and the command line spell them.
#pragma once

#include <optional>
#include <string_view>

#include "game/shell/enums.h"

std::string_view EnumName(AntType value);
std::string_view EnumName(AntAction value);
std::string_view EnumName(MessageType value);
std::string_view EnumName(GameOverType value);
std::string_view EnumName(ELementType value);
std::string_view EnumName(Korvel::PanelId value);
std::string_view EnumName(Korvel::GamePlayType value);

std::optional<Korvel::PanelId> PanelIdFromName(std::string_view name);
