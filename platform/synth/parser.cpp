// Turns score text into the score model, or into the first error with its line.
#include "platform/synth/parser.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/synth/lane_reader.h"
#include "platform/synth/limits.h"
#include "platform/synth/note_name.h"
#include "platform/synth/statement.h"
#include "platform/synth/voice_reader.h"

namespace synth {
namespace {

// Reads a score one statement at a time and checks it in two stages. Read sends a statement to a
// setting, to a new block or to the block that is open, and fills score_ as it goes. Names in
// pattern rows and song lines are only stored at that point, because they may be defined further
// down; Finish looks them up and applies the rules that depend on the whole score. ParseScore runs
// Read on the statements in order, then Finish, then TakeScore, and drops the half-filled score at
// the first error.
constexpr std::array<std::string_view, 10> kSettings = {
    "volume", "stereo", "seed", "echo", "length", "tempo", "steps", "bar", "loop", "song"};
// Read looks these up only while an instrument block is open, yet IsKeyword bars them as names
// everywhere.
constexpr std::array<std::string_view, 4> kInstrumentSettings = {"gain", "pan", "gate", "note"};
constexpr std::array<std::string_view, 3> kBlocks = {"voice", "instrument", "pattern"};

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// Compares plain ASCII ranges, so neither the locale nor the sign of char changes the answer.
bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Leaves out '*', which lets ReadSong split a repeat count from a name at the first star.
bool IsName(std::string_view word) {
  if (word.empty() || !IsLetter(word[0]))
    return false;
  return std::all_of(word.begin(), word.end(), [](char c) {
    return IsLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// Read tests for settings and blocks before it looks at the open block, so a pattern row that
// began with a name like 'tempo' would close the pattern and be read as a setting.
bool IsKeyword(std::string_view word) {
  return Contains(kSettings, word) || Contains(kInstrumentSettings, word) ||
         Contains(kBlocks, word) || VoiceReader::IsKeyword(word);
}

// One word of a song line, kept with its line for errors until ResolveNames turns the name into
// pattern indices.
struct SongEntry {
  int line = 0;
  std::string name;
  int repeats = 1;
};

class ScoreParser {
 public:
  Problem Read(Statement& s);
  Problem Finish();
  // Moves the score out, so it is for one call, after Finish has succeeded.
  Score TakeScore() { return std::move(score_); }

 private:
  enum class Block { kNone, kInstrument, kVoice, kPattern };

  // Looks the voice up afresh on each call, since adding a voice or an instrument can move the
  // earlier ones in memory. The list that voice_in_instrument_ selects must not be empty, which
  // holds while block_ is kVoice.
  Voice& CurrentVoice() {
    return voice_in_instrument_ ? score_.instruments.back().voices.back() : score_.voices.back();
  }
  Problem CloseBlock();
  Problem ReadSetting(Statement& s);
  Problem ReadEcho(Statement& s);
  Problem ReadSong(Statement& s);
  Problem StartVoice(Statement& s, Block before);
  Problem StartNamed(Statement& s, std::string& name);
  Problem ReadInstrumentSetting(Statement& s);
  Problem ReadLaneInto(Statement& s);
  Problem ResolveNames();

  Score score_;
  Block block_ = Block::kNone;
  // Tells which list the latest voice went into.
  bool voice_in_instrument_ = false;
  // Holds a reader whenever block_ is kVoice; StartVoice replaces it for each new voice.
  std::optional<VoiceReader> voice_reader_;
  std::vector<std::string> settings_seen_;
  std::vector<std::string> instrument_settings_seen_;
  std::vector<SongEntry> song_entries_;
};

Problem ScoreParser::Read(Statement& s) {
  const std::string_view key = s.keyword();
  // CloseBlock resets block_, so the kind of block that was open is saved here for StartVoice.
  const Block before = block_;
  // A setting from kSettings ends the open block too. With instrument, tempo, voice in that order,
  // the voice goes to score_.voices and the instrument is left without one, which ResolveNames
  // reports.
  if (Contains(kSettings, key) || Contains(kBlocks, key)) {
    if (Problem p = CloseBlock())
      return p;
  }
  if (Contains(kSettings, key))
    return ReadSetting(s);
  if (key == "voice")
    return StartVoice(s, before);
  if (key == "instrument") {
    if (static_cast<int>(score_.instruments.size()) == limits::kMaxInstruments)
      return s.Error("instrument: at most " + std::to_string(limits::kMaxInstruments));
    Instrument& instrument = score_.instruments.emplace_back();
    instrument.line = s.line();
    // Duplicates are tracked per instrument, so each one may set its own gain or pan.
    instrument_settings_seen_.clear();
    block_ = Block::kInstrument;
    return StartNamed(s, instrument.name);
  }
  if (key == "pattern") {
    if (static_cast<int>(score_.patterns.size()) == limits::kMaxPatterns)
      return s.Error("pattern: at most " + std::to_string(limits::kMaxPatterns));
    Pattern& pattern = score_.patterns.emplace_back();
    pattern.line = s.line();
    block_ = Block::kPattern;
    return StartNamed(s, pattern.name);
  }

  switch (block_) {
    // Once a voice is open its lines go to the voice reader, so an instrument's own settings must
    // come before its first voice.
    case Block::kVoice:
      if (VoiceReader::IsKeyword(key))
        return voice_reader_->Read(s, CurrentVoice());
      return s.Error("unknown voice setting '" + std::string(key) + "'");
    case Block::kInstrument:
      if (Contains(kInstrumentSettings, key))
        return ReadInstrumentSetting(s);
      if (VoiceReader::IsKeyword(key))
        return s.Error(std::string(key) + " belongs in a voice: start one with 'voice'");
      return s.Error("unknown instrument setting '" + std::string(key) + "'");
    case Block::kPattern:
      // A name that matches no instrument is not caught against the instrument list here, but in
      // ResolveNames.
      return ReadLaneInto(s);
    case Block::kNone:
      break;
  }
  if (VoiceReader::IsKeyword(key))
    return s.Error(std::string(key) + " belongs in a voice: start one with 'voice'");
  return s.Error("unknown setting '" + std::string(key) + "'");
}

// Lets the reader finish the open voice. This must happen before StartVoice changes
// voice_in_instrument_ or replaces the reader, since CurrentVoice could then give a different
// voice.
Problem ScoreParser::CloseBlock() {
  Problem problem;
  if (block_ == Block::kVoice)
    problem = voice_reader_->Finish(CurrentVoice());
  block_ = Block::kNone;
  return problem;
}

Problem ScoreParser::ReadSetting(Statement& s) {
  const std::string key(s.keyword());
  // Handled before the duplicate test, which would otherwise refuse a second song line.
  if (key == "song")
    return ReadSong(s);
  if (std::find(settings_seen_.begin(), settings_seen_.end(), key) != settings_seen_.end())
    return s.Error(key + " is given twice");
  settings_seen_.push_back(key);

  Problem problem;
  if (key == "volume") {
    problem = s.Number("volume", 0, limits::kMaxGain, score_.volume);
  } else if (key == "stereo") {
    score_.stereo = true;
  } else if (key == "seed") {
    int seed = 0;
    // The upper limit fits in a 32-bit int and the lower one is 0, so the cast to unsigned loses
    // nothing.
    problem = s.Integer("seed", 0, 1'000'000'000, seed);
    score_.seed = static_cast<std::uint32_t>(seed);
  } else if (key == "echo") {
    problem = ReadEcho(s);
  } else if (key == "length") {
    double length = 0;
    problem = s.Seconds("length", limits::kMaxClipSeconds, length);
    // Seconds accepts 0, so an empty clip is refused here; testing problem first keeps an earlier
    // error from being replaced.
    if (!problem && length <= 0)
      problem = s.Error("length: must be more than 0");
    score_.length = length;
    score_.length_line = s.line();
  } else if (key == "tempo") {
    problem = s.Number("beats per minute", limits::kMinTempo, limits::kMaxTempo, score_.tempo);
  } else if (key == "steps") {
    problem = s.Integer("steps per beat", 1, limits::kMaxStepsPerBeat, score_.steps_per_beat);
  } else if (key == "bar") {
    problem = s.Integer("beats per bar", 1, limits::kMaxBeatsPerBar, score_.beats_per_bar);
  } else if (key == "loop") {
    score_.loop = true;
    score_.loop_line = s.line();
  }
  // End refuses leftover words, so 'loop 3' fails on the 3 although loop reads no value.
  return problem ? problem : s.End();
}

// echo DELAY FEEDBACK MIX, the delay in seconds or, with an "st" suffix, in grid steps.
Problem ScoreParser::ReadEcho(Statement& s) {
  Echo& echo = score_.echo.emplace();
  echo.line = s.line();
  const std::string_view delay = s.Peek();
  // Needs at least one character before the suffix: '3st' is three grid steps, while '3s' goes on
  // to Seconds.
  if (delay.size() > 2 && delay.ends_with("st")) {
    std::string_view word;
    if (Problem p = s.Word("delay", word))
      return p;
    // A small statement of its own hands Number the word without its suffix and keeps 'echo' at
    // the head of the error text.
    Statement steps(s.line(), {"echo", word.substr(0, word.size() - 2)});
    if (Problem p = steps.Number("delay in steps", 0.25, 64, echo.delay))
      return p;
    echo.delay_in_steps = true;
  } else {
    if (Problem p = s.Seconds("delay", limits::kMaxEchoDelaySeconds, echo.delay))
      return p;
    // Seconds allows values from 0 up, so the lower limit needs a test of its own.
    if (echo.delay < limits::kMinEchoDelaySeconds)
      return s.Error("echo: delay must be at least 1 ms");
  }
  if (Problem p = s.Number("feedback", 0, limits::kMaxEchoFeedback, echo.feedback))
    return p;
  return s.Number("mix", 0, 1, echo.mix);
}

// song NAME[*REPEATS] ...; several song lines play one after another.
Problem ScoreParser::ReadSong(Statement& s) {
  if (s.AtEnd())
    return s.Error("song: name the patterns to play, in order");
  // Statement lines count from 1, so 0 means no song line has been seen and the first one is kept.
  if (score_.song_line == 0)
    score_.song_line = s.line();
  while (!s.AtEnd()) {
    std::string_view word;
    if (Problem p = s.Word("pattern", word))
      return p;
    SongEntry entry{.line = s.line()};
    const std::size_t star = word.find('*');
    // 'verse*3' becomes the name verse with 3 repeats; without a star, repeats stays 1.
    if (star != std::string_view::npos) {
      Statement repeat(s.line(), {"song", word.substr(star + 1)});
      if (Problem p = repeat.Integer("repeat count", 1, limits::kMaxRepeats, entry.repeats))
        return p;
      word = word.substr(0, star);
    }
    entry.name = std::string(word);
    song_entries_.push_back(std::move(entry));
  }
  return std::nullopt;
}

// A voice right after an instrument or one of its voices belongs to that instrument; any other
// voice is one of an effect's.
Problem ScoreParser::StartVoice(Statement& s, Block before) {
  // Reads the previous voice's flag before overwriting it: instrument, voice, voice puts both
  // voices in the instrument.
  voice_in_instrument_ =
      before == Block::kInstrument || (before == Block::kVoice && voice_in_instrument_);
  Voice* voice = nullptr;
  if (voice_in_instrument_) {
    Instrument& instrument = score_.instruments.back();
    if (static_cast<int>(instrument.voices.size()) == limits::kMaxInstrumentVoices)
      return s.Error("voice: an instrument has at most " +
                     std::to_string(limits::kMaxInstrumentVoices) + " voices");
    voice = &instrument.voices.emplace_back();
  } else {
    if (static_cast<int>(score_.voices.size()) == limits::kMaxEffectVoices)
      return s.Error("voice: an effect has at most " + std::to_string(limits::kMaxEffectVoices) +
                     " voices");
    voice = &score_.voices.emplace_back();
    // An effect has no note to follow, so its voice starts with a steady 440 Hz.
    voice->fixed_pitch = true;
    voice->pitch = {.from = 440, .to = 440};
  }
  voice->line = s.line();
  // The reader must exist before block_ becomes kVoice, because Read and CloseBlock use it without
  // a check.
  voice_reader_.emplace(voice_in_instrument_);
  block_ = Block::kVoice;
  return s.End();
}

Problem ScoreParser::StartNamed(Statement& s, std::string& name) {
  const std::string key(s.keyword());
  std::string_view word;
  if (Problem p = s.Word("name", word))
    return p;
  if (!IsName(word))
    return s.Error(key + ": '" + std::string(word) +
                   "' is not a name (a letter, then letters, digits, _ or -)");
  if (IsKeyword(word))
    return s.Error(key + ": '" + std::string(word) + "' is a keyword, not a free name");
  name = std::string(word);
  // The new entry is already in its list under this name and counts itself, so only a count above
  // 1 means a duplicate. An instrument and a pattern may share a name.
  const bool taken = key == "instrument"
                         ? std::count_if(score_.instruments.begin(), score_.instruments.end(),
                                         [&](const Instrument& i) { return i.name == name; }) > 1
                         : std::count_if(score_.patterns.begin(), score_.patterns.end(),
                                         [&](const Pattern& p) { return p.name == name; }) > 1;
  if (taken)
    return s.Error(key + ": '" + name + "' is defined twice");
  return s.End();
}

Problem ScoreParser::ReadInstrumentSetting(Statement& s) {
  const std::string key(s.keyword());
  if (std::find(instrument_settings_seen_.begin(), instrument_settings_seen_.end(), key) !=
      instrument_settings_seen_.end())
    return s.Error(key + " is given twice in this instrument");
  instrument_settings_seen_.push_back(key);

  Instrument& instrument = score_.instruments.back();
  Problem problem;
  if (key == "gain") {
    problem = s.Number("gain", 0, limits::kMaxGain, instrument.gain);
  } else if (key == "pan") {
    problem = s.Number("pan", -1, 1, instrument.pan);
  } else if (key == "gate") {
    problem = s.Number("gate", 0.01, 1, instrument.gate);
  } else {
    std::string_view word;
    problem = s.Word("note", word);
    if (!problem) {
      const std::optional<int> midi = ParseNoteName(word);
      if (!midi)
        return s.Error("note: '" + std::string(word) + "' is not a note name such as C4");
      instrument.note = *midi;
    }
  }
  return problem ? problem : s.End();
}

Problem ScoreParser::ReadLaneInto(Statement& s) {
  Pattern& pattern = score_.patterns.back();
  if (static_cast<int>(pattern.lanes.size()) == limits::kMaxLanes)
    return s.Error("pattern " + pattern.name + ": at most " + std::to_string(limits::kMaxLanes) +
                   " rows");
  int steps = 0;
  if (Problem p = ReadLane(s, pattern.lanes.emplace_back(), steps))
    return p;
  // The new lane is already counted, so size 1 means the first row, whose length becomes the
  // pattern's. After a row of 16 steps, one of 12 is an error.
  if (pattern.lanes.size() == 1) {
    pattern.steps = steps;
  } else if (steps != pattern.steps) {
    return s.Error(std::string(s.keyword()) + ": the row has " + std::to_string(steps) +
                   " steps but the pattern's first row has " + std::to_string(pattern.steps));
  }
  return std::nullopt;
}

// Works on the complete lists, so a pattern may use an instrument defined below it, and a song
// line may come before its patterns.
Problem ScoreParser::ResolveNames() {
  for (const Instrument& instrument : score_.instruments) {
    if (instrument.voices.empty())
      return ScoreError{instrument.line, "instrument " + instrument.name + " has no voice"};
  }
  for (Pattern& pattern : score_.patterns) {
    if (pattern.lanes.empty())
      return ScoreError{pattern.line, "pattern " + pattern.name + " has no rows"};
    for (Lane& lane : pattern.lanes) {
      const auto found =
          std::find_if(score_.instruments.begin(), score_.instruments.end(),
                       [&](const Instrument& i) { return i.name == lane.instrument_name; });
      if (found == score_.instruments.end())
        return ScoreError{lane.line, "no instrument is named '" + lane.instrument_name + "'"};
      // A position rather than a pointer, so it stays right when the score is copied.
      lane.instrument = static_cast<int>(found - score_.instruments.begin());
    }
  }
  for (const SongEntry& entry : song_entries_) {
    const auto found = std::find_if(score_.patterns.begin(), score_.patterns.end(),
                                    [&](const Pattern& p) { return p.name == entry.name; });
    if (found == score_.patterns.end())
      return ScoreError{entry.line, "song: no pattern is named '" + entry.name + "'"};
    // Checked before inserting, and on the expanded length: 'A*3 B' counts as 4 and gives 0, 0, 0,
    // 1 when A is the first pattern and B the second.
    if (static_cast<int>(score_.song.size()) + entry.repeats > limits::kMaxSongEntries)
      return ScoreError{entry.line, "song: at most " + std::to_string(limits::kMaxSongEntries) +
                                        " patterns in all"};
    score_.song.insert(score_.song.end(), entry.repeats,
                       static_cast<int>(found - score_.patterns.begin()));
  }
  return std::nullopt;
}

Problem ScoreParser::Finish() {
  if (Problem p = CloseBlock())
    return p;
  // Must come before is_music, as score_.song stays empty until the names are resolved.
  if (Problem p = ResolveNames())
    return p;
  if (score_.is_music()) {
    if (!score_.voices.empty())
      return ScoreError{score_.voices.front().line,
                        "this voice is in no instrument, but music plays voices through "
                        "instruments"};
    if (score_.length)
      return ScoreError{score_.length_line,
                        "length: a piece's length comes from its song; length is for effects"};
    return std::nullopt;
  }
  if (score_.loop)
    return ScoreError{score_.loop_line, "loop: only a score with a song can loop"};
  // ReadEcho cannot judge this, since the song line may come after the echo line.
  if (score_.echo && score_.echo->delay_in_steps)
    return ScoreError{score_.echo->line, "echo: a delay in steps needs a song's tempo"};
  if (score_.voices.empty()) {
    return ScoreError{0, score_.patterns.empty() ? "the score has no voice and no song"
                                                 : "the score has patterns but no song line"};
  }
  return std::nullopt;
}

}  // namespace

// The text has to last only for this call: the statements hold views into it, but the score keeps
// its names as strings of its own.
std::variant<Score, ScoreError> ParseScore(std::string_view text) {
  if (text.size() > limits::kMaxTextBytes)
    return ScoreError{
        0, "the score is larger than " + std::to_string(limits::kMaxTextBytes / 1024) + " KiB"};
  ScoreParser parser;
  for (Statement& statement : SplitStatements(text)) {
    if (Problem p = parser.Read(statement))
      return *p;
  }
  if (Problem p = parser.Finish())
    return *p;
  return parser.TakeScore();
}

}  // namespace synth
