// The child list of an art against std::deque under the same random edits.
#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <vector>

#include "document.h"

namespace {

// Applies the same random edit to an ArtChildren and to a std::deque, and requires equal contents
// after every step. Two draws in six erase and four add, so the list tends to grow, and with only
// 64 arts the same pointer soon sits in it several times. A copy, the reverse order and the
// cleared list are checked at the end of each seed.
TEST(ArtChildren, RandomEditsMatchADeque) {
  std::vector<mkh::Art> arts(64);
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    mkh::ArtChildren list;
    std::deque<mkh::Art*> want;
    for (int step = 0; step < 2000; ++step) {
      mkh::Art* art = &arts[rng() % arts.size()];
      // Runs from 0 to the size inclusive: the size itself is a valid place to insert but holds
      // nothing to erase, so the erase case skips it.
      const size_t at = want.empty() ? 0 : rng() % (want.size() + 1);
      switch (rng() % 6) {
        case 0: list.push_front(art), want.push_front(art); break;
        case 1: list.push_back(art), want.push_back(art); break;
        case 2:
        case 3:
          list.insert(list.begin() + at, art);
          want.insert(want.begin() + std::ptrdiff_t(at), art);
          break;
        default:
          if (at < want.size()) {
            list.erase(list.begin() + at);
            want.erase(want.begin() + std::ptrdiff_t(at));
          }
      }
      ASSERT_EQ(list.size(), want.size());
      ASSERT_TRUE(list == want) << "step " << step;
    }
    mkh::ArtChildren copy = list;
    EXPECT_TRUE(copy == want);
    EXPECT_EQ(std::vector<mkh::Art*>(list.rbegin(), list.rend()), std::vector<mkh::Art*>(want.rbegin(), want.rend()));
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_THROW(list.at(0), std::out_of_range);
  }
}

}  // namespace
