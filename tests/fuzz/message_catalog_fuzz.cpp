// Fuzzes the compiled catalogue reader: any bytes parse or are refused with a reason, never
// crash; a catalogue that parses translates each of its originals to its own translation and
// leaves everything else as it is.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/locale/message_catalog.h"
#include "tests/fuzz/check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<engine::MessageCatalog> catalog =
      engine::MessageCatalog::Parse(bytes, &error);
  if (!catalog) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  FUZZ_CHECK(catalog->size() <= size / 16);
  for (const auto& [original, translation] : catalog->entries()) {
    FUZZ_CHECK(!original.empty() && !translation.empty());
    FUZZ_CHECK(catalog->Has(original));
    FUZZ_CHECK(catalog->Translate(original) == translation);
  }
  const std::string absent = "\x01 not an original \x01";
  if (!catalog->Has(absent))
    FUZZ_CHECK(catalog->Translate(absent) == absent);
  return 0;
}
