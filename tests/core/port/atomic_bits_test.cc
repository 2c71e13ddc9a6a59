#include "core/port/atomic_bits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace ostrelle {
namespace {

TEST(AtomicBitsTest, OrReturnsTheWordBeforeAndKeepsEveryBit) {
  uint64_t word = 0b1010;
  EXPECT_EQ(OrBitsRelaxed(&word, 0b0110), uint64_t{0b1010});
  EXPECT_EQ(word, uint64_t{0b1110});
  EXPECT_EQ(OrBitsRelaxed(&word, uint64_t{1} << 63), uint64_t{0b1110});
  EXPECT_EQ(LoadBitsRelaxed(&word), (uint64_t{1} << 63) | 0b1110);
}

// Threads that set different bits of the same words at once lose none of
// them, and each learns exactly once that its bit was new.
TEST(AtomicBitsTest, ThreadsSettingBitsOfSharedWordsLoseNone) {
  constexpr int kThreads = 4;
  constexpr int kWords = 1000;
  std::vector<uint64_t> words(kWords, 0);
  std::vector<int> new_bits(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&words, &new_bits, t] {
      for (int round = 0; round < 2; ++round) {
        for (uint64_t& word : words) {
          for (int bit = t; bit < 64; bit += kThreads) {
            const uint64_t mask = uint64_t{1} << bit;
            new_bits[static_cast<size_t>(t)] += (OrBitsRelaxed(&word, mask) & mask) == 0;
          }
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const uint64_t& word : words) ASSERT_EQ(LoadBitsRelaxed(&word), ~uint64_t{0});
  for (const int count : new_bits) EXPECT_EQ(count, kWords * 64 / kThreads);
}

}  // namespace
}  // namespace ostrelle
