// Held<T>: content that only some art has, kept on the heap so that art
// without it pays one pointer. A paths-only document of millions of art
// would otherwise carry an empty mesh and raster in every record.
//
// Reading an empty Held sees a default T (one per thread, never assigned);
// writing makes the T on first use. Copies are deep. Assigning keeps the
// target's own T object and assigns into it, as a T member would, so what a
// T keeps across assignment (a mesh's pin count) is kept too.
#pragma once

#include <memory>
#include <utility>

namespace mkh {

template <class T>
class Held {
 public:
  Held() = default;
  Held(const Held& other) : p_(other.p_ ? std::make_unique<T>(*other.p_) : nullptr) {}
  Held(Held&&) noexcept = default;
  Held& operator=(const Held& other) {
    if (this == &other) return *this;
    if (other.p_)
      Get() = *other.p_;
    else if (p_)
      *p_ = T();
    return *this;
  }
  Held& operator=(Held&& other) noexcept {
    if (this == &other) return *this;
    if (other.p_)
      Get() = std::move(*other.p_);
    else if (p_)
      *p_ = T();
    return *this;
  }
  Held& operator=(const T& value) {
    Get() = value;
    return *this;
  }
  Held& operator=(T&& value) {
    Get() = std::move(value);
    return *this;
  }

  // Whether the T has been made.
  bool Made() const { return p_ != nullptr; }
  // Lets the T go; reading sees the default again.
  void Free() { p_.reset(); }

  T& Get() {
    if (!p_) p_ = std::make_unique<T>();
    return *p_;
  }
  const T& Get() const { return p_ ? *p_ : Empty(); }
  T* operator->() { return &Get(); }
  const T* operator->() const { return &Get(); }
  T& operator*() { return Get(); }
  const T& operator*() const { return Get(); }
  operator T&() { return Get(); }
  operator const T&() const { return Get(); }

 private:
  // One per thread: a const T may still write its mutable members (a
  // mesh's walk hint), and the workbench reads art on several threads.
  static const T& Empty() {
    static thread_local const T empty{};
    return empty;
  }

  std::unique_ptr<T> p_;
};

}  // namespace mkh
