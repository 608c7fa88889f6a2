// The one line each service writes when it starts, naming the implementation it got, so a
// stand-in can never run in the shipped program unnoticed: log "service: <name>: <what>" and
// the event "service" {name, implementation}.
#pragma once

#include <string_view>

namespace engine {

// Does nothing when no engine runs.
void ReportService(std::string_view name, std::string_view implementation);

}  // namespace engine
