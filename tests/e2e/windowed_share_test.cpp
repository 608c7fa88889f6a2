// Sharing in the real window: the program runs under its own Xvfb, plays a game to the result
// screen and presses share. The X clipboard (read with xclip while the program serves it) holds
// the share text, a compressed picture lands in the pictures folder the desktop's
// user-dirs.dirs names, and the toast is on the program's own screenshot for about two seconds.
#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/quibzy_runner.h"

extern char** environ;

namespace e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::optional<fs::path> FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= folders.size();) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    const fs::path candidate = fs::path(folders.substr(start, end - start)) / name;
    if (::access(candidate.c_str(), X_OK) == 0)
      return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

// A child process started with an argument vector; stdout to `out_fd` (or /dev/null), stderr to
// a file; killed at the end of the test if it still runs. It inherits every descriptor that is
// not close-on-exec.
class Child {
 public:
  Child(std::vector<std::string> args, const std::vector<std::string>& env, int out_fd = -1,
        const fs::path& err_file = "/dev/null") {
    std::vector<char*> argv;
    for (std::string& a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_copy = env;
    std::vector<char*> envp;
    for (std::string& e : env_copy)
      envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out_fd >= 0)
      posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    else
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (pid_ > 0 && !Wait(0)) {
      ::kill(pid_, SIGKILL);
      Wait(10);
    }
  }
  bool started() const { return pid_ > 0; }
  void Signal(int signal) const {
    if (pid_ > 0)
      ::kill(pid_, signal);
  }
  // Waits up to `seconds` for the exit; returns whether it exited.
  bool Wait(double seconds) {
    if (status_)
      return true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    do {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = status;
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < until);
    return false;
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Reads what a child writes to `fd` until it closes it or `seconds` pass.
std::string ReadAll(int fd, double seconds) {
  std::string out;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  char chunk[4096];
  while (std::chrono::steady_clock::now() < until) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0)
      continue;
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got <= 0)
      break;
    out.append(chunk, static_cast<std::size_t>(got));
  }
  return out;
}

// The environment of the test with these variables replaced.
std::vector<std::string> Environment(const std::vector<std::pair<std::string, std::string>>& set) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    bool replaced = false;
    for (const auto& [name, value] : set)
      replaced = replaced || entry.starts_with(name + "=");
    if (!replaced)
      env.push_back(entry);
  }
  for (const auto& [name, value] : set)
    env.push_back(name + "=" + value);
  return env;
}

// Under the sanitiser, a windowed run's leak check reports what the desktop's libraries keep
// (D-Bus, and the OpenGL driver that is unloaded before the check, so its frames cannot be
// named for a suppression). The headless runs check our code for leaks; here every other
// report still fails the test.
std::string WithoutLeakChecks() {
  const char* options = std::getenv("ASAN_OPTIONS");
  return std::string(options != nullptr ? options : "") + (options != nullptr ? ":" : "") +
         "detect_leaks=0";
}

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
  // The mean brightness (0..255) of a rectangle.
  double Brightness(int x0, int y0, int x1, int y1) const {
    double sum = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        sum += (p[0] + p[1] + p[2]) / 3.0;
      }
    }
    return sum / ((x1 - x0) * (y1 - y0));
  }
};

std::optional<Picture> ReadPng(const fs::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, file.c_str()) == 0)
    return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  Picture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) == 0)
    return std::nullopt;
  return picture;
}

bool WaitFor(const std::function<bool()>& ready, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!ready()) {
    if (std::chrono::steady_clock::now() >= until)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    files.push_back(it->path());
  return files;
}

TEST(WindowedShareTest, ClipboardPicturesFolderAndToastInARealWindow) {
  const std::optional<fs::path> xvfb = FindProgram("Xvfb");
  const std::optional<fs::path> xclip = FindProgram("xclip");
  ASSERT_TRUE(xvfb && xclip) << "needs Xvfb and xclip: run scripts/install-deps.sh";
  Workspace w;

  // Our own X server on a display it picks itself, so parallel tests never collide.
  int display_pipe[2];
  ASSERT_EQ(::pipe(display_pipe), 0);
  ::fcntl(display_pipe[0], F_SETFD, FD_CLOEXEC);
  Child server({xvfb->string(), "-displayfd", std::to_string(display_pipe[1]), "-screen", "0",
                "1280x1024x24", "-nolisten", "tcp"},
               Environment({}));
  ::close(display_pipe[1]);
  ASSERT_TRUE(server.started());
  std::string display = ReadAll(display_pipe[0], 20);
  ::close(display_pipe[0]);
  ASSERT_FALSE(display.empty()) << "Xvfb did not start";
  display = ":" + display.substr(0, display.find('\n'));

  // The desktop names the pictures folder in user-dirs.dirs, under a name only it knows.
  const fs::path home = w.File("home");
  fs::create_directories(home / ".config");
  std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  const auto env = Environment({{"DISPLAY", display},
                                {"HOME", home.string()},
                                {"XDG_CONFIG_HOME", (home / ".config").string()},
                                {"XDG_DATA_HOME", (home / ".local/share").string()},
                                {"XDG_CACHE_HOME", (home / ".cache").string()},
                                {"SDL_AUDIODRIVER", "dummy"},
                                {"ASAN_OPTIONS", WithoutLeakChecks()}});

  // A survival game left alone ends by itself; the result screen is up by 21 s of game time.
  // Ten game steps a second keep the run short in real time.
  const fs::path before = w.File("before.png"), toast = w.File("toast.png"),
                 after = w.File("after.png");
  const fs::path script = w.Script(
      "1 click ButtonSurvivalMode\n3 click ButtonStart\n"
      "23.5 screenshot " +
      before.string() +
      "\n"
      "24 click ButtonShare\n24.5 answer-gate\n"
      "25 screenshot " +
      toast.string() +
      "\n"
      "27.5 screenshot " +
      after.string() +
      "\n"
      "300 quit\n");
  const fs::path events = w.File("events.jsonl");
  Child game(
      {QUIBZY_BINARY, "--seed", "12", "--panel", "ModesPanel", "--fixed-dt", "0.1", "--data-dir",
       w.File("data").string(), "--events", events.string(), "--script", script.string()},
      env, -1, w.File("quibzy.stderr"));
  ASSERT_TRUE(game.started());

  const fs::path shared_folder = home / "Bilder" / "Quibzy";
  ASSERT_TRUE(WaitFor([&] { return fs::exists(after); }, 90))
      << "no share within 90 s; stderr: " << std::ifstream(w.File("quibzy.stderr")).rdbuf();

  // The program serves the clipboard, so it is read while the program runs.
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  ::fcntl(out[0], F_SETFD, FD_CLOEXEC);
  std::string clipboard;
  {
    Child reader({xclip->string(), "-o", "-selection", "clipboard"}, env, out[1]);
    ::close(out[1]);
    clipboard = ReadAll(out[0], 10);
    ::close(out[0]);
  }
  game.Signal(SIGTERM);
  EXPECT_TRUE(game.Wait(10));
  // A sanitiser's report fails the test whatever else holds.
  std::ifstream err(w.File("quibzy.stderr"));
  for (std::string line; std::getline(err, line);) {
    EXPECT_FALSE(line.starts_with("SUMMARY: ") && line.find("Sanitizer") != std::string::npos)
        << line;
  }

  RunResult run;
  std::ifstream in(events);
  for (std::string line; std::getline(in, line);)
    run.events.push_back(json::parse(line, nullptr, false));
  const json share = run.First("share");
  ASSERT_FALSE(share.is_null());
  EXPECT_EQ(clipboard, "Quibzy\n" + share["text"].get<std::string>());
  EXPECT_TRUE(clipboard.starts_with("Quibzy\nI scored 0 in SURVIVAL Mode #Quibzy!")) << clipboard;
  EXPECT_EQ(run.First("service", "name", "share sheet")["implementation"],
            "desktop, pictures to " + shared_folder.string());
  EXPECT_NE(
      run.First("service", "name", "clipboard")["implementation"].get<std::string>().find("x11"),
      std::string::npos);

  // One compressed picture of the whole screen, named by the time, where the desktop says.
  const std::vector<fs::path> pictures = FilesIn(shared_folder);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_TRUE(pictures[0].filename().string().starts_with("quibzy-"));
  EXPECT_EQ(pictures[0].extension(), ".png");
  EXPECT_LT(fs::file_size(pictures[0]), 1024u * 1024u);
  const std::optional<Picture> picture = ReadPng(pictures[0]);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 1080);
  EXPECT_EQ(picture->height, 1920);
  EXPECT_FALSE(fs::exists(home / "Pictures"));

  // The toast's dark plate (bottom centre of the screen) is there a second after the press
  // and gone three and a half seconds after it.
  const std::optional<Picture> shot_before = ReadPng(before), shot_toast = ReadPng(toast),
                               shot_after = ReadPng(after);
  ASSERT_TRUE(shot_before && shot_toast && shot_after);
  const auto plate = [](const Picture& p) { return p.Brightness(80, 1510, 1000, 1690); };
  EXPECT_LT(plate(*shot_toast), 0.6 * plate(*shot_before));
  EXPECT_GT(plate(*shot_after), 0.9 * plate(*shot_before));
}

}  // namespace
}  // namespace e2e
