// Runs the real program headless, as a separate process with an argument vector, and reads back
// the event log it wrote.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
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

// Runs quibzy --headless with `args` plus --data-dir and --events in `workspace`.
RunResult RunQuibzy(const Workspace& workspace, std::vector<std::string> args,
                    const std::string& events_name = "events.jsonl");

}  // namespace e2e
