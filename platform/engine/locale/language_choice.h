// Which of the game's languages the environment asks for, read the way gettext reads it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/io/player_folders.h"

namespace engine {

// The locale of messages is LC_ALL, else LC_MESSAGES, else LANG; when it is unset, "C" or
// "POSIX" the environment asks for no language. Otherwise LANGUAGE (a colon-separated list of
// preferences) comes first, then that locale. Each candidate such as "de_AT.UTF-8@euro" matches
// an available code "de_AT", then "de", then any code of the same language ("pt_PT" finds
// "pt_BR"). Returns the first available code that matches, or none.
std::optional<std::string> LanguageFromEnvironment(const EnvLookup& env,
                                                   const std::vector<std::string>& available);

}  // namespace engine
