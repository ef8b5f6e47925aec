// ffhost's command line and its output file names.
#include <gtest/gtest.h>

#include "tools/cli_options.h"
#include "tools/frame_names.h"
#include "tools/usage_error.h"

namespace ffhost::test {
namespace {

// With only a plugin path, the size is 640x480 and depth 32, which is bit-depth code 2.
// Orientation is 1, there is one frame, code 3, the sample pattern, and rendering is wanted.
TEST(CliOptions, DefaultsRenderTheSamplePicture) {
    const Options o = parseOptions({"plug.so"});
    EXPECT_EQ(o.pluginPath, "plug.so");
    EXPECT_EQ(o.patternName, "sample");
    EXPECT_TRUE(o.inputPath.empty());
    EXPECT_EQ(o.nWidth, 640u);
    EXPECT_EQ(o.nHeight, 480u);
    EXPECT_EQ(o.nDepth, 32u);
    EXPECT_EQ(o.bitDepthCode(), 2u);
    EXPECT_EQ(o.nOrientation, 1u);
    EXPECT_EQ(o.nFrames, 1u);
    EXPECT_EQ(o.nCode, 3u);
    EXPECT_TRUE(o.wantsRender());
}

// Every option is given once as two arguments and once as option=value. --param may repeat and
// keeps its order, with a key that is a name or an index. Depth 24 means 3 bytes per pixel and
// code 1. --info combined with render options still renders.
TEST(CliOptions, EveryOptionInBothSpellings) {
    for (bool joined : {false, true}) {
        std::vector<std::string> args = {"plug.so"};
        auto add = [&](const std::string& option, const std::string& value) {
            if (joined) {
                args.push_back(option + "=" + value);
            } else {
                args.push_back(option);
                args.push_back(value);
            }
        };
        add("--pattern", "checker");
        add("--size", "64x48");
        add("--depth", "24");
        add("--orientation", "2");
        add("--param", "FX Amount=0.5");
        add("--param", "3=1");
        add("--frames", "12");
        add("--code", "16");
        add("--output", "out_%03d.png");
        args.push_back("--info");
        const Options o = parseOptions(args);
        EXPECT_EQ(o.patternName, "checker");
        EXPECT_EQ(o.nWidth, 64u);
        EXPECT_EQ(o.nHeight, 48u);
        EXPECT_EQ(o.bytesPerPixel(), 3u);
        EXPECT_EQ(o.bitDepthCode(), 1u);
        EXPECT_EQ(o.nOrientation, 2u);
        ASSERT_EQ(o.params.size(), 2u);
        EXPECT_EQ(o.params[0].key, "FX Amount");
        EXPECT_EQ(o.params[1].key, "3");
        EXPECT_EQ(o.nFrames, 12u);
        EXPECT_EQ(o.nCode, 16u);
        EXPECT_EQ(o.outputPattern, "out_%03d.png");
        EXPECT_TRUE(o.fInfo);
        EXPECT_TRUE(o.wantsRender());
    }
}

// --info alone turns rendering off, but asking for frames or an output turns it back on.
TEST(CliOptions, InfoAloneRendersNothing) {
    EXPECT_FALSE(parseOptions({"plug.so", "--info"}).wantsRender());
    EXPECT_TRUE(parseOptions({"plug.so", "--info", "--frames", "2"}).wantsRender());
    EXPECT_TRUE(parseOptions({"plug.so", "--info", "--output", "a.png"}).wantsRender());
}

// --write-sample takes no plugin path but still honours size and depth.
TEST(CliOptions, WriteSampleNeedsNoPlugin) {
    const Options o = parseOptions({"--write-sample", "s.png", "--size", "32x24", "--depth", "24"});
    EXPECT_EQ(o.writeSamplePath, "s.png");
    EXPECT_TRUE(o.pluginPath.empty());
    EXPECT_EQ(o.nWidth, 32u);
}

TEST(CliOptions, BadCommandLinesAreRefused) {
    // Each line must throw UsageError. Refused forms include a missing plugin, a second plugin
    // path, a zero or 16385 dimension, and a code too large for 32 bits. Also refused are --input
    // with a pattern or size, an empty joined value, a value on --info, and --write-sample with a
    // plugin, a parameter or an output.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--info"},
        {"a.so", "b.so"},
        {"a.so", "--bogus"},
        {"a.so", "--size"},
        {"a.so", "--size", "640"},
        {"a.so", "--size", "0x480"},
        {"a.so", "--size", "640x0"},
        {"a.so", "--size", "16385x2"},
        {"a.so", "--size", "64x48x2"},
        {"a.so", "--size", "-4x4"},
        {"a.so", "--depth", "16"},
        {"a.so", "--depth", "thirty"},
        {"a.so", "--orientation", "0"},
        {"a.so", "--orientation", "3"},
        {"a.so", "--code", "5"},
        {"a.so", "--code", "4294967299"},
        {"a.so", "--frames", "0"},
        {"a.so", "--frames", "-1"},
        {"a.so", "--pattern", "noise"},
        {"a.so", "--param", "FX Amount"},
        {"a.so", "--input", "a.png", "--pattern", "ramp"},
        {"a.so", "--input", "a.png", "--size", "64x48"},
        {"a.so", "--input="},
        {"a.so", "--output="},
        {"a.so", "--info=yes"},
        {"--write-sample", "s.png", "a.so"},
        {"--write-sample", "s.png", "--param", "0=1"},
        {"--write-sample", "s.png", "--output", "o.png"},
        {"--write-sample="},
    };
    for (const auto& args : cases) {
        std::string line;
        for (const auto& a : args) line += a + " ";
        EXPECT_THROW(parseOptions(args), UsageError) << line;
    }
}

TEST(OutputNames, PlainAndNumberedNames) {
    struct Case {
        const char* pattern;
        uint32_t frame;
        const char* expected;
        bool numbered;
    };
    // %d takes an optional width and a zero flag, and %% is a literal percent. A number wider than
    // the field is not cut, so 1234 under %03d gives 1234. A name whose only percent is %% is not
    // numbered.
    for (Case c : {Case{"out.png", 7, "out.png", false}, Case{"out_%03d.png", 7, "out_007.png", true},
                   Case{"out_%03d.png", 1234, "out_1234.png", true}, Case{"f%d.png", 12, "f12.png", true},
                   Case{"f%4d.png", 12, "f  12.png", true}, Case{"100%%_%02d.png", 3, "100%_03.png", true},
                   Case{"100%%.png", 3, "100%.png", false}, Case{"%d", 1, "1", true}}) {
        const OutputName name = parseOutputName(c.pattern);
        EXPECT_EQ(name.fNumbered, c.numbered) << c.pattern;
        EXPECT_EQ(outputFileName(name, c.frame), c.expected) << c.pattern;
    }
}

TEST(OutputNames, OnlyOneNumberFieldIsAllowed) {
    // Each listed form is refused: a conversion other than d, two fields, a bare %, %0d, %10d and
    // a minus flag.
    for (const char* pattern : {"out_%s.png", "out_%d_%d.png", "out_%.png", "out_%", "out_%0d.png", "out_%10d.png",
                                "out_%-3d.png", "out_%x.png"})
        EXPECT_THROW(parseOutputName(pattern), UsageError) << pattern;
}

}  // namespace
}  // namespace ffhost::test
