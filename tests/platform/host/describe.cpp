/*
 * Queries the plug-in's information codes through PlugClient and checks every answer against the
 * host's record layout, adding checks and lines to the Report. It reads the information record
 * from code 0 and the extended record from code 13, then each parameter's name, default and type
 * through codes 5, 6 and 15, then the capability table of code 10. It ends by calling codes that
 * must fail without an instance. The gathered names and defaults return in PluginFacts for the
 * later frame runs; a missing code 0 record ends early with empty facts.
 */
#include "describe.h"

#include <cstring>

#include "record_layout.h"

namespace zor::platform {
namespace {

// Text of a fixed-width field up to its first NUL, or all width bytes when it holds none.
std::string fixedText(const uint8_t* at, size_t width) {
    size_t n = 0;
    while (n < width && at[n] != 0) ++n;
    return std::string(reinterpret_cast<const char*>(at), n);
}

// True when every byte after the first NUL is NUL and the field has a NUL at all; a full 4-byte
// field also passes. "ab\0\0" passes, "ab\0x" fails.
bool paddedWithNul(const uint8_t* at, size_t width) {
    size_t n = 0;
    while (n < width && at[n] != 0) ++n;
    for (size_t i = n; i < width; ++i)
        if (at[i] != 0) return false;
    return n < width || width == 4;
}

// Bit pattern of a float, so defaults are printed exactly, with no decimal rounding.
uint32_t floatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}

}  // namespace

PluginFacts describePlugin(PlugClient& plug, Report& report, const std::string& fileStem) {
    const RecordLayout& L = kLayout;
    PluginFacts facts;

    // Code 0 answers with a pointer word; asPointer turns it into an address, and null means no
    // record.
    const auto* info = static_cast<const uint8_t*>(PlugClient::asPointer(plug.callIndexWord(0, 0)));
    if (info == nullptr) {
        report.fail("code 0 returned no information record");
        return facts;
    }
    // The check expects a second call to return the very same address.
    report.check(PlugClient::asPointer(plug.callIndexWord(0, 0)) == info, "code 0 returns the same record every time");
    report.check(getU32(info, 0) == 1 && getU32(info, 4) == 0,
                 "information record: interface version 1.0 at offsets 0 and 4");
    report.check(paddedWithNul(info + L.infoName, 16), "information record: name at offset 12, NUL-padded to 16 bytes");
    facts.sName = fixedText(info + L.infoName, 16);
    facts.nType = getU32(info, L.infoType);
    report.check(facts.nType <= 1, "information record: type 0 or 1 at offset 28");
    report.check(facts.sName == fileStem, "information record: the name is the library's file name");
    // The unique id is four raw bytes with no terminator, so it is copied by length rather than
    // read as C text.
    const std::string id(reinterpret_cast<const char*>(info + L.infoUniqueId), 4);
    report.line("plugin %s id=%s type=%u", facts.sName.c_str(), id.c_str(), facts.nType);

    const auto* ext = static_cast<const uint8_t*>(PlugClient::asPointer(plug.callIndexWord(13, 0)));
    // A missing extended record is a failure but does not stop the remaining checks.
    if (ext == nullptr) {
        report.fail("code 13 returned no extended information record");
    } else {
        const auto* description = static_cast<const char*>(getPointer(ext, L.extDescription));
        const auto* about = static_cast<const char*>(getPointer(ext, L.extAbout));
        report.check(getU32(ext, 0) == 3, "extended information: major version 3 at offset 0");
        report.check(description != nullptr && about != nullptr, "extended information: description and about texts");
        report.check(getU32(ext, L.extDataSize) == 0 && getPointer(ext, L.extData) == nullptr,
                     "extended information: no extended data (size and pointer at their offsets)");
        // The texts are dereferenced only once both pointers are known to be non-null.
        if (description != nullptr && about != nullptr) {
            report.check(std::strstr(about, facts.sName.c_str()) != nullptr,
                         "extended information: about text names the plug-in");
            report.line("version 3.%u description \"%s\" about \"%s\"", getU32(ext, L.extVersionMinor), description,
                        about);
        }
    }

    const uint32_t count = plug.callIndex(4, 0);
    report.check(count >= 1 && count <= 64, "code 4: a plausible parameter count");
    report.line("parameters %u", count);
    // The loop stops at 64 even when the count is out of range, so a wild count fails the check
    // above without thousands of calls.
    for (uint32_t i = 0; i < count && i < 64; ++i) {
        const auto* name = static_cast<const uint8_t*>(PlugClient::asPointer(plug.callIndexWord(5, i)));
        // Code 6 returns the default's float bits in a 32-bit word; memcpy reinterprets them
        // without numeric conversion.
        const float def = [&] {
            const uint32_t bits = plug.callIndex(6, i);
            float f;
            std::memcpy(&f, &bits, 4);
            return f;
        }();
        if (name == nullptr) {
            report.fail("code 5: no name for parameter %u", i);
            continue;
        }
        report.check(paddedWithNul(name, 16), "code 5: parameter name NUL-terminated within 16 bytes");
        report.check(def >= 0.0f && def <= 1.0f, "code 6: default within 0..1");
        report.check(plug.callIndex(15, i) == 10, "code 15: parameter type 10");
        facts.aParamNames.push_back(fixedText(name, 16));
        facts.aDefaults.push_back(def);
        report.line("param %u \"%s\" default 0x%08X", i, facts.aParamNames.back().c_str(), floatBits(def));
    }
    // Index count is one past the last parameter; the check expects type 10 there as well.
    report.check(plug.callIndex(15, count) == 10, "code 15: type 10 also beyond the parameter count");

    std::string caps;
    // Logs code 10's answers for indices 0 through 23 in one line.
    for (uint32_t i = 0; i < 24; ++i) {
        caps += ' ';
        caps += std::to_string(plug.callIndex(10, i));
    }
    report.line("caps%s", caps.c_str());
    report.check(plug.callIndex(10, 1) == 1 && plug.callIndex(10, 2) == 1, "code 10: 24- and 32-bit frames supported");
    // Index 22 lies inside the logged range but must still answer 0, as must the far index 1000.
    report.check(plug.callIndex(10, 22) == 0 && plug.callIndex(10, 1000) == 0, "code 10: 0 beyond the table");

    report.check(plug.callIndex(1, 0) == kSuccess && plug.callIndex(2, 0) == kSuccess, "codes 1 and 2 succeed");
    for (uint32_t code : {17u, 0xFFFFFFFFu})
        report.check(plug.callIndex(code, 0) == kFail, "codes above 16 fail");
    // Each code that works on an instance is called with a null instance pointer and must answer
    // kFail.
    for (uint32_t code : {3u, 7u, 8u, 9u, 14u, 16u})
        report.check(plug.callIndex(code, 0, nullptr) == kFail, "instance codes fail without an instance");
    report.check(plug.callIndex(12, 0, nullptr) == kFail, "code 12 fails for a null instance");
    return facts;
}

}  // namespace zor::platform
