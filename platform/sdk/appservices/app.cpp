// The default app instance of the app-services SDK.
#include "platform/sdk/appservices/app.h"

namespace appservices {

App& App::DefaultInstance() {
  // A function-local static is made once even when two threads ask at the same time.
  static App instance;
  return instance;
}

}  // namespace appservices
