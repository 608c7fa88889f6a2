// Fuzzes the key-value store's file: any bytes load without a crash, and what a load keeps
// survives a save and a reload unchanged, with no warning the second time.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/core/log.h"
#include "platform/engine/io/atomic_file.h"
#include "platform/engine/io/key_value_store.h"
#include "tests/fuzz/check.h"
#include "tests/fuzz/scratch_folder.h"

namespace {

int Hex(char c) {
  return c <= '9' ? c - '0' : c - 'A' + 10;
}

// Reads a file the store saved, independently of the store's own loader: the header, then
// "key=value" lines with %XX escapes in upper-case hex.
std::map<std::string, int> ReadSaved(std::string_view text) {
  constexpr std::string_view kHeader = "quibzy-store 1\n";
  FUZZ_CHECK(text.starts_with(kHeader));
  text.remove_prefix(kHeader.size());
  std::map<std::string, int> entries;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    FUZZ_CHECK(newline != std::string_view::npos);
    const std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline + 1);
    const std::size_t separator = line.find('=');
    FUZZ_CHECK(separator != std::string_view::npos);
    std::string key;
    for (std::size_t i = 0; i < separator; ++i) {
      const auto byte = static_cast<unsigned char>(line[i]);
      FUZZ_CHECK(byte >= 0x20 && byte != 0x7f);
      if (byte == '%') {
        FUZZ_CHECK(i + 2 < separator);
        key += static_cast<char>(Hex(line[i + 1]) * 16 + Hex(line[i + 2]));
        i += 2;
      } else {
        key += line[i];
      }
    }
    int value = 0;
    const std::string_view digits = line.substr(separator + 1);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    FUZZ_CHECK(error == std::errc() && end == digits.data() + digits.size());
    FUZZ_CHECK(entries.emplace(std::move(key), value).second);
  }
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchFolder folder("store");
  folder.Clear();
  const std::filesystem::path file =
      folder.Write("store.txt", {reinterpret_cast<const char*>(data), size});

  engine::Log log;
  log.SetEcho(false);
  log.SetCapture(true);
  std::map<std::string, int> entries;
  std::optional<std::string> saved;
  {
    // Its lock on the folder goes with it, for the reload to save.
    engine::KeyValueStore loaded(file, log);
    const bool warned = log.CountAtLeast(engine::LogLevel::kWarning) > 0;
    FUZZ_CHECK(loaded.dirty() == warned);
    FUZZ_CHECK(size > 0 || !warned);
    FUZZ_CHECK(loaded.Save());
    FUZZ_CHECK(!loaded.dirty());

    saved = engine::ReadWholeFile(file);
    FUZZ_CHECK(saved.has_value());
    entries = ReadSaved(*saved);
    for (const auto& [key, value] : entries)
      FUZZ_CHECK(loaded.HasKey(key) && loaded.GetInt(key) == value);
  }

  log.ClearCaptured();
  engine::KeyValueStore reloaded(file, log);
  FUZZ_CHECK(log.CountAtLeast(engine::LogLevel::kInfo) == 0);
  FUZZ_CHECK(!reloaded.dirty());
  for (const auto& [key, value] : entries)
    FUZZ_CHECK(reloaded.HasKey(key) && reloaded.GetInt(key) == value);
  FUZZ_CHECK(reloaded.Save());
  FUZZ_CHECK(engine::ReadWholeFile(file) == saved);
  return 0;
}
