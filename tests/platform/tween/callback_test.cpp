// Tests for the move-only callback: calling, emptiness, and ownership of what it captured.
#include "platform/tween/callback.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <utility>

namespace tween {
namespace {

TEST(CallbackTest, NullThingsMakeEmptyCallbacks) {
  void (*no_function)() = nullptr;
  const Callback empties[] = {Callback(), Callback(nullptr), Callback(std::function<void()>()),
                              Callback(no_function)};
  for (const Callback& c : empties)
    EXPECT_FALSE(c);

  Callback empty;
  empty();  // does nothing rather than crash
}

TEST(CallbackTest, CallsLambdasAndFunctionsKeepingMutableState) {
  int seen = 0;
  Callback counter([&seen, n = 0]() mutable { seen = ++n; });
  counter();
  counter();
  EXPECT_EQ(seen, 2);

  std::function<void()> wrapped = [&seen] { seen = 100; };
  Callback from_function(std::move(wrapped));
  from_function();
  EXPECT_EQ(seen, 100);
}

// A callable that reports its calls and whose captured `life` shows how many copies exist.
template <std::size_t kPadding>
struct Probe {
  std::shared_ptr<int> life;
  std::array<char, kPadding> padding{};
  void operator()() { ++*life; }
};

// Small callables sit in the buffer and big ones are boxed; either way the callback owns
// exactly one copy, hands it over on move and releases it when reset, reassigned or destroyed.
template <std::size_t kPadding>
void CheckOwnership() {
  auto life = std::make_shared<int>(0);
  {
    Callback a(Probe<kPadding>{life});
    EXPECT_EQ(life.use_count(), 2);
    a();
    EXPECT_EQ(*life, 1);

    Callback b(std::move(a));
    EXPECT_FALSE(a);
    EXPECT_EQ(life.use_count(), 2);
    b();
    EXPECT_EQ(*life, 2);

    auto other = std::make_shared<int>(0);
    Callback c(Probe<kPadding>{other});
    c = std::move(b);
    EXPECT_EQ(other.use_count(), 1) << "the overwritten callable was not released";
    EXPECT_EQ(life.use_count(), 2);
    c();
    EXPECT_EQ(*life, 3);

    c.Reset();
    EXPECT_FALSE(c);
    EXPECT_EQ(life.use_count(), 1);

    Callback d(Probe<kPadding>{life});
    EXPECT_EQ(life.use_count(), 2);
  }
  EXPECT_EQ(life.use_count(), 1);
}

TEST(CallbackTest, InlineCallableIsOwnedOnce) {
  static_assert(sizeof(Probe<8>) <= Callback::kInlineSize);
  CheckOwnership<8>();
}

TEST(CallbackTest, BoxedCallableIsOwnedOnce) {
  static_assert(sizeof(Probe<200>) > Callback::kInlineSize);
  CheckOwnership<200>();
}

}  // namespace
}  // namespace tween
