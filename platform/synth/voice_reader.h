// Reads the statements describing one voice: wave, pitch, envelope, filters, level and timing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/synth/score.h"
#include "platform/synth/statement.h"

namespace synth {

class VoiceReader {
 public:
  // Instrument voices take their pitch from the note (`pitch`); effect voices have a fixed
  // pitch (`freq`) and their own `hold`.
  explicit VoiceReader(bool in_instrument) : in_instrument_(in_instrument) {}

  static bool IsKeyword(std::string_view word);

  Problem Read(Statement& statement, Voice& voice);
  // Checks made once every statement of the voice is in.
  Problem Finish(const Voice& voice) const;

 private:
  bool in_instrument_;
  std::vector<std::string> seen_;
};

}  // namespace synth
