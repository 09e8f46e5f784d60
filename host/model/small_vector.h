// A vector of trivially copyable values that keeps up to N of them inside
// itself and goes to the heap only beyond that: a piece's segment ids (one
// per part, nearly always a single one) without an allocation per piece.
//
// The interface is the part of std::vector the mesh code uses, with the same
// meaning; iterators are plain pointers and, as with std::vector, any call
// that changes the size may invalidate them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <new>
#include <stdexcept>
#include <type_traits>

namespace mkh {

// The value of cap_ alone tells where the values are: N means inside the object, anything larger
// means a heap block this vector owns. Growing past N moves them out, and neither clear nor erase
// brings them back.
template <class T, size_t N>
class SmallVector {
  static_assert(std::is_trivially_copyable<T>::value, "values are copied bytewise");
  static_assert(N > 0, "at least one value inside");

 public:
  using value_type = T;
  using size_type = size_t;
  using difference_type = std::ptrdiff_t;
  using reference = T&;
  using const_reference = const T&;
  using pointer = T*;
  using const_pointer = const T*;
  using iterator = T*;
  using const_iterator = const T*;

  SmallVector() noexcept {}
  SmallVector(size_t n, const T& value) { assign(n, value); }
  SmallVector(std::initializer_list<T> values) { assign(values.begin(), values.end()); }
  // The second template parameter drops this overload for types that are no iterators. Without it,
  // a count and a value both written as int, such as (3, 7), would match here better than the
  // (size_t, const T&) form.
  template <class It, class = typename std::iterator_traits<It>::iterator_category>
  SmallVector(It first, It last) {
    assign(first, last);
  }
  SmallVector(const SmallVector& other) { assign(other.begin(), other.end()); }
  // Values held inline are copied, so pointers into the source do not follow them; a heap block
  // changes owner and its pointers stay good.
  SmallVector(SmallVector&& other) noexcept { Steal(other); }
  ~SmallVector() { Free(); }

  SmallVector& operator=(const SmallVector& other) {
    if (this != &other) assign(other.begin(), other.end());
    return *this;
  }
  SmallVector& operator=(SmallVector&& other) noexcept {
    // On self-assignment, Free would release the very block that Steal is about to take.
    if (this != &other) {
      Free();
      Steal(other);
    }
    return *this;
  }
  SmallVector& operator=(std::initializer_list<T> values) {
    assign(values.begin(), values.end());
    return *this;
  }

  // --- size and access --------------------------------------------------------
  size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  size_t capacity() const noexcept { return cap_; }
  T* data() noexcept { return OnHeap() ? heap_ : inline_; }
  const T* data() const noexcept { return OnHeap() ? heap_ : inline_; }

  T& operator[](size_t k) noexcept { return data()[k]; }
  const T& operator[](size_t k) const noexcept { return data()[k]; }
  T& at(size_t k) {
    if (k >= size_) throw std::out_of_range("SmallVector::at");
    return data()[k];
  }
  const T& at(size_t k) const {
    if (k >= size_) throw std::out_of_range("SmallVector::at");
    return data()[k];
  }
  T& front() noexcept { return data()[0]; }
  const T& front() const noexcept { return data()[0]; }
  T& back() noexcept { return data()[size_ - 1]; }
  const T& back() const noexcept { return data()[size_ - 1]; }

  iterator begin() noexcept { return data(); }
  iterator end() noexcept { return data() + size_; }
  const_iterator begin() const noexcept { return data(); }
  const_iterator end() const noexcept { return data() + size_; }
  const_iterator cbegin() const noexcept { return begin(); }
  const_iterator cend() const noexcept { return end(); }

  // --- changes ----------------------------------------------------------------
  void reserve(size_t n) {
    if (n > cap_) Regrow(n);
  }
  void clear() noexcept { size_ = 0; }
  void push_back(const T& value) {
    if (size_ == cap_) {
      T copy = value;  // value may live in this vector
      Regrow(Grown(size_ + 1));
      data()[size_++] = copy;
      return;
    }
    data()[size_++] = value;
  }
  // The vector must not be empty: size_ is unsigned and would wrap.
  void pop_back() noexcept { --size_; }
  void resize(size_t n) { resize(n, T()); }
  void resize(size_t n, const T& value) {
    if (n > size_) {
      // Growing may free the block that value refers to, so it is copied first.
      T copy = value;
      if (n > cap_) reserve(Grown(n));
      std::fill(data() + size_, data() + n, copy);
    }
    size_ = uint32_t(n);
  }
  void assign(size_t n, const T& value) {
    T copy = value;
    // With the size at zero, a regrow has no old values to carry over.
    size_ = 0;
    reserve(n);
    std::fill(data(), data() + n, copy);
    size_ = uint32_t(n);
  }
  template <class It, class = typename std::iterator_traits<It>::iterator_category>
  void assign(It first, It last) {
    // Collecting into a separate vector lets the range lie in this one, and leaves this one
    // unchanged if an allocation throws.
    SmallVector fresh;
    for (; first != last; ++first) fresh.push_back(*first);
    *this = std::move(fresh);
  }
  void assign(std::initializer_list<T> values) { assign(values.begin(), values.end()); }

  iterator insert(const_iterator pos, const T& value) { return insert(pos, size_t(1), value); }
  iterator insert(const_iterator pos, size_t n, const T& value) {
    // An offset survives the reallocation in OpenGap; pos itself may not.
    const size_t at = size_t(pos - begin());
    T copy = value;
    OpenGap(at, n);
    std::fill(data() + at, data() + at + n, copy);
    return data() + at;
  }
  template <class It, class = typename std::iterator_traits<It>::iterator_category>
  iterator insert(const_iterator pos, It first, It last) {
    const size_t at = size_t(pos - begin());
    SmallVector values(first, last);  // the range may lie in this vector
    OpenGap(at, values.size());
    std::copy(values.begin(), values.end(), data() + at);
    return data() + at;
  }
  iterator insert(const_iterator pos, std::initializer_list<T> values) {
    return insert(pos, values.begin(), values.end());
  }
  iterator erase(const_iterator pos) { return erase(pos, pos + 1); }
  iterator erase(const_iterator first, const_iterator last) {
    const size_t from = size_t(first - begin()), to = size_t(last - begin());
    // The tail moves down over the gap: with 5 values, erasing [1, 3) puts values 3 and 4 at 1 and
    // 2 and leaves 3. The capacity stays.
    std::copy(data() + to, data() + size_, data() + from);
    size_ -= uint32_t(to - from);
    return data() + from;
  }

  friend bool operator==(const SmallVector& a, const SmallVector& b) {
    // Sizes are compared first because this form of std::equal reads as many values from b as a
    // has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
  }
  friend bool operator!=(const SmallVector& a, const SmallVector& b) { return !(a == b); }

 private:
  bool OnHeap() const noexcept { return cap_ > N; }
  // Doubling keeps repeated push_back cheap: with N = 1 the capacity runs 1, 2, 4, 8. A larger
  // need wins, so capacity 2 with 7 values needed gives 7.
  size_t Grown(size_t need) const { return std::max(need, 2 * size_t(cap_)); }

  // Callers pass n above cap_, hence above N, so the result always counts as on the heap. A throw
  // here comes before any member changes.
  void Regrow(size_t n) {
    if (n > UINT32_MAX) throw std::length_error("SmallVector too long");
    T* fresh = static_cast<T*>(::operator new(n * sizeof(T)));
    // The copy must come before heap_ is set, since heap_ shares its bytes with inline_.
    if (size_) std::memcpy(static_cast<void*>(fresh), static_cast<const void*>(data()), size_ * sizeof(T));
    Free();
    heap_ = fresh;
    cap_ = uint32_t(n);
  }
  // Moves [at, size) up by n, leaving n values to fill at `at`.
  void OpenGap(size_t at, size_t n) {
    if (n == 0) return;
    if (size_ + n > cap_) reserve(Grown(size_ + n));
    T* d = data();
    // Source and target overlap, so the copy runs from the top down: with 4 values, at = 1 and n =
    // 2, values 3, 2, 1 go to 5, 4, 3 in that order.
    std::copy_backward(d + at, d + size_, d + size_ + n);
    size_ += uint32_t(n);
  }
  // Leaves size_ alone: Regrow still needs it, and Steal overwrites it.
  void Free() noexcept {
    if (OnHeap()) ::operator delete(heap_);
    cap_ = N;
  }
  // This vector must own no block on entry, or it would leak. The source ends up empty, inline and
  // usable again.
  void Steal(SmallVector& other) noexcept {
    size_ = other.size_;
    cap_ = other.cap_;
    if (other.OnHeap()) {
      heap_ = other.heap_;
    } else {
      // Copies all N slots whatever the size, a fixed-length copy.
      std::memcpy(static_cast<void*>(inline_), static_cast<const void*>(other.inline_), sizeof(inline_));
    }
    other.size_ = 0;
    other.cap_ = N;
  }

  uint32_t size_ = 0;
  uint32_t cap_ = N;
  // heap_ is meaningful only while cap_ > N; otherwise these bytes are the values themselves.
  union {
    T inline_[N]{};
    T* heap_;
  };
};

}  // namespace mkh
