// Reads the statements describing one voice: wave, pitch, envelope, filters, level and timing.
#include "platform/synth/voice_reader.h"

#include <algorithm>
#include <array>
#include <functional>

#include "platform/synth/limits.h"

namespace synth {
namespace {

// Parses the statements of one voice into a Voice, one Statement at a time. VoiceReader::Read
// checks the keyword against those already seen, then either hands the words to a helper such as
// ReadGlide or reads the value directly, and lastly requires that no word is left over. The first
// problem found is returned and reading stops there, so a Voice may be partly filled after a
// failure. seen_ is never cleared, so each voice needs its own VoiceReader. Finish belongs after
// the last statement, because it judges settings that may arrive in any order.
constexpr std::array<std::string_view, 11> kKeywords = {
    "wave", "freq", "pitch", "env", "filter", "gain", "pan", "at", "hold", "vibrato", "arp"};

using ReadValue = std::function<Problem(Statement&, double&)>;

// VALUE [> VALUE] [in SECONDS]
Problem ReadGlide(Statement& s, const ReadValue& read, Glide& glide) {
  // `read` supplies the unit and range, so both ends of a glide are checked alike. With "440 > 220
  // in 0.5", from becomes 440, to 220 and seconds 0.5.
  if (Problem p = read(s, glide.from))
    return p;
  // A lone value becomes a glide that stays put, and any earlier target or time is overwritten.
  glide.to = glide.from;
  glide.seconds = 0;
  if (s.Accept(">")) {
    if (Problem p = read(s, glide.to))
      return p;
    // Looked for only after a target, so "440 in 2" leaves "in" unread and Read rejects it through
    // End.
    if (s.Accept("in")) {
      if (Problem p = s.Seconds("glide time", limits::kMaxStartSeconds, glide.seconds))
        return p;
    }
  }
  return std::nullopt;
}

Problem ReadWave(Statement& s, Voice& voice) {
  std::string_view name;
  if (Problem p = s.Word("wave name", name))
    return p;
  if (name == "sine") {
    voice.wave = Wave::kSine;
  } else if (name == "square") {
    voice.wave = Wave::kSquare;
    // The pulse width is optional; without it voice.pulse_width keeps the value it had.
    if (!s.AtEnd())
      return s.Number("pulse width", 0.01, 0.99, voice.pulse_width);
  } else if (name == "saw") {
    voice.wave = Wave::kSaw;
  } else if (name == "triangle") {
    voice.wave = Wave::kTriangle;
  } else if (name == "noise") {
    voice.wave = Wave::kNoise;
  } else if (name == "fm") {
    voice.wave = Wave::kFm;
    // The ratio is a required single number, while the index that follows may glide.
    if (Problem p = s.Number("ratio", 0.01, limits::kMaxFmRatio, voice.fm_ratio))
      return p;
    return ReadGlide(
        s, [](Statement& st, double& v) { return st.Number("index", 0, limits::kMaxFmIndex, v); },
        voice.fm_index);
  } else {
    return s.Error("wave: unknown wave '" + std::string(name) +
                   "' (sine, square, saw, triangle, noise or fm)");
  }
  return std::nullopt;
}

Problem ReadEnvelope(Statement& s, Envelope& env) {
  const double max = limits::kMaxEnvelopeSeconds;
  if (s.Accept("perc")) {
    // Replaces the whole envelope, so nothing from an earlier value survives. Zero sustain and
    // release leave just attack and decay to be read.
    env = Envelope{.percussive = true, .sustain = 0, .release = 0};
    if (Problem p = s.Seconds("attack", max, env.attack))
      return p;
    return s.Seconds("decay", max, env.decay);
  }
  env = Envelope{};
  if (Problem p = s.Seconds("attack", max, env.attack))
    return p;
  if (Problem p = s.Seconds("decay", max, env.decay))
    return p;
  if (Problem p = s.Number("sustain", 0, 1, env.sustain))
    return p;
  return s.Seconds("release", max, env.release);
}

Problem ReadFilter(Statement& s, Filter& filter) {
  std::string_view kind;
  if (Problem p = s.Word("filter kind", kind))
    return p;
  if (kind == "lowpass")
    filter.kind = FilterKind::kLowPass;
  else if (kind == "highpass")
    filter.kind = FilterKind::kHighPass;
  else if (kind == "bandpass")
    filter.kind = FilterKind::kBandPass;
  else
    return s.Error("filter: unknown kind '" + std::string(kind) +
                   "' (lowpass, highpass or bandpass)");
  // The glide takes its words first, so "q" comes last: in "lowpass 2000 > 300 in 0.4 q 2"
  // ReadGlide stops before "q".
  if (Problem p = ReadGlide(
          s, [](Statement& st, double& v) { return st.Frequency("cutoff", v); }, filter.cutoff))
    return p;
  if (s.Accept("q"))
    return s.Number("q", limits::kMinQ, limits::kMaxQ, filter.q);
  return std::nullopt;
}

// Everything after the rate is an offset: "arp 8 0 4 7" gives rate 8 and offsets 0, 4 and 7.
Problem ReadArpeggio(Statement& s, Arpeggio& arp) {
  if (Problem p = s.Number("rate", 0.1, limits::kMaxModulationRate, arp.rate))
    return p;
  arp.semitones.clear();
  while (!s.AtEnd()) {
    // Tested before the next word is parsed, so the list never grows past the limit.
    if (static_cast<int>(arp.semitones.size()) == limits::kMaxArpeggioNotes)
      return s.Error("arp: at most " + std::to_string(limits::kMaxArpeggioNotes) + " offsets");
    double offset = 0;
    if (Problem p = s.Number("offset", -limits::kMaxSemitones, limits::kMaxSemitones, offset))
      return p;
    arp.semitones.push_back(offset);
  }
  if (arp.semitones.size() < 2)
    return s.Error("arp: give a rate and at least two semitone offsets");
  return std::nullopt;
}

}  // namespace

bool VoiceReader::IsKeyword(std::string_view word) {
  return std::find(kKeywords.begin(), kKeywords.end(), word) != kKeywords.end();
}

// Expects a keyword that IsKeyword accepts, since the last branch does not check its key.
Problem VoiceReader::Read(Statement& s, Voice& voice) {
  const std::string_view key = s.keyword();
  if (key == "filter") {
    // Filters may repeat, up to a limit, and so skip the duplicate check that covers the other
    // keywords.
    if (static_cast<int>(voice.filters.size()) == limits::kMaxFilters)
      return s.Error("filter: at most " + std::to_string(limits::kMaxFilters) + " per voice");
  } else if (std::find(seen_.begin(), seen_.end(), key) != seen_.end()) {
    return s.Error(std::string(key) + " is given twice in this voice");
  }
  // Recorded before the value is parsed; the freq and pitch check below looks up the other
  // keyword, so this entry does not trip it.
  seen_.emplace_back(key);

  Problem problem;
  if (key == "wave") {
    problem = ReadWave(s, voice);
  } else if (key == "freq" || key == "pitch") {
    const bool fixed = key == "freq";
    // The reverse is allowed: an instrument voice may use freq and then ignores the note.
    if (!fixed && !in_instrument_)
      return s.Error("pitch: an effect has no note to follow; use freq");
    const std::string_view other = fixed ? "pitch" : "freq";
    if (std::find(seen_.begin(), seen_.end(), other) != seen_.end())
      return s.Error("freq and pitch cannot both be set in one voice");
    voice.fixed_pitch = fixed;
    ReadValue read = [](Statement& st, double& v) { return st.Frequency("frequency", v); };
    // The same glide syntax carries Hz for freq and semitones relative to the note for pitch;
    // fixed_pitch tells the renderer which one it holds.
    if (!fixed) {
      read = [](Statement& st, double& v) {
        return st.Number("semitones", -limits::kMaxSemitones, limits::kMaxSemitones, v);
      };
    }
    problem = ReadGlide(s, read, voice.pitch);
  } else if (key == "env") {
    problem = ReadEnvelope(s, voice.envelope);
  } else if (key == "filter") {
    // The filter is added before it is parsed, so a failed statement leaves a partly read entry
    // behind.
    problem = ReadFilter(s, voice.filters.emplace_back());
  } else if (key == "gain") {
    problem = s.Number("gain", 0, limits::kMaxGain, voice.gain);
  } else if (key == "pan") {
    problem = s.Number("pan", -1, 1, voice.pan);
  } else if (key == "at") {
    problem = s.Seconds("start", limits::kMaxStartSeconds, voice.at);
  } else if (key == "hold") {
    if (in_instrument_)
      return s.Error("hold: in an instrument the note length sets the hold");
    double hold = 0;
    problem = s.Seconds("hold", limits::kMaxStartSeconds, hold);
    voice.hold = hold;
  } else if (key == "vibrato") {
    problem = s.Number("rate", 0, limits::kMaxModulationRate, voice.vibrato.rate);
    // Each later read runs only if the earlier ones succeeded, which keeps the first error.
    // "vibrato 5 0.3 after 0.2" sets rate 5, depth 0.3 and a delay of 0.2 seconds.
    if (!problem)
      problem = s.Number("depth", 0, 12, voice.vibrato.depth);
    if (!problem && s.Accept("after"))
      problem = s.Seconds("delay", limits::kMaxStartSeconds, voice.vibrato.delay);
  } else {
    // Takes "arp" by elimination. A keyword added to kKeywords needs its own branch above, or it
    // would be read as an arpeggio.
    problem = ReadArpeggio(s, voice.arpeggio);
  }
  return problem ? problem : s.End();
}

Problem VoiceReader::Finish(const Voice& voice) const {
  const Envelope& env = voice.envelope;
  // Only an effect voice whose envelope sustains above zero needs a hold. The error uses
  // voice.line because no single statement is at fault.
  if (!in_instrument_ && !env.percussive && env.sustain > 0 && !voice.hold)
    return ScoreError{voice.line,
                      "voice: give hold (how long it sustains) or use a percussive envelope"};
  return std::nullopt;
}

}  // namespace synth
