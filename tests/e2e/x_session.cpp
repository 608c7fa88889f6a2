// Child processes, the virtual display and the X tools.
#include "tests/e2e/x_session.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

// Runs programs on a private X display, so that a test can find windows, click, type and take
// screenshots there. XSession::Start brings up the server, then the window manager on it, and
// keeps both as Child objects whose lifetime ends with the session. The other session methods hand
// an X tool to Run, which adds the session's display to the environment and blocks until the tool
// is done. A Child owns one process id until it is reaped; its recorded status then stops further
// waits and signals from touching that id.
extern char** environ;

namespace e2e {

namespace {

using namespace std::chrono_literals;

// How long the server and the window manager may take to start on a busy machine.
constexpr std::chrono::seconds kStartTimeout{60};

// Entries in `extra` win over inherited ones with the same name: "DISPLAY=:621" drops the
// inherited DISPLAY and is appended at the end. Names are compared whole, so DISPLAY does not
// replace DISPLAY_X.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
  std::vector<std::string> out;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string key = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const std::string& x : extra)
      replaced = replaced || x.substr(0, x.find('=')) == key;
    if (!replaced)
      out.push_back(entry);
  }
  out.insert(out.end(), extra.begin(), extra.end());
  return out;
}

// The result points into `strings`, which must stay alive and unchanged until the spawn. The
// closing null is how posix_spawn finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings)
    out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Folds both kinds of ending into one number, as shells do: exit code 3 stays 3, death by SIGKILL
// (9) becomes 137.
int StatusOf(int raw) {
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

}  // namespace

// Null when the spawn fails. argv[0] must be a path, since posix_spawn does not search PATH.
std::unique_ptr<Child> Child::Start(const std::vector<std::string>& argv,
                                    const std::vector<std::string>& env,
                                    const std::filesystem::path& output) {
  std::vector<std::string> args = argv;
  std::vector<std::string> environment = Environment(env);
  std::vector<char*> arg_pointers = Pointers(args);
  std::vector<char*> env_pointers = Pointers(environment);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string out = output.empty() ? "/dev/null" : output.string();
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // After the open above, so that stderr shares stdout's file and offset and neither overwrites
  // the other.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, arg_pointers[0], &actions, nullptr, arg_pointers.data(),
                                 env_pointers.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0)
    return nullptr;
  return std::unique_ptr<Child>(new Child(pid));
}

// Only an unreaped child is killed: once reaped, its id may belong to another process. The
// blocking wait leaves no zombie behind.
Child::~Child() {
  if (!status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

// Checks at least once, so a timeout of 0 is a plain "has it exited?". Empty means still running.
// The status is kept because the system hands it out only once; later calls return it at once.
std::optional<int> Child::Wait(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!status_) {
    int raw = 0;
    if (waitpid(pid_, &raw, WNOHANG) == pid_) {
      status_ = StatusOf(raw);
      break;
    }
    if (std::chrono::steady_clock::now() >= end)
      break;
    std::this_thread::sleep_for(10ms);
  }
  return status_;
}

void Child::Signal(int signal) const {
  if (!status_)
    kill(pid_, signal);
}

// User plus system time, fields 14 and 15 of the stat line, in clock ticks: 150 and 50 ticks at
// 100 a second give 2.0. The /proc entry lasts until Wait reaps the child.
double Child::CpuSeconds() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The fields after the command name, which is in brackets and may hold spaces.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  // Counting starts at 3 because the text was cut just after field 2, the command name.
  for (int n = 3; fields >> field && n <= 15; ++n) {
    if (n == 14 || n == 15)
      ticks += std::stod(field);
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The first match in PATH order wins. An empty entry inside PATH yields the bare name, looked up
// in the current directory.
std::optional<std::filesystem::path> FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(dir) / name;
    if (access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return std::nullopt;
}

// Start dereferences FindProgram's results for the server and the window manager without a test,
// relying on this check having passed.
std::optional<std::string> XSession::MissingTool() {
  for (const char* tool : {"Xvfb", "openbox", "xdotool", "wmctrl", "xprop", "xwd"}) {
    if (!FindProgram(tool))
      return std::string(tool) + " is not installed (scripts/install-deps.sh installs it)";
  }
  return std::nullopt;
}

std::unique_ptr<XSession> XSession::Start(std::string* why_not) {
  if (auto missing = MissingTool()) {
    *why_not = *missing;
    return nullptr;
  }
  auto session = std::unique_ptr<XSession>(new XSession());
  const auto end = std::chrono::steady_clock::now() + kStartTimeout;
  // Tests run in parallel, beside other servers: a number another server holds (its lock file)
  // makes this one exit at once, and the next is tried.
  const int first = 300 + static_cast<int>(getpid() % 2000);
  // Process 4321 tries displays 621 to 670. A server that never answers is killed by its Child at
  // the end of the pass; all attempts and the window manager share one deadline.
  for (int n = first; n < first + 50 && !session->server_; ++n) {
    if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
      continue;
    auto server = Child::Start({*FindProgram("Xvfb"), ":" + std::to_string(n), "-screen", "0",
                                "1366x768x24", "-nolisten", "tcp"});
    // Set before the probe, which reaches the server through the session's display variable.
    session->display_ = n;
    // Up once a client is served: the socket file appears before that, and a busy machine
    // can take seconds between the two.
    while (server && !server->Wait(0ms) && std::chrono::steady_clock::now() < end) {
      int status = 0;
      // Only the exit status matters: it shows that a client could connect. The property need not
      // exist yet, as no window manager runs.
      session->Run({"xprop", "-root", "-len", "0", "_NET_SUPPORTING_WM_CHECK"}, &status);
      if (status == 0) {
        session->server_ = std::move(server);
        break;
      }
      std::this_thread::sleep_for(20ms);
    }
  }
  if (!session->server_) {
    *why_not = "no X server could be started";
    return nullptr;
  }
  // The manager is up once it has named itself on the root window. One that could not connect
  // (the server still busy with another client) is started again.
  for (;;) {
    // Wait's result is tested for holding a status, so a manager that exited with code 0 is
    // started again too.
    if (!session->window_manager_ || session->window_manager_->Wait(0ms)) {
      session->window_manager_ =
          Child::Start({*FindProgram("openbox"), "--sm-disable"}, {session->displayVariable()});
    }
    int status = 0;
    session->Run({"wmctrl", "-m"}, &status);
    if (status == 0)
      break;
    if (std::chrono::steady_clock::now() >= end) {
      *why_not =
          "the window manager did not start within " + std::to_string(kStartTimeout.count()) + " s";
      // Dropping the session here also stops the server already running.
      return nullptr;
    }
    std::this_thread::sleep_for(20ms);
  }
  return session;
}

XSession::~XSession() {
  // The manager goes first, while its server still runs. SIGTERM then lets the server remove its
  // lock file, which would make Start skip that number; after two seconds it is killed.
  window_manager_.reset();
  if (server_)
    server_->Signal(SIGTERM);
  if (server_ && !server_->Wait(2000ms))
    server_.reset();
}

// Returns the tool's stdout and drops its stderr. There is no timeout: it blocks until the output
// ends and the tool exits. A failed spawn gives status 127.
std::string XSession::Run(const std::vector<std::string>& argv, int* status) const {
  std::vector<std::string> args = argv;
  if (auto program = FindProgram(args[0]))
    args[0] = program->string();
  std::vector<std::string> environment = Environment({displayVariable()});
  std::vector<char*> arg_pointers = Pointers(args);
  std::vector<char*> env_pointers = Pointers(environment);
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0)
    return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, arg_pointers[0], &actions, nullptr, arg_pointers.data(),
                                 env_pointers.data());
  posix_spawn_file_actions_destroy(&actions);
  // Without this the parent would hold a write end itself and the read loop would never see the
  // end of the output.
  close(pipe_fds[1]);
  std::string out;
  char buffer[4096];
  // Read before waiting: a tool with more output than the pipe holds would block on writing and
  // never exit.
  for (ssize_t n; failed == 0 && (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
    out.append(buffer, static_cast<std::size_t>(n));
  close(pipe_fds[0]);
  int raw = 0;
  if (failed == 0)
    waitpid(pid, &raw, 0);
  if (status != nullptr)
    *status = failed == 0 ? StatusOf(raw) : 127;
  return out;
}

// The first id found is kept, and later passes only check its state. Empty when the time runs out.
std::optional<std::string> XSession::WindowOf(pid_t pid, std::chrono::milliseconds timeout) const {
  const auto end = std::chrono::steady_clock::now() + timeout;
  std::string id;
  while (std::chrono::steady_clock::now() < end) {
    if (id.empty()) {
      std::istringstream ids(
          Run({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid)}));
      ids >> id;
    }
    // Managed: the window manager has framed it and set its state. Before that, a close or a
    // minimise asked of the manager is not carried out.
    if (!id.empty() && Run({"xprop", "-id", id, "WM_STATE"}).find("Normal") != std::string::npos)
      return id;
    std::this_thread::sleep_for(50ms);
  }
  return std::nullopt;
}

bool XSession::WindowSize(const std::string& window, int* width, int* height) const {
  std::istringstream lines(Run({"xdotool", "getwindowgeometry", "--shell", window}));
  *width = *height = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("WIDTH="))
      *width = std::stoi(line.substr(6));
    if (line.starts_with("HEIGHT="))
      *height = std::stoi(line.substr(7));
  }
  // False when no size was printed, for example because the window is gone; both outputs are then
  // 0.
  return *width > 0 && *height > 0;
}

// Takes a point on a 1080x1920 screen with y counted upwards, drawn centred at the largest scale
// that fits. In a 1366x768 window the scale is 0.4 and the left margin 467, so (540, 480) lands on
// pixel (683, 576).
void XSession::ClickScreenPoint(const std::string& window, float x, float y) const {
  int w = 0, h = 0;
  if (!WindowSize(window, &w, &h))
    return;
  const float scale = std::min(w / 1080.0f, h / 1920.0f);
  const float left = (w - 1080.0f * scale) / 2.0f;
  const float top = (h - 1920.0f * scale) / 2.0f;
  const int wx = static_cast<int>(std::lround(left + x * scale));
  const int wy = static_cast<int>(std::lround(top + (1920.0f - y) * scale));
  Run({"xdotool", "mousemove", "--window", window, std::to_string(wx), std::to_string(wy)});
  // The click goes wherever the pointer is, so the move must come first.
  Run({"xdotool", "click", "1"});
}

// The key goes to whichever window has the focus, hence the activation first; --sync waits until
// it has taken effect.
void XSession::Key(const std::string& window, const std::string& key) const {
  Run({"xdotool", "windowactivate", "--sync", window});
  Run({"xdotool", "key", key});
}

// Captures the whole display, not one window, in xwd's own dump format.
void XSession::Screenshot(const std::filesystem::path& file) const {
  Run({"xwd", "-root", "-silent", "-out", file.string()});
}

}  // namespace e2e
