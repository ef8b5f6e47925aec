#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "host/crt_rand.h"

namespace zor {
namespace {

TEST(CrtRand, UnseededSequenceMatchesTheWindowsRuntime) {
    resetCrtRand();
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int value : expected) EXPECT_EQ(crtRand(), value);
    resetCrtRand();
    EXPECT_EQ(crtRand(), 41);
}

// Each thread starts from the unseeded state and draws its own sequence, however other threads
// draw at the same time; the calling thread's sequence goes on where it was.
TEST(CrtRand, EachThreadDrawsItsOwnSequenceFromTheUnseededState) {
    resetCrtRand();
    std::vector<int> serial(4000);
    for (int& v : serial) v = crtRand();
    resetCrtRand();
    const int first = crtRand();
    std::vector<std::vector<int>> drawn(4);
    std::vector<std::thread> threads;
    for (auto& d : drawn) threads.emplace_back([&d] { for (int i = 0; i < 4000; ++i) d.push_back(crtRand()); });
    for (auto& t : threads) t.join();
    for (const auto& d : drawn) EXPECT_EQ(d, serial);
    EXPECT_EQ(first, serial[0]);
    EXPECT_EQ(crtRand(), serial[1]);
}

}  // namespace
}  // namespace zor
