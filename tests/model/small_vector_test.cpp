// The piece's segment-id list must behave as std::vector does, inside its own
// storage and past it on the heap: each case runs the same steps on both.
#include "small_vector.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace mkh {
namespace {

using Small = SmallVector<uint32_t, 2>;

template <class V>
std::vector<uint32_t> Values(const V& v) {
  return std::vector<uint32_t>(v.begin(), v.end());
}

struct Case {
  const char* name;
  // The same steps on either container.
  std::function<void(Small&)> small;
  std::function<void(std::vector<uint32_t>&)> reference;
};

#define MK_BOTH(...) [](Small& v) { __VA_ARGS__; }, [](std::vector<uint32_t>& v) { __VA_ARGS__; }

TEST(SmallVector, BehavesAsVector) {
  const Case cases[] = {
      {"push past the inside", MK_BOTH(for (uint32_t k = 1; k <= 5; ++k) v.push_back(k))},
      {"push its own value", MK_BOTH(v.assign(2, 7); v.push_back(v[1]); v.push_back(v[0]))},
      {"assign count", MK_BOTH(v.assign(5, 3); v.assign(1, 4))},
      {"resize up and down", MK_BOTH(v.push_back(1); v.resize(4); v.resize(2); v.resize(3, 9))},
      {"insert at front and middle",
       MK_BOTH(v.assign(2, 1); v.insert(v.begin(), 5); v.insert(v.begin() + 1, 6); v.insert(v.end(), 8))},
      {"insert a range of itself",
       MK_BOTH(v.push_back(1); v.push_back(2); v.push_back(3); v.insert(v.begin() + 1, v.begin(), v.end()))},
      {"erase one and a range",
       MK_BOTH(for (uint32_t k = 1; k <= 6; ++k) v.push_back(k); v.erase(v.begin() + 1);
               v.erase(v.begin() + 2, v.begin() + 4))},
      {"clear then grow", MK_BOTH(v.assign(5, 2); v.clear(); v.push_back(3))},
      {"assign a range", MK_BOTH(std::vector<uint32_t> src{4, 5, 6, 7}; v.assign(src.begin() + 1, src.end()))},
  };
  for (const Case& c : cases) {
    Small s;
    std::vector<uint32_t> r;
    c.small(s);
    c.reference(r);
    EXPECT_EQ(Values(s), r) << c.name;
    EXPECT_EQ(s.size(), r.size()) << c.name;
    EXPECT_EQ(s.empty(), r.empty()) << c.name;
  }
}

TEST(SmallVector, CopiesAndMovesKeepValuesAndLeaveSourcesUsable) {
  for (uint32_t n : {1u, 2u, 5u}) {  // inside, full, on the heap
    Small a;
    for (uint32_t k = 0; k < n; ++k) a.push_back(10 + k);
    Small copy = a;
    EXPECT_EQ(copy, a) << n;
    Small moved = std::move(a);
    EXPECT_EQ(Values(moved), Values(copy)) << n;
    a = {1, 2, 3};  // a moved-from vector takes new values
    EXPECT_EQ(Values(a), (std::vector<uint32_t>{1, 2, 3})) << n;
    copy = moved = a;
    EXPECT_EQ(copy, a) << n;
    EXPECT_EQ(copy.back(), 3u) << n;
  }
}

}  // namespace
}  // namespace mkh
