// Start-up reports of the services.
#include "platform/engine/core/service_report.h"

#include <string>

#include "platform/engine/core/engine.h"

namespace engine {

void ReportService(std::string_view name, std::string_view implementation) {
  // Checked first because both the log and the events are reached through the current engine.
  if (!Engine::HasCurrent())
    return;
  Engine& engine = Engine::Current();
  engine.log().Info("service: " + std::string(name) + ": " + std::string(implementation));
  // The log line is written either way; the event is built only when events are active.
  if (engine.events().active()) {
    engine.events().Emit(
        "service", {{"name", std::string(name)}, {"implementation", std::string(implementation)}});
  }
}

}  // namespace engine
