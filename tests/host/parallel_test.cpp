// The parallel loop and its pool: every item exactly once, small and nested loops on their own
// thread, host threads that never wait for each other's work, the thread count and its caps, and a
// forked child with a pool of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "host/parallel.h"
#include "host/pool_size.h"
#include "tests/support/thread_limit.h"

#if defined(__SANITIZE_THREAD__)
#define ZOR_UNDER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZOR_UNDER_TSAN 1
#endif
#endif

#if !defined(_WIN32)
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zor {
namespace {

// Counts how often each item is visited and checks that every range is a proper one.
struct Coverage {
    explicit Coverage(size_t count) : visits(count) {}
    void operator()(size_t begin, size_t end) const {
        if (begin >= end || end > visits.size()) {
            ++badRanges;
            return;
        }
        for (size_t i = begin; i < end; ++i) visits[i].fetch_add(1, std::memory_order_relaxed);
    }
    bool exactlyOnce() const {
        return std::all_of(visits.begin(), visits.end(), [](const auto& v) { return v.load() == 1; }) &&
               badRanges.load() == 0;
    }
    mutable std::vector<std::atomic<int>> visits;
    mutable std::atomic<int> badRanges{0};
};

TEST(Parallel, EveryItemExactlyOnceOnAnyThreadCount) {
    struct Case {
        size_t count;
        size_t bytesPerItem;
    };
    const Case cases[] = {
        {0, 1 << 20},       {1, 1 << 20},          {2, kParallelMinBytes}, {7, 1 << 20},
        {1080, 7680},       {1081, 5763},          {100, 10},              {1 << 20, 1},
        {3000000, 64},      {(1 << 20) + 3, 4096}, {5, SIZE_MAX},          {16, kParallelMinBytes / 16 - 1},
    };
    for (size_t threads : {size_t(1), size_t(2), size_t(3), size_t(0)}) {
        test::ThreadLimit limit{threads};
        for (const Case& c : cases) {
            Coverage coverage(c.count);
            parallelFor(c.count, c.bytesPerItem, coverage);
            EXPECT_TRUE(coverage.exactlyOnce()) << "count " << c.count << ", bytes " << c.bytesPerItem
                                                << ", limit " << threads;
        }
    }
}

TEST(Parallel, SmallLoopsAndCapsOfOneRunOnTheCallingThread) {
    const auto caller = std::this_thread::get_id();
    std::atomic<int> elsewhere{0};
    auto onCaller = [&](size_t, size_t) {
        if (std::this_thread::get_id() != caller) ++elsewhere;
    };
    parallelFor(1000, kParallelMinBytes / 1000 - 1, onCaller);
    {
        test::ThreadLimit limit{1};
        EXPECT_EQ(parallelThreads(), 1u);
        parallelFor(1000, 1 << 20, onCaller);
    }
    EXPECT_EQ(elsewhere.load(), 0);
}

// A loop inside a block runs on the block's thread: a block never waits for another.
TEST(Parallel, NestedLoopsRunInlineOnTheirBlocksThread) {
    const size_t outer = 64, inner = 200;
    std::vector<std::atomic<int>> visits(outer * inner);
    std::atomic<int> strayThreads{0};
    parallelFor(outer, 1 << 20, [&](size_t begin, size_t end) {
        const auto self = std::this_thread::get_id();
        for (size_t o = begin; o < end; ++o) {
            parallelFor(inner, 1 << 20, [&, o](size_t b, size_t e) {
                if (std::this_thread::get_id() != self) ++strayThreads;
                for (size_t i = b; i < e; ++i) ++visits[o * inner + i];
            });
        }
    });
    EXPECT_EQ(strayThreads.load(), 0);
    EXPECT_TRUE(std::all_of(visits.begin(), visits.end(), [](const auto& v) { return v.load() == 1; }));
}

// Host threads calling at once share the workers and each get their own loops done.
TEST(Parallel, HostThreadsCallingAtOnceEachGetTheirLoopsDone) {
    std::atomic<int> wrong{0};
    std::vector<std::thread> hosts;
    for (int h = 0; h < 6; ++h) {
        hosts.emplace_back([&wrong, h] {
            for (int loop = 0; loop < 300; ++loop) {
                const size_t count = 500 + size_t(h * 37 + loop) % 700;
                Coverage coverage(count);
                parallelFor(count, 1 << 10, coverage);
                if (!coverage.exactlyOnce()) ++wrong;
            }
        });
    }
    for (auto& host : hosts) host.join();
    EXPECT_EQ(wrong.load(), 0);
}

// While every worker is held inside one host thread's loop, another host thread's loop still ends:
// its calling thread does the work alone and waits for no worker that never came.
TEST(Parallel, ALoopEndsWhileEveryWorkerIsHeldElsewhere) {
    if (parallelThreads() < 2) GTEST_SKIP() << "one CPU: no workers to hold";
    std::atomic<bool> release{false};
    std::atomic<size_t> held{0};
    std::thread holder([&] {
        parallelFor(parallelThreads() * 64, 1 << 20, [&](size_t, size_t) {
            ++held;
            while (!release.load()) std::this_thread::sleep_for(std::chrono::microseconds(200));
        });
    });
    const auto start = std::chrono::steady_clock::now();
    while (held.load() < parallelThreads() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    auto other = std::async(std::launch::async, [] {
        Coverage coverage(4096);
        parallelFor(4096, 1 << 10, coverage);
        return coverage.exactlyOnce();
    });
    const bool ended = other.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    release = true;
    holder.join();
    ASSERT_TRUE(ended);
    EXPECT_TRUE(other.get());
}

TEST(PoolSize, ThreadCapFromTheEnvironmentText) {
    struct Case {
        const char* text;
        size_t cap;
    };
    const Case cases[] = {{nullptr, 0}, {"", 0},     {"0", 0},     {"4", 4},     {" 3", 3},
                          {"4,2", 4},   {"abc", 0},  {"-2", 0},    {"99999", 256}, {"12abc", 12}};
    for (const Case& c : cases) EXPECT_EQ(parseThreadCap(c.text), c.cap) << (c.text ? c.text : "(unset)");
}

#if !defined(_WIN32)
// The pool is as large as the CPUs the process may run on, and OMP_NUM_THREADS caps it.
TEST(PoolSize, FollowsTheAffinityMaskAndTheCap) {
    const char* saved = std::getenv("OMP_NUM_THREADS");
    const std::string previous = saved != nullptr ? saved : "";
    unsetenv("OMP_NUM_THREADS");
    cpu_set_t mask;
    ASSERT_EQ(sched_getaffinity(0, sizeof mask, &mask), 0);
    const size_t cpus = size_t(CPU_COUNT(&mask));
    EXPECT_EQ(poolThreadCount(), cpus);
    setenv("OMP_NUM_THREADS", "1", 1);
    EXPECT_EQ(poolThreadCount(), 1u);
    setenv("OMP_NUM_THREADS", "100000", 1);
    EXPECT_EQ(poolThreadCount(), cpus);
    unsetenv("OMP_NUM_THREADS");
    size_t onOneCpu = 0;
    std::thread pinned([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &mask)) {
                CPU_SET(cpu, &one);
                break;
            }
        if (sched_setaffinity(0, sizeof one, &one) == 0) onOneCpu = poolThreadCount();
    });
    pinned.join();
    EXPECT_EQ(onOneCpu, 1u);
    if (saved != nullptr) setenv("OMP_NUM_THREADS", previous.c_str(), 1);
}

#if !defined(ZOR_UNDER_TSAN)
// A host that forks after using the plug-ins gets a child whose loops run on a pool of its own.
// (Left out under ThreadSanitizer, which does not follow a child that starts threads after a fork.)
TEST(Parallel, AForkedChildStartsAPoolOfItsOwn) {
    Coverage warmUp(4096);
    parallelFor(4096, 1 << 10, warmUp);
    ASSERT_TRUE(warmUp.exactlyOnce());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        bool ok = true;
        for (int loop = 0; loop < 50 && ok; ++loop) {
            Coverage coverage(4096);
            parallelFor(4096, 1 << 10, coverage);
            ok = coverage.exactlyOnce();
        }
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
#endif
#endif

}  // namespace
}  // namespace zor
