// Where shared text goes on the desktop: the system clipboard behind a small interface, so the
// sheet runs headless and tests can read what was copied.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace share {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Returns whether the text reached the clipboard.
  virtual bool SetText(std::string_view text) = 0;
  // Which implementation this is, for the start-up report.
  virtual std::string description() const = 0;
};

// Keeps every text it is given: for tests.
class RecordingClipboard : public Clipboard {
 public:
  bool SetText(std::string_view text) override {
    texts_.emplace_back(text);
    return true;
  }
  std::string description() const override { return "recording (for tests)"; }
  const std::vector<std::string>& texts() const { return texts_; }

 private:
  std::vector<std::string> texts_;
};

}  // namespace share
