// The mesh's record arrays must behave as std::vector does while they grow,
// shrink and are copied: each case runs the same steps on both.
#include "record_vector.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace mkh {
namespace {

// A record of more than one word, as the vertex and segment records are.
struct Rec {
  uint32_t id = 0;
  double at = 0;
};

using Records = RecordVector<Rec>;

template <class V>
std::vector<uint32_t> Ids(const V& v) {
  std::vector<uint32_t> ids;
  for (const Rec& r : v) ids.push_back(r.id);
  return ids;
}

struct Case {
  const char* name;
  std::function<void(Records&)> records;
  std::function<void(std::vector<Rec>&)> reference;
};

#define MK_BOTH(...) [](Records& v) { __VA_ARGS__; }, [](std::vector<Rec>& v) { __VA_ARGS__; }

TEST(RecordVector, BehavesAsVector) {
  const Case cases[] = {
      {"push through several growths", MK_BOTH(for (uint32_t k = 1; k <= 1000; ++k) v.push_back(Rec{k, 0.5 * k}))},
      // Growing moves the records: the value pushed must be read first.
      {"push its own records as it grows",
       MK_BOTH(v.push_back(Rec{7, 1}); for (int k = 0; k < 40; ++k) v.push_back(v[size_t(k) / 2]))},
      {"emplace a blank record", MK_BOTH(v.push_back(Rec{3, 1}); v.emplace_back(); v.back().id = 9)},
      {"reserve then fill", MK_BOTH(v.reserve(100); for (uint32_t k = 0; k < 5; ++k) v.push_back(Rec{k, 0}))},
      {"resize up and down", MK_BOTH(v.push_back(Rec{4, 0}); v.resize(6); v.resize(2); v.push_back(Rec{5, 0}))},
      {"clear keeps working", MK_BOTH(v.resize(50); v.clear(); v.push_back(Rec{8, 0}))},
  };
  for (const Case& c : cases) {
    Records r;
    std::vector<Rec> reference;
    c.records(r);
    c.reference(reference);
    EXPECT_EQ(Ids(r), Ids(reference)) << c.name;
    EXPECT_EQ(r.size(), reference.size()) << c.name;
    EXPECT_EQ(r.empty(), reference.empty()) << c.name;
    EXPECT_GE(r.capacity(), r.size()) << c.name;
  }
}

TEST(RecordVector, CopiesAndMovesKeepRecordsAndLeaveSourcesUsable) {
  for (uint32_t n : {0u, 1u, 300u}) {
    Records a;
    for (uint32_t k = 0; k < n; ++k) a.push_back(Rec{k, double(k)});
    const std::vector<uint32_t> ids = Ids(a);
    Records copy = a;
    EXPECT_EQ(Ids(copy), ids) << n;
    copy.push_back(Rec{999, 0});  // a copy owns its own records
    EXPECT_EQ(Ids(a), ids) << n;

    // Assigning into a larger array keeps its block; into a smaller one grows it.
    Records big;
    big.resize(1000);
    const Rec* block = big.data();
    big = a;
    EXPECT_EQ(Ids(big), ids) << n;
    EXPECT_EQ(big.data(), block) << n;
    Records small;
    small = copy;
    EXPECT_EQ(Ids(small), Ids(copy)) << n;

    Records moved = std::move(a);
    EXPECT_EQ(Ids(moved), ids) << n;
    a.push_back(Rec{1, 0});  // a moved-from array takes new records
    EXPECT_EQ(Ids(a), (std::vector<uint32_t>{1})) << n;
    moved = std::move(small);
    EXPECT_EQ(Ids(moved), Ids(copy)) << n;
    const Records& same = moved;
    moved = same;  // assigning an array to itself changes nothing
    EXPECT_EQ(Ids(moved), Ids(copy)) << n;
  }
}

}  // namespace
}  // namespace mkh
