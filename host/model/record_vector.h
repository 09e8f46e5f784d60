// The growable array of a mesh's vertex and segment records.
//
// The records are plain values, and operations add them one at a time by
// the million (every knot made a vertex adds one of each). A std::vector
// grows by moving its records one by one into a new block, twice the size,
// that the system then has to hand over page by page: for a large mesh the
// copy and the fresh pages cost more than the records themselves. This array
// keeps its records in a block of the C heap and grows it with realloc, which
// for a block that large moves the pages themselves without copying a record
// or touching a page again; small blocks are copied as a vector would.
//
// Invariants: data_ holds cap_ records, the first size_ of them in use;
// growth doubles the capacity; a copy holds exactly the records in use, and
// assigning reuses the target's block when it is large enough (as
// std::vector does). The interface is the part of std::vector the mesh uses.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace mkh {

template <class T>
class RecordVector {
  static_assert(std::is_trivially_copyable<T>::value && std::is_trivially_destructible<T>::value,
                "records are moved bytewise");

 public:
  using value_type = T;
  using size_type = size_t;
  using iterator = T*;
  using const_iterator = const T*;

  RecordVector() noexcept = default;
  RecordVector(const RecordVector& other) { CopyFrom(other); }
  RecordVector(RecordVector&& other) noexcept { swap(other); }
  ~RecordVector() { std::free(data_); }
  RecordVector& operator=(const RecordVector& other) {
    if (this != &other) CopyFrom(other);
    return *this;
  }
  RecordVector& operator=(RecordVector&& other) noexcept {
    if (this != &other) {
      RecordVector gone(std::move(*this));
      swap(other);
    }
    return *this;
  }

  size_t size() const noexcept { return size_; }
  size_t capacity() const noexcept { return cap_; }
  bool empty() const noexcept { return size_ == 0; }
  T* data() noexcept { return data_; }
  const T* data() const noexcept { return data_; }
  T& operator[](size_t k) noexcept { return data_[k]; }
  const T& operator[](size_t k) const noexcept { return data_[k]; }
  T& front() noexcept { return data_[0]; }
  const T& front() const noexcept { return data_[0]; }
  T& back() noexcept { return data_[size_ - 1]; }
  const T& back() const noexcept { return data_[size_ - 1]; }
  T* begin() noexcept { return data_; }
  T* end() noexcept { return data_ + size_; }
  const T* begin() const noexcept { return data_; }
  const T* end() const noexcept { return data_ + size_; }

  void reserve(size_t n) {
    if (n > cap_) Reallocate(n);
  }
  void clear() noexcept { size_ = 0; }
  void resize(size_t n) {
    reserve(n);
    for (size_t k = size_; k < n; ++k) new (data_ + k) T();
    size_ = n;
  }
  // The value is copied first: it may be one of the records, which growing moves.
  void push_back(const T& value) {
    const T copy = value;
    if (size_ == cap_) Reallocate(std::max<size_t>(2 * cap_, 1));
    data_[size_++] = copy;
  }
  T& emplace_back() {
    push_back(T());
    return back();
  }
  void swap(RecordVector& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(cap_, other.cap_);
  }

 private:
  void Reallocate(size_t n) {
    if (n > size_t(-1) / sizeof(T)) throw std::bad_alloc();
    void* grown = std::realloc(data_, n * sizeof(T));
    if (!grown) throw std::bad_alloc();
    data_ = static_cast<T*>(grown);
    cap_ = n;
  }
  void CopyFrom(const RecordVector& other) {
    if (other.size_ > cap_) {
      RecordVector fresh;
      fresh.Reallocate(other.size_);
      swap(fresh);
    }
    if (other.size_) std::memcpy(static_cast<void*>(data_), other.data_, other.size_ * sizeof(T));
    size_ = other.size_;
  }

  T* data_ = nullptr;
  size_t size_ = 0, cap_ = 0;
};

}  // namespace mkh
