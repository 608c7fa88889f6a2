// What the benchmarks share in taking their rounds: how many, the median of a figure over them,
// and two runs in turn.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace bench {

// The rounds a benchmark takes to judge its targets; one in the test suite's brief smoke run.
inline int Rounds(int judged) {
  const char* smoke = std::getenv("QUIBZY_BENCH_SMOKE");
  return smoke != nullptr && *smoke == '1' ? 1 : judged;
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

// Runs `a` and `b` in one round, in turn which goes first (so neither always finds the caches
// the other left, and a drift of the machine meets both alike).
class InTurn {
 public:
  template <class A, class B>
  void Run(A&& a, B&& b) {
    if (a_first_) {
      a();
      b();
    } else {
      b();
      a();
    }
    a_first_ = !a_first_;
  }

 private:
  bool a_first_ = true;
};

}  // namespace bench
