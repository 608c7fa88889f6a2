// Spawning the program and reading its event log.
#include "tests/e2e/quibzy_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>

// Turns one launch of the program into a RunResult that tests can query. StartQuibzy builds the
// command line, sends standard error to a file in the workspace and returns the process id with
// the paths of both output files. FinishQuibzy waits for that process before it reads the files,
// and RunQuibzy is the two in a row. The Workspace must outlive the FinishQuibzy call, since its
// destructor deletes the folder holding those files.
extern char** environ;

namespace e2e {

std::vector<nlohmann::json> RunResult::Named(const std::string& name) const {
  std::vector<nlohmann::json> out;
  for (const auto& e : events) {
    if (e.value("event", "") == name)
      out.push_back(e);
  }
  return out;
}

nlohmann::json RunResult::First(const std::string& name, const std::string& key,
                                const nlohmann::json& value) const {
  for (const auto& e : events) {
    if (e.value("event", "") != name)
      continue;
    // With the default empty key the name alone decides, so `value` is ignored.
    if (key.empty() || (e.contains(key) && e[key] == value))
      return e;
  }
  return nullptr;
}

Workspace::Workspace() {
  static std::atomic<int> counter{0};
  // The process id separates test programs running at once, the counter the workspaces within one:
  // process 812 gets quibzy-e2e-812-0, then quibzy-e2e-812-1.
  path_ = std::filesystem::temp_directory_path() /
          ("quibzy-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // Process ids are reused, so a folder left by an earlier run may already have this name.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

Workspace::~Workspace() {
  // Taking the error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path Workspace::Script(const std::string& text) const {
  static std::atomic<int> counter{0};
  const auto file = path_ / ("script-" + std::to_string(counter++) + ".txt");
  std::ofstream(file) << text;
  return file;
}

StartedQuibzy StartQuibzy(const Workspace& workspace, std::vector<std::string> args,
                          const std::string& events_name, const Launch& launch) {
  StartedQuibzy started;
  started.events = workspace.File(events_name);
  // A wrapper comes first and so becomes argv[0], the command that is spawned; the program and its
  // options follow as its arguments.
  std::vector<std::string> argv_text = launch.wrapper;
  argv_text.insert(argv_text.end(), {QUIBZY_BINARY, "--headless"});
  if (launch.dataDir)
    argv_text.insert(argv_text.end(), {"--data-dir", (workspace.path() / "data").string()});
  argv_text.insert(argv_text.end(), {"--events", started.events.string()});
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  // These pointers refer into the strings of argv_text, which must not change until the spawn is
  // done.
  std::vector<char*> argv;
  for (std::string& a : argv_text)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment_text =
      launch.environment.value_or(std::vector<std::string>{});
  std::vector<char*> environment;
  for (std::string& variable : environment_text)
    environment.push_back(variable.data());
  environment.push_back(nullptr);

  pid_t child = 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The program's own warnings go to a file beside the log, not into the test output.
  started.stderrFile = workspace.path() / (events_name + ".stderr");
  posix_spawn_file_actions_addopen(&actions, 2, started.stderrFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // An environment that is set but empty gives the child no variables at all; only an unset one
  // passes on the test's own.
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(),
                                   launch.environment ? environment.data() : environ);
  posix_spawn_file_actions_destroy(&actions);
  // On failure pid stays -1, which FinishQuibzy answers with exit code -1 and no events.
  if (spawned == 0)
    started.pid = child;
  return started;
}

RunResult RunQuibzy(const Workspace& workspace, std::vector<std::string> args,
                    const std::string& events_name, const Launch& launch) {
  return FinishQuibzy(StartQuibzy(workspace, std::move(args), events_name, launch));
}

RunResult FinishQuibzy(const StartedQuibzy& started) {
  RunResult run;
  if (started.pid < 0)
    return run;
  const pid_t child = started.pid;
  int status = 0;
  waitpid(child, &status, 0);
  // Death by a signal is reported as a shell does: SIGTERM, 15, gives 143.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // A sanitiser's report (a leak, a bad access, undefined behaviour) fails the test whatever
  // the test checks, and is shown, since the workspace holding it is removed.
  std::ifstream err(started.stderrFile);
  std::ostringstream report;
  report << err.rdbuf();
  std::istringstream lines(report.str());
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("SUMMARY: ") && line.find("Sanitizer") != std::string::npos) {
      ADD_FAILURE() << "quibzy under the sanitiser:\n" << report.str();
      break;
    }
  }

  std::ifstream in(started.events);
  for (std::string line; std::getline(in, line);) {
    // Parsing without exceptions lets a line that is not valid JSON, such as one cut short when
    // the program was killed, be skipped.
    nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
    if (!e.is_discarded())
      run.events.push_back(std::move(e));
  }
  return run;
}

}  // namespace e2e
