// A move-only void() callable for tween callbacks. Callables up to kInlineSize bytes live inside
// the object, so the lambdas the game passes (a `this`, a few ids and even a std::function)
// never allocate; larger ones fall back to one heap block.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace tween {

class Callback {
 public:
  static constexpr std::size_t kInlineSize = 48;

  Callback() noexcept = default;
  Callback(std::nullptr_t) noexcept {}

  // An empty std::function or a null function pointer makes an empty callback.
  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, Callback> &&
           std::is_invocable_r_v<void, std::decay_t<F>&>)
      Callback(F&& f) {  // implicit, like std::function, so lambdas pass straight in
    using Fn = std::decay_t<F>;
    if constexpr (std::is_pointer_v<Fn>) {
      if (static_cast<Fn>(f) == nullptr)
        return;
    } else if constexpr (IsStdFunction<Fn>::value) {
      if (!f)
        return;
    }
    if constexpr (kFitsInline<Fn>) {
      Emplace<Fn>(std::forward<F>(f));
    } else {
      Emplace<Boxed<Fn>>(Boxed<Fn>{std::make_unique<Fn>(std::forward<F>(f))});
    }
  }

  Callback(Callback&& other) noexcept { TakeFrom(other); }
  Callback& operator=(Callback&& other) noexcept {
    if (this != &other) {
      Reset();
      TakeFrom(other);
    }
    return *this;
  }
  Callback(const Callback&) = delete;
  Callback& operator=(const Callback&) = delete;
  ~Callback() { Reset(); }

  explicit operator bool() const noexcept { return ops_ != nullptr; }

  // Calling an empty callback does nothing.
  void operator()() {
    if (ops_ != nullptr)
      ops_->invoke(storage_);
  }

  void Reset() noexcept {
    if (ops_ != nullptr) {
      ops_->destroy(storage_);
      ops_ = nullptr;
    }
  }

 private:
  template <class Fn>
  static constexpr bool kFitsInline =
      sizeof(Fn) <= kInlineSize &&
      alignof(Fn) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<Fn>;

  template <class T>
  struct IsStdFunction : std::false_type {};
  template <class R, class... A>
  struct IsStdFunction<std::function<R(A...)>> : std::true_type {};

  // A callable too big for the buffer, kept on the heap.
  template <class Fn>
  struct Boxed {
    std::unique_ptr<Fn> fn;
    void operator()() { (*fn)(); }
  };

  // How to call, move and destroy what the buffer holds: a callable or a Boxed one.
  struct Ops {
    void (*invoke)(void* stored);
    void (*move_to)(void* from, void* to) noexcept;
    void (*destroy)(void* stored) noexcept;
  };

  template <class S>
  static S& As(void* stored) {
    return *std::launder(static_cast<S*>(stored));
  }
  template <class S>
  static void Invoke(void* stored) {
    As<S>(stored)();
  }
  template <class S>
  static void MoveTo(void* from, void* to) noexcept {
    std::construct_at(static_cast<S*>(to), std::move(As<S>(from)));
    std::destroy_at(&As<S>(from));
  }
  template <class S>
  static void Destroy(void* stored) noexcept {
    std::destroy_at(&As<S>(stored));
  }
  template <class S>
  static constexpr Ops kOps{&Invoke<S>, &MoveTo<S>, &Destroy<S>};

  template <class S, class Arg>
  void Emplace(Arg&& arg) {
    std::construct_at(static_cast<S*>(static_cast<void*>(storage_)), std::forward<Arg>(arg));
    ops_ = &kOps<S>;
  }

  void TakeFrom(Callback& other) noexcept {
    if (other.ops_ == nullptr)
      return;
    other.ops_->move_to(other.storage_, storage_);
    ops_ = std::exchange(other.ops_, nullptr);
  }

  alignas(std::max_align_t) std::byte storage_[kInlineSize];
  const Ops* ops_ = nullptr;
};

}  // namespace tween
