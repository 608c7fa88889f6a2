// One frame as the SDL calls that draw it, with copies of its textures' pixels: what the drawing
// benchmark captures from the game's renderer and the geometry floor replays without the engine.
// Kept in a binary file between the two programs (native byte order: both run on this machine).
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace bench {

struct ReplayedTexture {
  int width = 0;
  int height = 0;
  Uint32 format = 0;  // as the texture was made; rows of width * bytes per pixel
  SDL_ScaleMode scale = SDL_ScaleModeNearest;
  std::vector<Uint8> pixels;
};

// One SDL_RenderGeometry call.
struct ReplayedCall {
  int texture = -1;  // index into the textures, -1 for none
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

struct ReplayedGeometry {
  int width = 0;  // the target's size in pixels
  int height = 0;
  bool clear = true;  // the target is cleared to black first
  std::vector<ReplayedTexture> textures;
  std::vector<ReplayedCall> calls;
};

namespace replay_file {

inline constexpr char kMagic[8] = {'q', 'g', 'e', 'o', 'm', '0', '0', '1'};

template <typename T>
void Put(std::ostream& out, const T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  out.write(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename T>
void PutAll(std::ostream& out, const std::vector<T>& values) {
  Put(out, static_cast<std::uint64_t>(values.size()));
  out.write(reinterpret_cast<const char*>(values.data()),
            static_cast<std::streamsize>(values.size() * sizeof(T)));
}

template <typename T>
bool Get(std::istream& in, T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  return static_cast<bool>(in.read(reinterpret_cast<char*>(&value), sizeof value));
}

// Refuses counts larger than what is left of the file, so a damaged file cannot ask for
// gigabytes.
template <typename T>
bool GetAll(std::istream& in, std::vector<T>& values, std::uint64_t bytes_left) {
  std::uint64_t count = 0;
  if (!Get(in, count) || count > bytes_left / sizeof(T))
    return false;
  values.resize(count);
  return static_cast<bool>(in.read(reinterpret_cast<char*>(values.data()),
                                   static_cast<std::streamsize>(count * sizeof(T))));
}

}  // namespace replay_file

inline bool WriteReplayedGeometry(const ReplayedGeometry& g, const std::string& path) {
  using namespace replay_file;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(kMagic, sizeof kMagic);
  Put(out, g.width);
  Put(out, g.height);
  Put(out, static_cast<Uint8>(g.clear));
  Put(out, static_cast<std::uint64_t>(g.textures.size()));
  for (const ReplayedTexture& t : g.textures) {
    Put(out, t.width);
    Put(out, t.height);
    Put(out, t.format);
    Put(out, t.scale);
    PutAll(out, t.pixels);
  }
  Put(out, static_cast<std::uint64_t>(g.calls.size()));
  for (const ReplayedCall& c : g.calls) {
    Put(out, c.texture);
    Put(out, c.blend);
    PutAll(out, c.vertices);
    PutAll(out, c.indices);
  }
  return static_cast<bool>(out.flush());
}

// The geometry in `path`, or none when the file is missing, damaged or inconsistent (a call
// naming a texture or vertex that is not there).
inline std::optional<ReplayedGeometry> ReadReplayedGeometry(const std::string& path) {
  using namespace replay_file;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in)
    return std::nullopt;
  const auto size = static_cast<std::uint64_t>(in.tellg());
  in.seekg(0);
  char magic[sizeof kMagic];
  if (!in.read(magic, sizeof magic) || !std::equal(magic, magic + sizeof magic, kMagic))
    return std::nullopt;
  ReplayedGeometry g;
  Uint8 clear = 0;
  std::uint64_t count = 0;
  if (!Get(in, g.width) || !Get(in, g.height) || !Get(in, clear) || !Get(in, count) ||
      count > size || g.width <= 0 || g.height <= 0)
    return std::nullopt;
  g.clear = clear != 0;
  g.textures.resize(count);
  for (ReplayedTexture& t : g.textures) {
    if (!Get(in, t.width) || !Get(in, t.height) || !Get(in, t.format) || !Get(in, t.scale) ||
        !GetAll(in, t.pixels, size) || t.width <= 0 || t.height <= 0 ||
        t.pixels.size() != static_cast<std::size_t>(t.width) * t.height *
                               static_cast<std::size_t>(SDL_BYTESPERPIXEL(t.format)))
      return std::nullopt;
  }
  if (!Get(in, count) || count > size)
    return std::nullopt;
  g.calls.resize(count);
  for (ReplayedCall& c : g.calls) {
    if (!Get(in, c.texture) || !Get(in, c.blend) || !GetAll(in, c.vertices, size) ||
        !GetAll(in, c.indices, size) || c.texture < -1 ||
        c.texture >= static_cast<int>(g.textures.size()))
      return std::nullopt;
    for (const int i : c.indices) {
      if (i < 0 || static_cast<std::size_t>(i) >= c.vertices.size())
        return std::nullopt;
    }
  }
  return g;
}

}  // namespace bench
