// The windowed program under a virtual X display of its own (Xvfb on a free display number,
// with openbox as window manager, so windows can be minimised and closed as a person does),
// driven with xdotool and wmctrl. Child processes are started with an argument vector.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// A child process; killed (SIGKILL) if still running when the object goes.
class Child {
 public:
  // Starts `argv` with `env` added to this process's environment; stdout and stderr go to
  // `output` when given, else nowhere.
  static std::unique_ptr<Child> Start(const std::vector<std::string>& argv,
                                      const std::vector<std::string>& env = {},
                                      const std::filesystem::path& output = {});
  ~Child();
  pid_t pid() const { return pid_; }
  // The exit status (128 + signal for a signal); none if it runs on past `timeout`.
  std::optional<int> Wait(std::chrono::milliseconds timeout);
  void Signal(int signal) const;
  // User plus system CPU time so far, in seconds.
  double CpuSeconds() const;

 private:
  explicit Child(pid_t pid) : pid_(pid) {}
  pid_t pid_;
  std::optional<int> status_;
};

// The program on PATH, or none.
std::optional<std::filesystem::path> FindProgram(const std::string& name);

class XSession {
 public:
  // The tool a session needs that is not installed, if any.
  static std::optional<std::string> MissingTool();
  // Xvfb with a 1366 x 768 screen and openbox, both accepting requests; none (with the reason)
  // when a tool is missing or either does not start.
  static std::unique_ptr<XSession> Start(std::string* why_not);
  ~XSession();

  // "DISPLAY=:N", for a child's environment.
  std::string displayVariable() const { return "DISPLAY=:" + std::to_string(display_); }
  // Runs a tool on this display to its end; its standard output.
  std::string Run(const std::vector<std::string>& argv, int* status = nullptr) const;
  // The id of the visible window of process `pid` once the window manager manages it, waiting
  // up to `timeout` for it.
  std::optional<std::string> WindowOf(pid_t pid, std::chrono::milliseconds timeout) const;
  // The window's inner size.
  bool WindowSize(const std::string& window, int* width, int* height) const;
  // A left click at a point of the game's logical 1080 x 1920 screen (origin bottom left),
  // letterboxed into the window as the game draws it.
  void ClickScreenPoint(const std::string& window, float x, float y) const;
  void Key(const std::string& window, const std::string& key) const;
  // Writes a picture of the whole display (xwd format).
  void Screenshot(const std::filesystem::path& file) const;

 private:
  int display_ = 0;
  std::unique_ptr<Child> server_;
  std::unique_ptr<Child> window_manager_;
};

}  // namespace e2e
