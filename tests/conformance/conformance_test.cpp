// The conformance suite every shipped plug-in library passes: loaded by path like a host does,
// driven only through plugMain, with well-behaved and badly behaved host calls alike.
//   conformance_test --plugin=<library> [gtest flags]
//   conformance_test --plugin=<library> --digest   prints a digest of a fixed run of frames
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "tests/conformance/conformance_support.h"

namespace zor::test {
namespace {

// Reads the plug-in's self-description without any instance: the info and extended records, each
// parameter's name, default and type, and three capability queries.
TEST_F(Conformance, DescribesItself) {
    auto* info = static_cast<const PluginInfoRecord*>(lib.call(kQueryPluginInfo, plugInt(0)).svalue);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->nApiMajor, 1u);
    EXPECT_EQ(info->nApiMinor, 0u);
    // The name field holds at most 16 bytes and need not end in a terminator, so strnlen caps the
    // copy at 16.
    std::string name(info->acPluginName, strnlen(info->acPluginName, 16));
    // The library path must contain the plug-in name; for example, a path ending in ZorCubes1 plus
    // the platform's library suffix contains "ZorCubes1".
    EXPECT_NE(gPluginPath.find(name), std::string::npos) << "library file named after the plug-in";
    EXPECT_LE(info->nPluginType, 1u);
    auto* ext = static_cast<const PluginExtInfoRecord*>(lib.call(kQueryExtendedInfo, plugInt(0)).svalue);
    ASSERT_NE(ext, nullptr);
    EXPECT_EQ(ext->nVersionMajor, 3u);
    EXPECT_NE(std::string(ext->pszAbout).find(name), std::string::npos);
    EXPECT_GT(std::strlen(ext->pszDescription), 0u);
    // paramCount asks without an instance, so parameter metadata must be answerable before any
    // instance exists.
    const uint32_t count = paramCount();
    EXPECT_GE(count, 2u);
    for (uint32_t i = 0; i < count; ++i) {
        auto* pname = static_cast<const char*>(lib.call(kQueryParameterName, plugInt(i)).svalue);
        ASSERT_NE(pname, nullptr);
        // A result below 16 means a terminator lies within the first 16 bytes; "Num GravityCtrs"
        // in ZorTessela1 reaches 15.
        EXPECT_LT(strnlen(pname, 16), 16u);
        const float def = lib.call(kQueryParameterDefault, plugInt(i)).fvalue;
        // This is written as a range test that NaN also fails, because every comparison with NaN
        // is false.
        EXPECT_TRUE(def >= 0.0f && def <= 1.0f) << i;
        EXPECT_EQ(lib.call(kQueryParameterType, plugInt(i)).ivalue, 10u);
    }
    EXPECT_EQ(lib.call(kQueryCapability, plugInt(1)).ivalue, 1u);
    EXPECT_EQ(lib.call(kQueryCapability, plugInt(2)).ivalue, 1u);
    // Index 1000 lies far past a 16-entry table such as ZorTessela3's, so the plug-in must bound
    // the index and answer 0.
    EXPECT_EQ(lib.call(kQueryCapability, plugInt(1000)).ivalue, 0u);
}

// Each call here is malformed in one way, and the plug-in must answer kPlugFail rather than act on
// it.
TEST_F(Conformance, RefusesWhatAHostGetsWrong) {
    EXPECT_EQ(lib.call(17, plugInt(0)).ivalue, kPlugFail);
    // The other tests use only depths 1 and 2 (3 and 4 bytes per pixel), so 0 and 3 must be
    // refused.
    for (uint32_t depth : {0u, 3u}) EXPECT_FALSE(lib.instance(8, 8, depth).ok());
    // (2^32 - 1) squared times 4 bytes is about 7.4e19, past the 64-bit limit of about 1.8e19, so
    // a naively computed size would wrap and must not be accepted.
    EXPECT_FALSE(lib.instance(0xFFFFFFFFu, 0xFFFFFFFFu, 2).ok());
    EXPECT_EQ(lib.call(kInstantiate, static_cast<const void*>(nullptr)).ivalue, kPlugFail);
    EXPECT_EQ(lib.call(kReleaseInstance, plugInt(0)).ivalue, kPlugFail);
    PluginInstance instance = lib.instance(8, 6, 2);
    ASSERT_TRUE(instance.ok());
    void* obj = instance.handle();
    const uint32_t count = paramCount();
    // count is one past the last valid index (4 for ZorCubes1's four rows), so each indexed query
    // must fail.
    for (uint32_t code : {kQueryParameterName, kQueryParameterDefault, kFormatParameterDisplay, kReadParameter})
        EXPECT_EQ(lib.call(code, plugInt(count), obj).ivalue, kPlugFail) << code;
    EXPECT_EQ(instance.store(count, 0.0f), kPlugFail);
    EXPECT_EQ(lib.call(kStoreParameter, static_cast<const void*>(nullptr), obj).ivalue, kPlugFail);
    EXPECT_EQ(lib.call(kProcessFrame, static_cast<const void*>(nullptr), obj).ivalue, kPlugFail);
    EXPECT_EQ(lib.call(kProcessFrameCopy, static_cast<const void*>(nullptr), obj).ivalue, kPlugFail);
    // Huge and infinite stores are accepted, but the displayed text must still fit in 16 bytes
    // with its terminator; 1e30 written out in full needs 31 digits.
    for (float huge : {1e30f, -1e30f, std::numeric_limits<float>::infinity()}) {
        EXPECT_EQ(instance.store(0, huge), kPlugSuccess);
        auto* text = static_cast<const char*>(lib.call(kFormatParameterDisplay, plugInt(0), obj).svalue);
        EXPECT_LT(strnlen(text, 16), 16u);
    }
    EXPECT_EQ(instance.release(), kPlugSuccess);
}

// Each depth, with both orientations, runs three frames through the in-place, copying and
// multi-slot codes; only the return codes are checked.
TEST_F(Conformance, ProcessesFramesThroughEveryCode) {
    for (uint32_t depth : {1u, 2u}) {
        for (uint32_t orientation : {1u, 2u}) {
            // Odd sizes: 37 pixels make 111-byte rows at depth 1 and 148-byte rows at depth 2,
            // with 851 pixels in all.
            const uint32_t w = 37, h = 23, b = depth == 2 ? 4 : 3;
            PluginInstance instance = lib.instance(w, h, depth, orientation);
            ASSERT_TRUE(instance.ok());
            void* obj = instance.handle();
            for (int i = 0; i < 3; ++i) {
                auto frame = scene(w, h, b, i);
                EXPECT_EQ(lib.call(kProcessFrame, frame.data(), obj).ivalue, kPlugSuccess);
                auto input = scene(w, h, b, i + 10);
                // The output starts filled with 0xAA, so it differs from the input.
                std::vector<uint8_t> output(input.size(), 0xAA);
                void* inputs[1] = {input.data()};
                FrameCopyRecord record{1, inputs, output.data()};
                EXPECT_EQ(lib.call(kProcessFrameCopy, &record, obj).ivalue, kPlugSuccess);
                auto inPixels = scene(w, h, b, i + 20);
                std::vector<uint8_t> outPixels(inPixels);
                FrameSlot in{kSlotPixels, b, inPixels.data(), w, h, nullptr, 0, 0};
                FrameSlot out{kSlotPixels, b, outPixels.data(), w, h, nullptr, 0, 0};
                // Value-initialised, so every slot pointer past the first stays null.
                MultiFrameData multi{};
                multi.nInputs = multi.nOutputs = 1;
                multi.apInputs[0] = &in;
                multi.apOutputs[0] = &out;
                EXPECT_EQ(lib.call(kProcessFrameMulti, &multi, obj).ivalue, kPlugSuccess);
            }
            EXPECT_EQ(instance.release(), kPlugSuccess);
        }
    }
}

// Every parameter is set to each odd value in turn, and two frames must still succeed; the later
// loop only has to survive degenerate sizes.
TEST_F(Conformance, SurvivesOddParametersAndSizes) {
    const uint32_t count = paramCount();
    // NaN, both infinities and ±1e30 lie outside the 0 to 1 range the defaults keep; 0, 1 and 0.5
    // are the ordinary controls.
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::infinity(), 1e30f, -1e30f, 0.0f, 1.0f, 0.5f};
    for (float v : values) {
        PluginInstance instance = lib.instance(19, 11, 2);
        ASSERT_TRUE(instance.ok());
        for (uint32_t i = 0; i < count; ++i) EXPECT_EQ(instance.store(i, v), kPlugSuccess);
        for (int f = 0; f < 2; ++f) {
            auto frame = scene(19, 11, 4, f);
            EXPECT_EQ(instance.processFrame(frame), kPlugSuccess) << v;
        }
    }
    // Covers zero width, zero height, a single pixel, single columns and rows, and 2 by 2.
    for (auto [w, h] : {std::pair{0u, 0u}, std::pair{0u, 5u}, std::pair{5u, 0u}, std::pair{1u, 1u},
                        std::pair{1u, 9u}, std::pair{9u, 1u}, std::pair{2u, 2u}}) {
        for (uint32_t depth : {1u, 2u}) {
            PluginInstance instance = lib.instance(w, h, depth);
            ASSERT_TRUE(instance.ok()) << w << "x" << h;
            auto frame = scene(w, h, depth == 2 ? 4 : 3, 3);
            frame.resize(frame.size() + 1);  // a valid pointer even for an empty frame
            // The result is ignored here: a refusal is acceptable, a crash is not.
            for (int f = 0; f < 3; ++f) instance.processFrame(frame);
        }
    }
}

// A 16 by 8 depth-2 instance is offered multi-slot records that differ in width, height, bytes per
// pixel or every size; each must fail, and a correct frame afterwards shows the instance is still
// usable.
TEST_F(Conformance, RefusesHostRecordsOfAnotherFormat) {
    PluginInstance instance = lib.instance(16, 8, 2);
    ASSERT_TRUE(instance.ok());
    void* obj = instance.handle();
    struct Shape { uint32_t w, h, b; };
    // Shape{16, 8, 3} differs only in bytes per pixel, so a check on width and height alone would
    // not catch it.
    for (Shape s : {Shape{8, 8, 4}, Shape{16, 4, 4}, Shape{16, 8, 3}, Shape{32, 16, 4}}) {
        std::vector<uint8_t> inPixels(size_t(s.w) * s.h * s.b, 7), outPixels(inPixels.size(), 9);
        FrameSlot in{kSlotPixels, s.b, inPixels.data(), s.w, s.h, nullptr, 0, 0};
        FrameSlot out{kSlotPixels, s.b, outPixels.data(), s.w, s.h, nullptr, 0, 0};
        MultiFrameData multi{};
        multi.nInputs = multi.nOutputs = 1;
        multi.apInputs[0] = &in;
        multi.apOutputs[0] = &out;
        EXPECT_EQ(lib.call(kProcessFrameMulti, &multi, obj).ivalue, kPlugFail);
    }
    auto frame = scene(16, 8, 4, 1);
    EXPECT_EQ(instance.processFrame(frame), kPlugSuccess);
    EXPECT_EQ(instance.release(), kPlugSuccess);
}

// Five times, a second handle on the same library is opened, used for one 64 by 48 frame and
// closed, while the fixture's own handle stays open.
TEST_F(Conformance, SurvivesUnloadAndReloadWhileThreadsArePooled) {
    for (int cycle = 0; cycle < 5; ++cycle) {
        PluginLibrary again(gPluginPath);
        ASSERT_TRUE(again.loaded());
        // Declared after again, it is destroyed first and never outlives its library handle.
        PluginInstance instance = again.instance(64, 48, 2);
        ASSERT_TRUE(instance.ok());
        auto frame = scene(64, 48, 4, cycle);
        EXPECT_EQ(instance.processFrame(frame), kPlugSuccess);
        EXPECT_EQ(instance.release(), kPlugSuccess);
    }
}

// Hosts run several instances on their own threads at once; instances share nothing but the
// library's constant tables and its random generator.
TEST_F(Conformance, InstancesRunConcurrentlyOnHostThreads) {
    // Each thread stores to parameters in turn at index f modulo count; with four rows, frame 5
    // writes index 1.
    const uint32_t count = paramCount();
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            // Thread t gets depth 1 when even and 2 when odd, width 48 + t, and orientation 1 for
            // t 0 and 1 or 2 for t 2 and 3. Thread 3 runs 51 by 32 at 4 bytes, orientation 2.
            const uint32_t depth = 1 + t % 2, w = 48 + t, h = 32, b = depth == 2 ? 4 : 3;
            PluginInstance instance = lib.instance(w, h, depth, 1 + t / 2);
            // A failed instance is counted and the thread ends, so the main thread's single check
            // reports it.
            if (!instance.ok()) {
                ++failures;
                return;
            }
            for (int f = 0; f < 6; ++f) {
                const uint32_t index = uint32_t(f) % count;
                // (t * 7 + f) / 31 peaks at 26 / 31, about 0.84, for thread 3 frame 5, so every
                // stored value stays within 0 to 1.
                instance.store(index, float(t * 7 + f) / 31.0f);
                auto frame = scene(w, h, b, t * 10 + f);
                if (instance.processFrame(frame) != kPlugSuccess) ++failures;
                // The text is discarded; the call formats a parameter while other threads process
                // frames.
                instance.call(kFormatParameterDisplay, plugInt(index));
            }
        });
    }
    // All threads are joined before the counter is read, so every failure is included.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
}

// Frames large enough for the thread pool, from several host threads at once: every instance's
// loops share the library's one pool and none waits for another's.
TEST_F(Conformance, InstancesOnHostThreadsShareThePool) {
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            // Widths run from 256 to 280 with 160 rows; thread 2 runs 272 by 160 at depth 1, 3
            // bytes per pixel.
            const uint32_t depth = 1 + t % 2, w = 256 + 8 * t, h = 160, b = depth == 2 ? 4 : 3;
            PluginInstance instance = lib.instance(w, h, depth);
            if (!instance.ok()) {
                ++failures;
                return;
            }
            for (int f = 0; f < 5; ++f) {
                auto frame = scene(w, h, b, t * 10 + f);
                if (instance.processFrame(frame) != kPlugSuccess) ++failures;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
}

// Each host thread has its own random state, starting where a new thread's starts: two instances
// running at once on two threads each give exactly the frames of one instance alone on a new thread.
TEST_F(Conformance, InstancesOnTwoHostThreadsGetTheFramesOfOneAlone) {
    // Runs six frames through one fresh 160 by 120 depth-2 instance and folds every output byte
    // into a 64-bit FNV-1a hash.
    auto run = [this] {
        const uint32_t w = 160, h = 120;
        PluginInstance instance = lib.instance(w, h, 2);
        uint64_t digest = 1469598103934665603ull;
        if (!instance.ok()) return digest;
        for (uint32_t f = 0; f < 6; ++f) {
            auto frame = scene(w, h, 4, f);
            instance.processFrame(frame);
            for (uint8_t byte : frame) digest = (digest ^ byte) * 1099511628211ull;
        }
        return digest;
    };
    uint64_t alone = 0;
    // The reference run gets a thread of its own, so its random state starts as any new thread's
    // does.
    std::thread([&] { alone = run(); }).join();
    for (int round = 0; round < 3; ++round) {
        // A start barrier: each thread counts itself in and yields until both have arrived, so the
        // two runs overlap.
        std::atomic<int> ready{0};
        // Each thread writes only its own element, and the joins come before the reads.
        uint64_t digests[2] = {0, 0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 2; ++t)
            threads.emplace_back([&, t] {
                ++ready;
                while (ready.load() < 2) std::this_thread::yield();
                digests[t] = run();
            });
        for (auto& thread : threads) thread.join();
        EXPECT_EQ(digests[0], alone) << "round " << round;
        EXPECT_EQ(digests[1], alone) << "round " << round;
    }
}

// A live show creates and drops instances for hours: thousands of cycles must leave nothing behind
// (the sanitizer build's leak check sees every byte).
TEST_F(Conformance, ThousandsOfLifeCyclesLeaveNothingBehind) {
    for (int cycle = 0; cycle < 2000; ++cycle) {
        // Depth and orientation alternate, width runs 8 to 12 and height 4 to 6; cycle 7 gives
        // depth 2, 10 by 5, orientation 2.
        const uint32_t depth = 1 + cycle % 2, w = 8 + cycle % 5, h = 4 + cycle % 3;
        PluginInstance instance = lib.instance(w, h, depth, 1 + cycle % 2);
        ASSERT_TRUE(instance.ok());
        auto frame = scene(w, h, depth == 2 ? 4 : 3, cycle);
        // Every third cycle, starting at 0, releases an instance that never processed a frame.
        if (cycle % 3 != 0) {
            EXPECT_EQ(instance.processFrame(frame), kPlugSuccess);
        }
        // ASSERT stops the loop at the first failed release rather than repeating it up to 2000
        // times.
        ASSERT_EQ(instance.release(), kPlugSuccess);
    }
}

// A fixed run of frames from a fresh process, as a digest: equal digests under different thread
// counts show the output does not depend on how the work was split.
int printDigest() {
    // Exit codes: 2 if the library cannot be loaded, 3 if any frame fails, and 0 after the digest
    // is printed.
    PluginLibrary lib(gPluginPath);
    if (!lib.loaded()) return 2;
    uint64_t digest = 1469598103934665603ull;
    auto mixIn = [&digest](const std::vector<uint8_t>& bytes) {
        for (uint8_t byte : bytes) digest = (digest ^ byte) * 1099511628211ull;
    };
    // The larger frames are split among threads; the small ones run on the calling thread.
    struct Size {
        uint32_t w, h, depth;
    };
    for (const Size size : {Size{96, 64, 1}, Size{96, 64, 2}, Size{331, 201, 1}, Size{331, 201, 2}}) {
        const uint32_t w = size.w, h = size.h, depth = size.depth, b = depth == 2 ? 4 : 3;
        PluginInstance instance = lib.instance(w, h, depth);
        for (int i = 0; i < 4; ++i) {
            auto frame = scene(w, h, b, i);
            if (instance.processFrame(frame) != kPlugSuccess) return 3;
            // Output bytes are mixed in frame by frame, so the order of sizes and frames is part
            // of the digest.
            mixIn(frame);
        }
    }
    // Sixteen zero-padded hex digits, so digests compare as plain text.
    std::printf("%016llx\n", static_cast<unsigned long long>(digest));
    return 0;
}

}  // namespace
}  // namespace zor::test

// InitGoogleTest runs first and removes the flags it recognises, leaving --plugin and --digest for
// the loop below.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    bool digest = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // rfind at position 0 tests for a prefix; substr(9) drops the nine characters of
        // "--plugin=".
        if (arg.rfind("--plugin=", 0) == 0) zor::test::gPluginPath = arg.substr(9);
        if (arg == "--digest") digest = true;
    }
    // Without a path nothing can be loaded, so the program stops with exit code 2, the same code
    // printDigest uses for a load failure.
    if (zor::test::gPluginPath.empty()) {
        std::fprintf(stderr, "usage: %s --plugin=<library> [--digest]\n", argv[0]);
        return 2;
    }
    // With --digest the gtest suite is skipped entirely.
    return digest ? zor::test::printDigest() : RUN_ALL_TESTS();
}
