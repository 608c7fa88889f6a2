// The shipped assets loaded once for a test suite, with the quiet log they report to. The log is
// made first and goes last: the assets' sound maker writes to it while it makes the clips.
#pragma once

#include <filesystem>

#include "app/asset_library.h"
#include "platform/engine/core/log.h"

namespace testsupport {

struct SuiteAssets {
  SuiteAssets(const std::filesystem::path& folder, float pixel_scale)
      : loaded([&] {
          log.SetEcho(false);
          log.SetCapture(true);
          return app::LoadAssets(folder, pixel_scale, log);
        }()) {}

  engine::Log log;
  app::LoadedAssets loaded;
};

}  // namespace testsupport
