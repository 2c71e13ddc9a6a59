/*
 * Records the order in which WalkFetchingAhead calls its fetch and work callbacks, and compares
 * that whole sequence with hand-written ones for one fetch and for two.
 */
#include "core/fetching_ahead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrelle {
namespace {

// The calls a walk makes, in order: "f3" fetches item 3 (of the second
// fetch, "g3"), "w3" works on it.
std::vector<std::string> Walk(int count, int distance, int second_distance = -1) {
  std::vector<std::string> calls;
  const auto work = [&calls](int i) { calls.push_back("w" + std::to_string(i)); };
  const FetchAhead first{distance, [&calls](int i) { calls.push_back("f" + std::to_string(i)); }};
  // A negative distance means no second fetch; 0 cannot, being a distance itself, where each item
  // is fetched just before its work.
  if (second_distance < 0) {
    WalkFetchingAhead(count, work, first);
  } else {
    const FetchAhead second{second_distance,
                            [&calls](int i) { calls.push_back("g" + std::to_string(i)); }};
    WalkFetchingAhead(count, work, first, second);
  }
  return calls;
}

TEST(FetchingAheadTest, EachItemIsFetchedItsDistanceBeforeItsWork) {
  struct Row {
    int count;
    int distance;
    int second_distance;
    std::vector<std::string> calls;
  };
  // In the last row step s makes f(s), g(s-2) and w(s-3), skipping items outside 0 to 3: step 3
  // gives f3, g1, w0.
  const Row rows[] = {
      {0, 2, -1, {}},
      {1, 2, -1, {"f0", "w0"}},
      {3, 0, -1, {"f0", "w0", "f1", "w1", "f2", "w2"}},
      {4, 2, -1, {"f0", "f1", "f2", "w0", "f3", "w1", "w2", "w3"}},
      {2, 5, -1, {"f0", "f1", "w0", "w1"}},
      {4, 3, 1, {"f0", "f1", "f2", "g0", "f3", "g1", "w0", "g2", "w1", "g3", "w2", "w3"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.count) + " items, " + std::to_string(row.distance) + " and " +
                 std::to_string(row.second_distance) + " ahead");
    // Comparing whole vectors also catches a missing, repeated or out-of-range call.
    EXPECT_EQ(Walk(row.count, row.distance, row.second_distance), row.calls);
  }
}

}  // namespace
}  // namespace ostrelle
