// Address checking and forwarding.
#include "platform/engine/core/application.h"

#include <algorithm>
#include <cctype>

namespace engine {

// An address reaches the opener only after passing a check of its scheme, its remainder and its
// characters; a refusal comes back as text and the opener is not called. Without an opener, a
// recording one takes its place, so opener_ is not null after construction.
Application::Application(std::string identifier, std::filesystem::path cache_folder,
                         std::unique_ptr<UrlOpener> opener)
    : identifier_(std::move(identifier)),
      cache_folder_(std::move(cache_folder)),
      opener_(opener ? std::move(opener) : std::make_unique<RecordingUrlOpener>()) {}

std::optional<std::string> CheckOpenableAddress(std::string_view address) {
  const auto colon = address.find(':');
  if (colon == std::string_view::npos || colon == 0)
    return "the address has no scheme";
  std::string scheme(address.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::string_view rest = address.substr(colon + 1);
  if (scheme == "http" || scheme == "https") {
    if (!rest.starts_with("//") || rest.size() <= 2)
      return "a web address needs a host";
  } else if (scheme == "mailto") {
    if (rest.empty())
      return "a mail address needs a recipient";
  } else {
    return "addresses of the scheme '" + scheme + "' cannot be opened";
  }
  // Taking each byte as unsigned lets UTF-8 bytes from 0x80 up pass; as negative chars they would
  // fail the comparison.
  const bool clean = std::all_of(address.begin(), address.end(),
                                 [](unsigned char c) { return c > 0x20 && c != 0x7f; });
  if (!clean)
    return "the address contains spaces or control characters";
  return std::nullopt;
}

std::optional<std::string> Application::OpenUrl(std::string_view address) {
  if (auto error = CheckOpenableAddress(address))
    return error;
  return opener_->Open(std::string(address));
}

}  // namespace engine
