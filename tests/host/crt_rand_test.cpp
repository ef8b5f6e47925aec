#include <gtest/gtest.h>

#include <algorithm>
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

TEST(CrtRand, ThreadsShareOneSequenceWithoutLosingDraws) {
    resetCrtRand();
    std::vector<int> serial(4000);
    for (int& v : serial) v = crtRand();
    resetCrtRand();
    std::vector<std::vector<int>> drawn(4);
    std::vector<std::thread> threads;
    for (auto& d : drawn) threads.emplace_back([&d] { for (int i = 0; i < 1000; ++i) d.push_back(crtRand()); });
    for (auto& t : threads) t.join();
    std::vector<int> all;
    for (auto& d : drawn) all.insert(all.end(), d.begin(), d.end());
    std::sort(all.begin(), all.end());
    std::sort(serial.begin(), serial.end());
    EXPECT_EQ(all, serial);
}

}  // namespace
}  // namespace zor
