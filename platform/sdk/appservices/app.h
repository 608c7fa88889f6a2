// The app-services SDK's default app instance: obtaining it is what starts the SDK.
#pragma once

#include <string>

namespace appservices {

class App {
 public:
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Made on first use, from any thread; the same instance for the rest of the run.
  static App& DefaultInstance();

  const std::string& name() const { return name_; }

 private:
  App() = default;
  std::string name_ = "[DEFAULT]";
};

}  // namespace appservices
