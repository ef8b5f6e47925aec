/*
 * Runs ffhost from the parsed options to an exit status. run handles --help and --write-sample
 * without a plug-in. Otherwise it loads the library, describes the plug-in, resolves --param,
 * loads the picture and builds the video format, then reports info, renders, or does both, each
 * step with its own instance. runFfhost maps UsageError to status 2 and any other std::exception
 * to status 1.
 */
#include "tools/host_run.h"

#include <exception>

#include "tools/cli_options.h"
#include "tools/frame_names.h"
#include "tools/frame_render.h"
#include "tools/info_report.h"
#include "tools/plugin_client.h"
#include "tools/plugin_library.h"
#include "tools/png_io.h"
#include "tools/test_pattern.h"
#include "tools/usage_error.h"

namespace ffhost {
namespace {

// The input picture in picture order: the PNG file, or the pattern at the chosen size.
Image loadPicture(const Options& o) {
    if (!o.inputPath.empty()) return readPng(o.inputPath, o.bytesPerPixel());
    return drawPattern(o.patternName, o.nWidth, o.nHeight, o.bytesPerPixel());
}

void storeParameters(const PluginInstance& instance, const std::vector<ParamSetting>& settings) {
    for (const ParamSetting& s : settings) instance.storeParameter(s.nIndex, s.value);
}

void reportInfo(std::ostream& out, const PluginDescription& d, PlugMainFn plugMain,
                const zor::VideoFormatRecord& format, const std::vector<ParamSetting>& settings) {
    // Released when the function returns, before render creates its own instance.
    PluginInstance instance(plugMain, format);
    // Stored first so that the display texts show the values given with --param.
    storeParameters(instance, settings);
    std::vector<std::string> display;
    for (uint32_t i = 0; i < d.params.size(); ++i) display.push_back(instance.displayText(i));
    printInfo(out, d, display);
}

void render(std::ostream& out, std::ostream& err, const Options& o, const PluginDescription& d, PlugMainFn plugMain,
            const Image& picture, const zor::VideoFormatRecord& format, const std::vector<ParamSetting>& settings) {
    const OutputName outputName = parseOutputName(o.outputPattern);
    Image input = pictureToFrame(picture, o.nOrientation);
    if (d.isSource()) {
        // A source generates its frames: it gets no input, only a zeroed frame of the format.
        input = makeImage(picture.nWidth, picture.nHeight, picture.nBytesPerPixel);
        if (!o.inputPath.empty())
            err << "ffhost: " << d.name << " is a source plug-in; the input picture only sets the frame size\n";
    }
    PluginInstance instance(plugMain, format);
    storeParameters(instance, settings);
    std::string lastWritten;
    renderFrames(instance, input, RenderJob{o.nCode, o.nFrames}, [&](uint32_t n, const Image& frame) {
        // A plain name is written only for the last frame: with --frames 3 and out.png, only frame
        // 3 reaches disk. A numbered name writes every frame.
        if (o.outputPattern.empty() || (!outputName.fNumbered && n != o.nFrames)) return;
        lastWritten = outputFileName(outputName, n);
        // Flipped back to picture order with the same orientation, because the flip undoes itself.
        writePng(lastWritten, frameToPicture(frame, o.nOrientation));
        if (outputName.fNumbered) out << "wrote " << lastWritten << "\n";
    });
    if (o.outputPattern.empty())
        out << d.name << ": rendered " << o.nFrames << " frame(s), no --output given\n";
    else if (!outputName.fNumbered)
        out << "wrote " << lastWritten << "\n";
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Options o = parseOptions(args);
    if (o.fHelp) {
        out << usageText();
        return 0;
    }
    if (!o.writeSamplePath.empty()) {
        writePng(o.writeSamplePath, drawPattern(o.patternName, o.nWidth, o.nHeight, o.bytesPerPixel()));
        out << "wrote " << o.writeSamplePath << "\n";
        return 0;
    }
    // Only the check matters here; render parses the name again.
    parseOutputName(o.outputPattern);  // a bad name is a command-line error, found before any work
    PluginLibrary library(o.pluginPath);
    const PluginDescription d = describePlugin(library.plugMain());
    // Resolved before the picture is read, so a bad --param name is reported as a command-line
    // error ahead of any file work.
    const std::vector<ParamSetting> settings = resolveParamArgs(o.params, d.paramNames());
    const Image picture = loadPicture(o);
    const zor::VideoFormatRecord format{picture.nWidth, picture.nHeight, o.bitDepthCode(), o.nOrientation};
    // Prefixes the plug-in's name to a plug-in failure from info or rendering; failures from
    // describePlugin above get no prefix.
    try {
        if (o.fInfo) reportInfo(out, d, library.plugMain(), format, settings);
        if (o.wantsRender()) render(out, err, o, d, library.plugMain(), picture, format, settings);
    } catch (const PluginFailure& e) {
        throw PluginFailure(d.name + ": " + e.what());
    }
    return 0;
}

}  // namespace

int runFfhost(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        return run(args, out, err);
    } catch (const UsageError& e) {
        err << "ffhost: " << e.what() << "\n(ffhost --help shows the options)\n";
        return 2;
    } catch (const std::exception& e) {
        // Flushes normal output first, so earlier lines appear before the error when both streams
        // go to one terminal.
        out.flush();
        err << "ffhost: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace ffhost
