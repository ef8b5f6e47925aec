/*
 * Turns ffhost's argument list into an Options value, throwing UsageError at the first problem it
 * finds. parseOptions walks the arguments once. A bare argument becomes the plug-in path, and each
 * option goes through small parsers for whole numbers, fixed choices and WxH sizes, which write
 * straight into the Options. Option names are collected as they pass, so checkCombinations can
 * judge the clashes after the whole line has been read; usageText holds the matching help.
 */
#include "tools/cli_options.h"

#include <charconv>

#include "tools/image.h"
#include "tools/test_pattern.h"
#include "tools/usage_error.h"

namespace ffhost {
namespace {

// Accepts only plain decimal digits that fill the whole text. from_chars refuses a sign or a
// leading space, "12abc" stops early so ptr differs from end, and anything above 4294967295 gives
// result_out_of_range.
uint32_t parseUnsigned(const std::string& option, const std::string& text) {
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        throw UsageError(option + ": \"" + text + "\" is not a whole number");
    return value;
}

// The allowed list is built only for the error message; on a match the function returns before the
// list is finished. With {24, 32} and "16", the message reads "must be one of 24, 32, not 16".
uint32_t parseChoice(const std::string& option, const std::string& text, std::initializer_list<uint32_t> allowed) {
    const uint32_t value = parseUnsigned(option, text);
    std::string list;
    for (uint32_t a : allowed) {
        if (a == value) return value;
        list += (list.empty() ? "" : ", ") + std::to_string(a);
    }
    throw UsageError(option + " must be one of " + list + ", not " + text);
}

void parseSize(const std::string& text, Options& o) {
    // Splits at the first 'x', so "640x480x2" leaves "480x2" for the height, which then fails as
    // not a whole number.
    const size_t x = text.find('x');
    if (x == std::string::npos) throw UsageError("--size: expected WIDTHxHEIGHT, like 640x480, not \"" + text + "\"");
    o.nWidth = parseUnsigned("--size", text.substr(0, x));
    o.nHeight = parseUnsigned("--size", text.substr(x + 1));
    // Uses the same 1..kMaxImageSide limit as makeImage, so a bad size is reported as a
    // command-line error and not later, while drawing the pattern.
    if (o.nWidth == 0 || o.nHeight == 0 || o.nWidth > kMaxImageSide || o.nHeight > kMaxImageSide)
        throw UsageError("--size: " + text + " is outside 1x1 .. " + std::to_string(kMaxImageSide) + "x" +
                         std::to_string(kMaxImageSide));
    // Lets checkCombinations reject --size with --input even when the size given equals the
    // default.
    o.fSizeGiven = true;
}

void checkCombinations(const Options& o, bool patternGiven, const std::vector<std::string>& seen) {
    // --help overrides every other check, including the one for a missing plug-in path.
    if (o.fHelp) return;
    if (!o.inputPath.empty() && patternGiven) throw UsageError("give either --input or --pattern, not both");
    if (!o.inputPath.empty() && o.fSizeGiven)
        throw UsageError("--size sets the size of a pattern; a PNG input keeps its own size");
    if (!o.writeSamplePath.empty()) {
        if (!o.pluginPath.empty()) throw UsageError("--write-sample loads no plug-in; leave out the library path");
        // --pattern, --size and --depth stay allowed because they shape the sample that is
        // written.
        for (const char* option : {"--info", "--input", "--param", "--frames", "--code", "--output", "--orientation"})
            for (const std::string& s : seen)
                if (s == option) throw UsageError(std::string(option) + " does not apply with --write-sample");
        return;
    }
    if (o.pluginPath.empty()) throw UsageError("no plug-in library given");
}

}  // namespace

Options parseOptions(const std::vector<std::string>& args) {
    Options o;
    bool patternGiven = false;
    std::vector<std::string> seen;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // Anything not starting with "--", even "-x" or "-", is taken as the plug-in library path.
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            if (!o.pluginPath.empty()) throw UsageError("only one plug-in library, please: \"" + arg + "\"");
            o.pluginPath = arg;
            continue;
        }
        std::string value;
        bool hasValue = false;
        // Splits "--size=64x48" into name and value; without '=' the value, when one is needed, is
        // the next argument.
        if (const size_t eq = arg.find('='); eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasValue = true;
        }
        // Recorded after the '=' split, so checkCombinations compares bare option names.
        seen.push_back(arg);
        // Consumes the following argument whatever it looks like, and advances i so the loop skips
        // it.
        auto take = [&]() -> std::string {
            if (hasValue) return value;
            if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
            return args[++i];
        };
        auto noValue = [&]() {
            if (hasValue) throw UsageError(arg + " takes no value");
        };
        if (arg == "--help") {
            noValue();
            o.fHelp = true;
        } else if (arg == "--info") {
            noValue();
            o.fInfo = true;
        } else if (arg == "--input") o.inputPath = take();
        else if (arg == "--pattern") {
            o.patternName = take();
            patternGiven = true;
            if (!isPatternName(o.patternName))
                throw UsageError("--pattern: no pattern named \"" + o.patternName + "\"");
        } else if (arg == "--write-sample") o.writeSamplePath = take();
        else if (arg == "--size") parseSize(take(), o);
        else if (arg == "--depth") o.nDepth = parseChoice(arg, take(), {24, 32});
        else if (arg == "--orientation") o.nOrientation = parseChoice(arg, take(), {1, 2});
        else if (arg == "--param") o.params.push_back(parseParamArg(take()));
        else if (arg == "--frames") {
            // A repeated option overwrites the earlier value, except --param, which accumulates.
            o.nFrames = parseUnsigned(arg, take());
            o.fFramesGiven = true;
            if (o.nFrames == 0) throw UsageError("--frames must be at least 1");
        } else if (arg == "--code") o.nCode = parseChoice(arg, take(), {3, 14, 16});
        else if (arg == "--output") o.outputPattern = take();
        else throw UsageError("unknown option " + arg);
        // An empty value comes from "--input=" or from an empty next argument.
        if (arg == "--input" && o.inputPath.empty()) throw UsageError("--input needs a file name");
        if (arg == "--output" && o.outputPattern.empty()) throw UsageError("--output needs a file name");
        if (arg == "--write-sample" && o.writeSamplePath.empty()) throw UsageError("--write-sample needs a file name");
    }
    // Runs after the loop, so a combination is judged the same whatever order its options came in.
    checkCombinations(o, patternGiven, seen);
    return o;
}

std::string usageText() {
    return R"(usage: ffhost PLUGIN [options]       load a FreeFrame plug-in library, render frames, write PNG
       ffhost --write-sample FILE.png [--pattern NAME] [--size WxH] [--depth 24|32]

  --info                  print the plug-in's information, parameters and capabilities
  --input FILE.png        input picture (default: the sample pattern)
  --pattern NAME          generated input: sample (default), ramp, checker
  --size WxH              size of the generated input (default 640x480)
  --depth 24|32           bits per pixel of the frames (default 32)
  --orientation 1|2       1: the frame's first row is the top; 2: the bottom (default 1)
  --param NAME=VALUE      set a parameter by name, e.g. --param "FX Amount=0.5"
  --param INDEX=VALUE     set a parameter by index, e.g. --param 3=1 (repeatable)
  --frames N              number of frames to render (default 1)
  --code 3|14|16          hand frames over in place (3), as a copy (14) or in a multi-frame record (16)
  --output FILE.png       write the last frame; a name with %d, %4d or %03d gets every frame, from 1
  --write-sample FILE.png write the generated picture and stop
  --help                  this text

Source plug-ins get a zeroed input frame. Exit status: 0 done, 1 failed (a plug-in's kPlugFail,
a file or library that cannot be read or written), 2 bad command line.
)";
}

}  // namespace ffhost
