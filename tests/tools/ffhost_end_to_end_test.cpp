// ffhost run as a program against small plug-in libraries built from the framework's fixture effect,
// which writes the inverted input mixed by "FX Amount" and keeps alpha unless "Alpha Mode" is 1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sys/wait.h>

#include "effects/frame.h"
#include "host/mix.h"
#include "tests/tools/tools_test_support.h"
#include "tools/png_io.h"
#include "tools/test_pattern.h"

namespace ffhost::test {
namespace {

// Status stays -1 when the program did not exit normally.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Wraps text in single quotes for the shell. Each embedded quote becomes '\'', which closes the
// quote, adds an escaped quote and reopens it, so it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string q = "'";
    for (char ch : text) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return q + "'";
}

// Runs the built program through the shell with every argument quoted. Standard output and
// standard error are sent to files in the scratch directory and then read back. A run killed by a
// signal reports -1.
RunResult runFfhostProgram(const ScratchDir& dir, const std::vector<std::string>& args) {
    std::string command = quoted(FFHOST_PATH);
    for (const std::string& a : args) command.append(" ").append(quoted(a));
    command.append(" >").append(quoted(dir.file("stdout.txt")));
    command.append(" 2>").append(quoted(dir.file("stderr.txt")));
    const int raw = std::system(command.c_str());
    RunResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readTextFile(dir.file("stdout.txt"));
    r.err = readTextFile(dir.file("stderr.txt"));
    return r;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// What the fixture makes of a picture: the inverse mixed over it by amount (0..255); alpha kept or 255.
Image fixtureResult(const Image& input, uint32_t amount, bool keepAlpha) {
    // Every byte is inverted, alpha included, and the inverse is mixed over the input. At amount
    // 255 with alpha kept, the colour is fully inverted and the input's alpha remains.
    Image inverted = input;
    for (uint8_t& b : inverted.aPixels) b = uint8_t(255 - b);
    Image out = input;
    zor::mixFxAmount(out.aPixels.data(), input.aPixels.data(), inverted.aPixels.data(), input.nWidth, input.nHeight,
                     input.nBytesPerPixel, amount, keepAlpha);
    return out;
}

// An input with uneven bytes and alpha, so that a lost flip, a swapped channel or a dropped alpha shows.
std::string writeInput(const ScratchDir& dir) {
    const std::string path = dir.file("in.png");
    // The picture is 7 x 5 with 4 bytes per pixel, so alpha is present.
    writePng(path, unevenImage(7, 5, 4));
    return path;
}

// Covers 12 runs: 3 codes, 2 depths and 2 orientations. Input and output are both read back at the
// run's depth, and the output must equal the full inversion with alpha kept.
TEST(FfhostRun, InvertsThroughEveryFrameCodeDepthAndOrientation) {
    for (const char* code : {"3", "14", "16"})
        for (uint32_t depth : {24u, 32u})
            for (const char* orientation : {"1", "2"}) {
                SCOPED_TRACE(std::string("code ") + code + ", depth " + std::to_string(depth) + ", orientation " +
                             orientation);
                ScratchDir dir;
                const std::string input = writeInput(dir);
                const RunResult r = runFfhostProgram(
                    dir, {FFHOST_TEST_EFFECT, "--input", input, "--code", code, "--depth", std::to_string(depth),
                          "--orientation", orientation, "--output", dir.file("out.png")});
                ASSERT_EQ(r.status, 0) << r.err;
                EXPECT_TRUE(contains(r.out, "wrote " + dir.file("out.png"))) << r.out;
                // Bytes per pixel: 24 gives 3 and 32 gives 4.
                const uint32_t b = depth / 8;
                const Image picture = readPng(input, b);
                EXPECT_EQ(readPng(dir.file("out.png"), b).aPixels, fixtureResult(picture, 255, true).aPixels);
            }
}

TEST(FfhostRun, ParametersByNameAndIndex) {
    struct Case {
        std::vector<std::string> params;
        uint32_t amount;
        bool keepAlpha;
    };
    // Index 0 names FX Amount and index 1 names Alpha Mode. A fractional amount is expected to
    // scale by scaleParam, so 0.5 of 255 is whatever that call returns.
    const std::vector<Case> cases = {
        {{}, 255, true},
        {{"FX Amount=0"}, 0, true},
        {{"0=0"}, 0, true},
        {{"FX Amount=0.5"}, uint32_t(zor::scaleParam(0.5f, 255.0f)), true},
        {{"FX Amount=0.3", "1=1"}, uint32_t(zor::scaleParam(0.3f, 255.0f)), false},
        {{"Alpha Mode=1"}, 255, false},
        {{"FX Amount=2.5"}, 255, true},    // stored as given, clamped by the plug-in
        {{"FX Amount=-3"}, 0, true},
        {{"FX Amount=0", "FX Amount=1"}, 255, true},  // the last setting wins
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        const std::string input = writeInput(dir);
        std::vector<std::string> args = {FFHOST_TEST_EFFECT, "--input", input, "--output", dir.file("out.png")};
        std::string trace;
        for (const std::string& p : c.params) {
            args.push_back("--param");
            args.push_back(p);
            trace += p + " ";
        }
        const RunResult r = runFfhostProgram(dir, args);
        ASSERT_EQ(r.status, 0) << trace << r.err;
        EXPECT_EQ(readPng(dir.file("out.png"), 4).aPixels,
                  fixtureResult(readPng(input, 4), c.amount, c.keepAlpha).aPixels)
            << trace;
    }
}

// An unknown name, index 3 of a three-parameter plug-in, and a non-number must each exit with 2,
// say why, and write no file.
TEST(FfhostRun, BadParametersAreCommandLineErrors) {
    struct Case {
        const char* param;
        const char* says;
    };
    for (Case c : {Case{"Amount=0.5", "no parameter named \"Amount\""}, Case{"3=1", "no parameter with index 3"},
                   Case{"FX Amount=half", "is not a number"}}) {
        ScratchDir dir;
        const RunResult r =
            runFfhostProgram(dir, {FFHOST_TEST_EFFECT, "--param", c.param, "--output", dir.file("out.png")});
        EXPECT_EQ(r.status, 2) << c.param;
        EXPECT_TRUE(contains(r.err, c.says)) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir.file("out.png"))) << c.param;
    }
    ScratchDir dir;
    // The same refusal lists every parameter with its index.
    const RunResult r = runFfhostProgram(dir, {FFHOST_TEST_EFFECT, "--param", "Base!=1"});
    EXPECT_TRUE(contains(r.err, "0  \"FX Amount\"")) << r.err;  // the refusal lists what there is
    EXPECT_TRUE(contains(r.err, "2  \"Base\"")) << r.err;
}

// Under each code the failing fixture must exit with 1. The message names the plug-in, the code
// and frame 1 of 1, and no file is written.
TEST(FfhostRun, PlugFailIsReportedAndExitsNonZero) {
    for (const char* code : {"3", "14", "16"}) {
        ScratchDir dir;
        const RunResult r = runFfhostProgram(
            dir, {FFHOST_TEST_FAILING, "--size", "8x4", "--code", code, "--output", dir.file("out.png")});
        EXPECT_EQ(r.status, 1) << code;
        EXPECT_TRUE(contains(r.err, "ZorFixture: ")) << r.err;
        EXPECT_TRUE(contains(r.err, "(code " + std::string(code) + ") returned kPlugFail on frame 1 of 1")) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir.file("out.png"))) << code;
    }
}

// The source plug-in gets all zeros, so the inversion is white. At 32 bits the zero alpha is kept;
// at 24 bits every byte is 255.
TEST(FfhostRun, SourcePluginGetsAZeroedFrame) {
    for (uint32_t depth : {24u, 32u}) {
        ScratchDir dir;
        const RunResult r = runFfhostProgram(dir, {FFHOST_TEST_SOURCE, "--size", "6x3", "--depth",
                                                   std::to_string(depth), "--output", dir.file("out.png")});
        ASSERT_EQ(r.status, 0) << r.err;
        const Image out = readPng(dir.file("out.png"), depth / 8);
        EXPECT_EQ(out.nWidth, 6u);
        EXPECT_EQ(out.nHeight, 3u);
        // Inverted zeros: white, with the zero alpha kept.
        for (size_t i = 0; i < out.aPixels.size(); ++i)
            ASSERT_EQ(out.aPixels[i], depth == 32 && i % 4 == 3 ? 0 : 255) << i;
    }
}

// Every frame starts from the picture again: under code 3 the plug-in changes the frame in place, and
// a host that fed it back would see the inversion undone on every second frame.
TEST(FfhostRun, NumberedOutputGetsEveryFramePlainOutputTheLast) {
    // One expected image serves every frame, because each frame starts again from the same
    // picture.
    const Image expected = fixtureResult(drawPattern("sample", 9, 7, 4), 255, true);
    for (const char* code : {"3", "14", "16"}) {
        SCOPED_TRACE(std::string("code ") + code);
        ScratchDir dir;
        RunResult r = runFfhostProgram(dir, {FFHOST_TEST_EFFECT, "--size", "9x7", "--frames", "3", "--code", code,
                                             "--output", dir.file("out_%02d.png")});
        ASSERT_EQ(r.status, 0) << r.err;
        // Numbered names count from 1, so a three-frame run writes 01 through 03 and neither 00
        // nor 04.
        for (const char* name : {"out_01.png", "out_02.png", "out_03.png"}) {
            EXPECT_TRUE(contains(r.out, "wrote " + dir.file(name))) << r.out;
            EXPECT_EQ(readPng(dir.file(name), 4).aPixels, expected.aPixels) << name;
        }
        EXPECT_FALSE(std::filesystem::exists(dir.file("out_00.png")));
        EXPECT_FALSE(std::filesystem::exists(dir.file("out_04.png")));

        // A plain output name is overwritten each frame, so after four frames it holds the last
        // one.
        r = runFfhostProgram(dir, {FFHOST_TEST_EFFECT, "--size", "9x7", "--frames", "4", "--code", code, "--output",
                                   dir.file("last.png")});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(readPng(dir.file("last.png"), 4).aPixels, expected.aPixels);
    }
}

TEST(FfhostRun, InfoShowsRecordsParametersAndCapabilities) {
    ScratchDir dir;
    // Checks the record, the parameter table and the capability lines. The Base=0.5 setting shows
    // as 0.500000 in Base's row. --info alone renders nothing.
    const RunResult r = runFfhostProgram(dir, {FFHOST_TEST_EFFECT, "--info", "--param", "Base=0.5"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* line : {"Name:         ZorFixture\n", "Identifier:   tst1\n", "Type:         effect (0)\n",
                             "Interface:    1.0\n", "Version:      3.100\n", "Description:  Fixture\n",
                             "About:        ZorFixture version 3.100\n", "Parameters:   3\n",
                             "      0  \"FX Amount\"       1          1.000000    10\n",
                             "      1  \"Alpha Mode\"      0          0.000000    10\n",
                             "      2  \"Base\"            0.24       0.500000    10\n",
                             "  32-bit video      1\n", "  copy or in place  3\n",
                             "  all (0..21): 0 1 1 1 1 0 0 0 0 0 1 1 0 0 0 3 1 2 65535 65535 65535 65535\n"})
        EXPECT_TRUE(contains(r.out, line)) << "missing: " << line << "\nin:\n" << r.out;
    EXPECT_FALSE(contains(r.out, "rendered")) << r.out;

    const RunResult source = runFfhostProgram(dir, {FFHOST_TEST_SOURCE, "--info"});
    EXPECT_TRUE(contains(source.out, "Type:         source (1)\n")) << source.out;
}

// --write-sample needs no plug-in and must write exactly the sample pattern at the asked size and
// depth.
TEST(FfhostRun, WriteSampleWritesThePattern) {
    ScratchDir dir;
    const RunResult r =
        runFfhostProgram(dir, {"--write-sample", dir.file("s.png"), "--size", "33x21", "--depth", "24"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Image s = readPng(dir.file("s.png"), 3);
    EXPECT_EQ(s.aPixels, drawPattern("sample", 33, 21, 3).aPixels);
}

TEST(FfhostRun, LibrariesThatAreNoPluginsAreRefused) {
    ScratchDir dir;
    // A text file named like a library, a library without plugMain, and a missing path must each
    // exit with 1 and name the path.
    writeTextFile(dir.file("fake.so"), "not a library");
    struct Case {
        std::string path;
        const char* says;
    };
    for (const Case& c : {Case{FFHOST_TEST_NO_ENTRY, "exports no plugMain"}, Case{dir.file("fake.so"), "cannot load"},
                          Case{dir.file("missing.so"), "cannot load"}}) {
        const RunResult r = runFfhostProgram(dir, {c.path, "--output", dir.file("out.png")});
        EXPECT_EQ(r.status, 1) << c.path;
        EXPECT_TRUE(contains(r.err, c.says)) << r.err;
        EXPECT_TRUE(contains(r.err, c.path)) << r.err;
    }
}

TEST(FfhostRun, CommandLineMistakesExitWithTwo) {
    ScratchDir dir;
    // Command-line mistakes exit with 2 and point to ffhost --help. --help itself exits with 0 and
    // prints usage.
    for (const std::vector<std::string>& args : {std::vector<std::string>{},
                                                 {FFHOST_TEST_EFFECT, "--depth", "16"},
                                                 {FFHOST_TEST_EFFECT, "--output", "o_%s.png"}}) {
        const RunResult r = runFfhostProgram(dir, args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(contains(r.err, "ffhost --help")) << r.err;
    }
    const RunResult help = runFfhostProgram(dir, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(contains(help.out, "--param NAME=VALUE")) << help.out;
}

TEST(FfhostRun, UnreadableInputExitsWithOne) {
    ScratchDir dir;
    // An input that cannot be read exits with 1 and names the file.
    const RunResult r = runFfhostProgram(dir, {FFHOST_TEST_EFFECT, "--input", dir.file("none.png")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, dir.file("none.png"))) << r.err;
}

}  // namespace
}  // namespace ffhost::test
