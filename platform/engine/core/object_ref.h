// Weak handles to scene objects and components: they read as none once the object is destroyed.
#pragma once

#include <cassert>
#include <memory>

namespace engine {

// Shared by an object and its components; the object drops it when it is destroyed, which
// expires every handle at once.
struct LifeToken {};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // Any object or component exposes life(); the handle watches that token.
  explicit Ref(T* object) : ptr_(object) {
    if (object != nullptr)
      token_ = object->life();
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : ptr_(other.ptr_), token_(other.token_) {}

  T* get() const { return token_.expired() ? nullptr : ptr_; }
  T* operator->() const {
    T* p = get();
    assert(p != nullptr && "dereferencing a destroyed object");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }

  // Identity, valid even after the object is gone (to find it in a list, say).
  bool Is(const void* object) const { return ptr_ == object; }
  const T* identity() const { return ptr_; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.ptr_ == b.ptr_; }

  template <class U>
  Ref<U> As() const {
    Ref<U> out;
    if (T* p = get()) {
      if (U* u = dynamic_cast<U*>(p))
        out = Ref<U>(u);
    }
    return out;
  }

  void Reset() { *this = Ref(); }

 private:
  template <class U>
  friend class Ref;
  T* ptr_ = nullptr;
  std::weak_ptr<const LifeToken> token_;
};

template <class T>
Ref<T> MakeRef(T* object) {
  return Ref<T>(object);
}
template <class T>
Ref<T> MakeRef(T& object) {
  return Ref<T>(&object);
}

}  // namespace engine
