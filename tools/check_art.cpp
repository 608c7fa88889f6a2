// Checks every drawing the art manifest lists, as the game does on a first start, and writes the
// list of those that rasterise well. The build runs it on the shipped art and installs the list
// beside it, so a player's first start re-checks nothing that shipped.
//   quibzy_check_art MANIFEST LIST
#include <cstdio>
#include <filesystem>

#include "platform/engine/core/log.h"
#include "platform/sdl/art_loader.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s MANIFEST LIST\n", argv[0]);
    return 2;
  }
  const std::filesystem::path list = argv[2];
  std::error_code ignored;
  std::filesystem::remove(list, ignored);
  engine::Log log;
  // A drawing that fails is a warning here and is checked again (and warned about) by the game.
  const sdl::LoadedArt art = sdl::LoadArt(argv[1], 1.0f, log, 0, list);
  if (!std::filesystem::exists(list, ignored)) {
    std::fprintf(stderr, "%s: no drawing could be checked\n", argv[0]);
    return 1;
  }
  return art.spriteCount > 0 ? 0 : 1;
}
