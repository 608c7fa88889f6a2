// The saving note: the share sheet's toast, held long enough to be read.
#include "app/saving_notice.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/sdk/share/share_toast.h"

namespace app {

namespace {
constexpr float kHoldSeconds = 6.0f;
constexpr float kFadeSeconds = 0.6f;
}  // namespace

void ShowSavingNotice(engine::Engine& engine) {
  const std::string& reason = engine.store().notSaving();
  if (reason.empty())
    return;
  engine.events().Emit("saving_off", {{"reason", reason}});
  share::ShareToast::Show(reason, kHoldSeconds, kFadeSeconds);
}

}  // namespace app
