// The desktop's clipboard through SDL. It needs SDL's video subsystem (a window's run); on X11
// the program itself serves the copied text, so it stays on the clipboard while the game runs.
#pragma once

#include "platform/sdk/share/clipboard.h"

namespace sdl {

class SdlClipboard : public share::Clipboard {
 public:
  bool SetText(std::string_view text) override;
  std::string description() const override;
};

}  // namespace sdl
