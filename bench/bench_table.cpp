// Prints the benchmarks' results (Google Benchmark JSON files) as one table, each figure beside
// its target, in the units the targets are set in.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Joins a fixed list of rows to whatever runs the result files hold. ReadRuns keeps one run per
// benchmark, keyed by the name BaseName leaves. main then walks kRows in order, looks up each
// row's run by that name and has Figure turn it into a number in the row's unit. The row's goal
// decides whether that number is judged: two of the goals compare it with the target, while the
// third only shows it. Rows drive the output, so a benchmark with no row is not printed, and a row
// with no run still is.
enum class Goal { kAtMost, kAtLeast, kReport };

// Where a row's figure comes from: the run's time in the row's unit, the time per item in
// nanoseconds (from items per second), or a counter the benchmark set, as it is.
enum class Source { kTime, kPerItem, kCounter };

// Several rows may name the same benchmark, each taking a different figure from its one run.
struct Row {
  // Must equal what BaseName returns, arguments included, as in "BM_DrawOpenGL/540"; otherwise the
  // row prints as not run.
  const char* benchmark;  // the run's name
  const char* path;       // what it measures, in words
  // For Source::kTime this also picks the conversion, so it must be a unit Seconds knows. For the
  // other sources it is only a printed label and converts nothing.
  const char* unit;
  Source source;
  Goal goal;
  // In the row's own unit. Not read when the goal is kReport, so the 0 in those rows is a filler
  // and not a limit.
  double target;
  const char* counter = nullptr;  // for Source::kCounter
};

// Length of one unit in seconds. The lookup throws for a unit that is not in the map, so labels
// such as "x" or "B" belong only in rows that do not use Source::kTime.
double Seconds(const std::string& unit) {
  const std::map<std::string, double> seconds = {
      {"ns", 1e-9}, {"us", 1e-6}, {"ms", 1e-3}, {"s", 1.0}};
  return seconds.at(unit);
}

// Fields are read with at(), which throws a json::exception when the run lacks them.
double Figure(const Row& row, const json& run) {
  switch (row.source) {
    case Source::kTime:
      // Goes through seconds, so the run's unit and the row's may differ: a real_time of 250000 in
      // "ns" becomes 250000 * 1e-9 / 1e-6 = 250 for a row in "us".
      return run.at("real_time").get<double>() *
             Seconds(run.value("time_unit", std::string("ns"))) / Seconds(row.unit);
    case Source::kPerItem:
      // The inverse of the rate, scaled from seconds to nanoseconds: 2e7 items per second gives 50
      // ns. The run's time_unit plays no part here.
      return 1e9 / run.at("items_per_second").get<double>();
    case Source::kCounter:
      // Google Benchmark writes counters as fields of the run itself, beside real_time, so the
      // counter's name is the key.
      return run.at(row.counter).get<double>();
  }
  return 0;
}

// The order here is the order printed.
const Row kRows[] = {
    {"BM_TweenAdvance/1000", "tweens: 1 000 live, per tween", "ns", Source::kPerItem, Goal::kReport,
     0},
    {"BM_TweenAdvance/1000", "tweens: 1 000 live / reference", "x", Source::kCounter, Goal::kAtMost,
     1, "over_reference"},
    {"BM_TweenAdvance/10000", "tweens: 10 000 live, per tween", "ns", Source::kPerItem,
     Goal::kReport, 0},
    {"BM_TweenAdvance/10000", "tweens: 10 000 live / reference", "x", Source::kCounter,
     Goal::kAtMost, 1, "over_reference"},
    {"BM_TweenAdvance/100000", "tweens: 100 000 live, per tween", "ns", Source::kPerItem,
     Goal::kReport, 0},
    {"BM_TweenAdvance/100000", "tweens: 100 000 live / reference", "x", Source::kCounter,
     Goal::kAtMost, 0.8, "over_reference"},
    {"BM_TweenMemory/10000", "tweens: heap bytes per live tween", "B", Source::kCounter,
     Goal::kAtMost, 272, "bytes_per_tween"},
    {"BM_TweenMemory/10000", "tweens: reference's heap bytes per tween", "B", Source::kCounter,
     Goal::kReport, 0, "reference_bytes_per_tween"},
    {"BM_TweenStartAllocations", "tweens: allocations per start after warm-up", "",
     Source::kCounter, Goal::kAtMost, 0, "allocations_per_start"},
    {"BM_RoutineResume/10000", "routines: 10 000 waiting, per resume", "ns", Source::kPerItem,
     Goal::kAtMost, 50},
    {"BM_RoutineStartAndStopByName", "routines: start and stop by name", "ns", Source::kTime,
     Goal::kReport, 0},
    {"BM_FrameWithAntsAndConfetti", "frame update, worst load", "us", Source::kTime, Goal::kAtMost,
     1000},
    {"BM_DrawOpenGL/540", "frame drawing, OpenGL 540 x 960", "ms", Source::kCounter, Goal::kReport,
     0, "ms"},
    {"BM_DrawOpenGL/540", "frame drawing, OpenGL 540 x 960, floor", "ms", Source::kCounter,
     Goal::kReport, 0, "floor_ms"},
    {"BM_DrawOpenGL/540", "frame drawing, OpenGL 540 x 960 / floor", "x", Source::kCounter,
     Goal::kAtMost, 1.1, "over_floor"},
    {"BM_DrawOpenGL/1080", "frame drawing, OpenGL 1080 x 1920", "ms", Source::kCounter,
     Goal::kReport, 0, "ms"},
    {"BM_DrawOpenGL/1080", "frame drawing, OpenGL 1080 x 1920, floor", "ms", Source::kCounter,
     Goal::kReport, 0, "floor_ms"},
    {"BM_DrawOpenGL/1080", "frame drawing, OpenGL 1080 x 1920 / floor", "x", Source::kCounter,
     Goal::kReport, 0, "over_floor"},
    {"BM_DrawSoftware/540", "frame drawing, software 540 x 960", "ms", Source::kCounter,
     Goal::kReport, 0, "ms"},
    {"BM_DrawSoftware/540", "frame drawing, software 540 x 960, floor", "ms", Source::kCounter,
     Goal::kReport, 0, "floor_ms"},
    {"BM_DrawSoftware/540", "frame drawing, software 540 x 960 / floor", "x", Source::kCounter,
     Goal::kReport, 0, "over_floor"},
    {"BM_DrawSoftware/1080", "frame drawing, software 1080 x 1920", "ms", Source::kCounter,
     Goal::kReport, 0, "ms"},
    {"BM_DrawSoftware/1080", "frame drawing, software 1080 x 1920, floor", "ms", Source::kCounter,
     Goal::kReport, 0, "floor_ms"},
    {"BM_DrawSoftware/1080", "frame drawing, software 1080 x 1920 / floor", "x", Source::kCounter,
     Goal::kReport, 0, "over_floor"},
    {"BM_DrawAntsMovedOpenGL/20/1", "ants: 20 on a scrolling field, as drawn", "ms",
     Source::kCounter, Goal::kReport, 0, "partial_ms"},
    {"BM_DrawAntsMovedOpenGL/20/1", "ants: 20 on a scrolling field, whole", "ms", Source::kCounter,
     Goal::kReport, 0, "whole_ms"},
    {"BM_DrawAntsMovedOpenGL/20/1", "ants: 20 on a scrolling field, as drawn / whole", "x",
     Source::kCounter, Goal::kReport, 0, "partial_over_whole"},
    {"BM_DrawAntsMovedOpenGL/1/0", "ants: 1 on a still field, as drawn", "ms", Source::kCounter,
     Goal::kReport, 0, "partial_ms"},
    {"BM_DrawAntsMovedOpenGL/1/0", "ants: 1 on a still field, whole", "ms", Source::kCounter,
     Goal::kReport, 0, "whole_ms"},
    {"BM_DrawAntsMovedOpenGL/1/0", "ants: 1 on a still field, as drawn / whole", "x",
     Source::kCounter, Goal::kReport, 0, "partial_over_whole"},
    {"BM_DrawAntsMovedOpenGL/20/0", "ants: 20 on a still field, as drawn", "ms", Source::kCounter,
     Goal::kReport, 0, "partial_ms"},
    {"BM_DrawAntsMovedOpenGL/20/0", "ants: 20 on a still field, whole", "ms", Source::kCounter,
     Goal::kReport, 0, "whole_ms"},
    {"BM_DrawAntsMovedOpenGL/20/0", "ants: 20 on a still field, as drawn / whole", "x",
     Source::kCounter, Goal::kReport, 0, "partial_over_whole"},
    {"BM_PressAgainstAnts/200", "tap against 200 ants", "us", Source::kTime, Goal::kAtMost, 20},
    {"BM_WholeTimedGame", "whole timed game, headless", "x real time", Source::kCounter,
     Goal::kAtLeast, 500, "times_real_time"},
    {"BM_StartUp", "start-up, warm cache", "ms", Source::kCounter, Goal::kReport, 0, "warm_ms"},
    {"BM_StartUp", "start-up, same-libraries floor", "ms", Source::kCounter, Goal::kReport, 0,
     "floor_ms"},
    {"BM_StartUp", "start-up, bare SDL floor", "ms", Source::kCounter, Goal::kReport, 0,
     "bare_sdl_ms"},
    {"BM_StartUp", "start-up, empty cache", "ms", Source::kCounter, Goal::kReport, 0, "cold_ms"},
    {"BM_StartUp", "start-up, empty cache / warm cache", "x", Source::kCounter, Goal::kAtMost, 1.5,
     "cold_over_warm"},
    {"BM_StartUp", "start-up, warm cache / same-libraries floor", "x", Source::kCounter,
     Goal::kAtMost, 2, "warm_over_floor"},
    {"BM_PeakMemoryFullRound", "peak memory, headless full round, warm", "MB", Source::kCounter,
     Goal::kReport, 0, "peak_MB"},
    {"BM_PeakMemoryWindow/540", "peak memory, 540 x 960 window", "MB", Source::kCounter,
     Goal::kReport, 0, "peak_MB"},
    {"BM_PeakMemoryWindow/540", "peak memory, 540 x 960 window / floor", "x", Source::kCounter,
     Goal::kAtMost, 2, "over_floor"},
    {"BM_PeakMemoryWindow/1080", "peak memory, 1080 x 1920 window", "MB", Source::kCounter,
     Goal::kReport, 0, "peak_MB"},
    {"BM_PeakMemoryWindow/1080", "peak memory, 1080 x 1920 window / floor", "x", Source::kCounter,
     Goal::kAtMost, 2.5, "over_floor"},
};

// The benchmark's name without what Google Benchmark appends for fixed iterations and timing.
std::string BaseName(std::string name) {
  // Each suffix is looked for separately, so a name may carry several of them.
  for (const std::string suffix : {"/iterations:", "/repeats:", "/real_time", "/manual_time"}) {
    if (const auto at = name.find(suffix); at != std::string::npos) {
      const auto end = name.find('/', at + 1);
      // Cuts only up to the next slash, to keep what follows.
      // "BM_DrawOpenGL/540/iterations:31/manual_time" first loses "/iterations:31", and the
      // "/manual_time" pass then leaves "BM_DrawOpenGL/540".
      name.erase(at, end == std::string::npos ? std::string::npos : end - at);
    }
  }
  return name;
}

// The median of repeated runs when there are several, else the one run.
std::map<std::string, json> ReadRuns(const std::vector<std::string>& files) {
  std::map<std::string, json> runs;
  for (const std::string& file : files) {
    std::ifstream in(file);
    std::stringstream text;
    // A file that cannot be opened leaves the text empty, which then fails to parse and is
    // reported below.
    text << in.rdbuf();
    // Google Benchmark writes nan for a spread of runs that all measured 0, which JSON lacks.
    const std::string cleaned =
        std::regex_replace(text.str(), std::regex(R"(-?\b(nan|NaN|inf|Infinity)\b)"), "null");
    // The false turns parse exceptions off; bad input gives a discarded value instead, tested
    // next.
    const json doc = json::parse(cleaned, nullptr, false);
    if (doc.is_discarded() || !doc.contains("benchmarks")) {
      std::cerr << "bench_table: " << file << " cannot be read as benchmark results\n";
      // One bad file costs only its own results; the remaining files are still read.
      continue;
    }
    for (const json& run : doc["benchmarks"]) {
      // A run that ended in an error is left out, so its rows show "not run" unless another entry
      // supplies the benchmark.
      if (run.value("error_occurred", false))
        continue;
      // run_name comes first because an aggregate's name has "_median" or the like appended, while
      // its run_name matches that of the single runs.
      const std::string name = BaseName(run.value("run_name", run.value("name", std::string())));
      if (run.value("run_type", std::string()) == "aggregate") {
        // A median replaces whatever is stored, and a single run never replaces anything, so the
        // median wins in either order. Other aggregates, such as the mean, are dropped. Among
        // several medians for one name the last read stays.
        if (run.value("aggregate_name", std::string()) == "median")
          runs[name] = run;
      } else if (!runs.contains(name)) {
        // Without a median, the first run read stays, so the order of the files matters when they
        // repeat a benchmark.
        runs[name] = run;
      }
    }
  }
  return runs;
}

}  // namespace

int main(int argc, char** argv) {
  // Every argument after the program's name is a result file; with none, each row prints as not
  // run.
  const std::map<std::string, json> runs = ReadRuns({argv + 1, argv + argc});
  // The widths match those of the row format below, and have to change together with it.
  std::printf("%-46s %14s  %-14s %s\n", "path", "figure", "target", "");
  int missed = 0;
  for (const Row& row : kRows) {
    auto it = runs.find(row.benchmark);
    // Stays when no run is found; the verdict is then empty and the row does not count as missed.
    std::string figure = "not run";
    std::string verdict;
    if (it != runs.end()) {
      double value = 0;
      try {
        value = Figure(row, it->second);
      } catch (const json::exception&) {
        value = -1;
      }
      char text[64];
      // Rounds to four significant digits for display only. The comparison uses the full value, so
      // 1.00004 against a target of 1 prints as 1 and is still MISSED.
      std::snprintf(text, sizeof text, "%.4g %s", value, row.unit);
      figure = text;
      // Both limits are inclusive: a figure equal to its target meets it. A row that is only
      // reported counts as met, which keeps it out of the missed count.
      const bool met = row.goal == Goal::kAtMost    ? value <= row.target
                       : row.goal == Goal::kAtLeast ? value >= row.target
                                                    : true;
      verdict = row.goal == Goal::kReport ? "" : met ? "met" : "MISSED";
      missed += met ? 0 : 1;
    }
    // Overwritten only for rows with a limit, giving for example "<= 0.8 x".
    char target[64] = "reported";
    if (row.goal != Goal::kReport)
      std::snprintf(target, sizeof target, "%s %g %s",
                    row.goal == Goal::kAtMost ? "<=" : ">=", row.target, row.unit);
    std::printf("%-46s %14s  %-14s %s\n", row.path, figure.c_str(), target, verdict.c_str());
  }
  std::printf("%d target%s missed\n", missed, missed == 1 ? "" : "s");
  // The exit status does not depend on the number missed; that is told by the text alone.
  return 0;
}
