// The children of an art, front-most first.
//
// Invariants:
// - The children are buf_[head_ .. buf_.size()): one array with room kept
//   before the first child, so new art on top (the front, where new art
//   usually goes) and at the bottom (the back) costs amortised O(1), and an
//   insertion in between moves the shorter side.
// - An art without children holds no heap memory: most art (every path a
//   click makes) never has any, and a list that allocated on construction
//   would cost each of them more than the art itself.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace mkh {

struct Art;

class ArtChildren {
 public:
  using value_type = Art*;
  using size_type = size_t;
  using iterator = Art**;
  using const_iterator = Art* const*;
  using reverse_iterator = std::reverse_iterator<iterator>;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;

  ArtChildren() = default;
  ArtChildren(std::initializer_list<Art*> arts) : buf_(arts) {}

  iterator begin() { return buf_.data() + head_; }
  iterator end() { return buf_.data() + buf_.size(); }
  const_iterator begin() const { return buf_.data() + head_; }
  const_iterator end() const { return buf_.data() + buf_.size(); }
  reverse_iterator rbegin() { return reverse_iterator(end()); }
  reverse_iterator rend() { return reverse_iterator(begin()); }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

  size_t size() const { return buf_.size() - head_; }
  bool empty() const { return size() == 0; }
  Art*& operator[](size_t k) { return buf_[head_ + k]; }
  Art* operator[](size_t k) const { return buf_[head_ + k]; }
  Art*& at(size_t k) {
    if (k >= size()) throw std::out_of_range("ArtChildren::at");
    return (*this)[k];
  }
  Art* at(size_t k) const {
    if (k >= size()) throw std::out_of_range("ArtChildren::at");
    return (*this)[k];
  }
  Art*& front() { return (*this)[0]; }
  Art*& back() { return buf_.back(); }
  Art* front() const { return (*this)[0]; }
  Art* back() const { return buf_.back(); }

  void push_back(Art* art) { buf_.push_back(art); }
  void push_front(Art* art) {
    if (head_ == 0) MakeRoomAtFront();
    buf_[--head_] = art;
  }
  // Inserts before pos; returns where the art now is.
  iterator insert(const_iterator pos, Art* art) {
    const size_t k = size_t(pos - begin());
    if (k < size() / 2) {
      push_front(art);
      std::move(begin() + 1, begin() + (k + 1), begin());
      (*this)[k] = art;
    } else {
      buf_.insert(buf_.begin() + std::ptrdiff_t(head_ + k), art);
    }
    return begin() + k;
  }
  iterator erase(const_iterator first, const_iterator last) {
    const size_t k = size_t(first - begin()), n = size_t(last - first);
    buf_.erase(buf_.begin() + std::ptrdiff_t(head_ + k), buf_.begin() + std::ptrdiff_t(head_ + k + n));
    return begin() + k;
  }
  iterator erase(const_iterator pos) { return erase(pos, pos + 1); }
  void clear() {
    buf_.clear();
    head_ = 0;
  }

 private:
  // Room before the first child as large as the list (at least 4), so that
  // pushing to the front regrows only after as many pushes again.
  void MakeRoomAtFront() {
    const size_t n = size(), room = std::max<size_t>(n, 4);
    std::vector<Art*> grown;
    grown.reserve(room + n + n / 2);
    grown.assign(room, nullptr);
    grown.insert(grown.end(), begin(), end());
    buf_.swap(grown);
    head_ = room;
  }

  std::vector<Art*> buf_;
  size_t head_ = 0;
};

// Children compare by their arts in order, with any list of arts.
template <class List>
bool operator==(const ArtChildren& a, const List& b) {
  return a.size() == size_t(std::distance(std::begin(b), std::end(b))) && std::equal(a.begin(), a.end(), std::begin(b));
}

}  // namespace mkh
