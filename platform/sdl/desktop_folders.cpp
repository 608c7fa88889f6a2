// GLib's view of the user directories.
#include "platform/sdl/desktop_folders.h"

#include <glib.h>

namespace sdl {

std::optional<std::filesystem::path> DesktopPicturesFolder() {
  const gchar* folder = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES);
  if (folder == nullptr || *folder == '\0')
    return std::nullopt;
  return std::filesystem::path(folder);
}

}  // namespace sdl
