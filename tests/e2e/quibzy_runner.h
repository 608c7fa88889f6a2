// Runs the real program headless, as a separate process with an argument vector, and reads back
// the event log it wrote.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct RunResult {
  int exitCode = -1;
  std::vector<nlohmann::json> events;

  // The events of that name, in order.
  std::vector<nlohmann::json> Named(const std::string& name) const;
  // The first event of that name whose field `key` equals `value`; null when there is none.
  nlohmann::json First(const std::string& name, const std::string& key = {},
                       const nlohmann::json& value = {}) const;
};

// A fresh folder for one test's player data and files, removed with the object.
class Workspace {
 public:
  Workspace();
  ~Workspace();
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path File(const std::string& name) const { return path_ / name; }
  // Writes a script file and returns its path.
  std::filesystem::path Script(const std::string& text) const;

 private:
  std::filesystem::path path_;
};

// How to start the program, beyond its arguments.
struct Launch {
  std::vector<std::string> wrapper;  // run through this command, e.g. setpriv or prlimit
  // The child's whole environment, "NAME=value" each; none: the test's own.
  std::optional<std::vector<std::string>> environment;
  bool dataDir = true;  // pass --data-dir <workspace>/data
};

// A copy of the program that was started and has not been waited for yet.
struct StartedQuibzy {
  int pid = -1;
  std::filesystem::path events;
  std::filesystem::path stderrFile;
};

// Starts quibzy --headless with `args` plus --data-dir and --events in `workspace`.
StartedQuibzy StartQuibzy(const Workspace& workspace, std::vector<std::string> args,
                          const std::string& events_name = "events.jsonl",
                          const Launch& launch = {});
// Waits for it to end and reads its event log.
RunResult FinishQuibzy(const StartedQuibzy& started);

// Starts quibzy and waits for it.
RunResult RunQuibzy(const Workspace& workspace, std::vector<std::string> args,
                    const std::string& events_name = "events.jsonl", const Launch& launch = {});

}  // namespace e2e
