// What one run of the platform host found: a text that must read the same on every target (the
// plug-in's answers and a digest of every frame it produced), and the failed checks.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

#if defined(__MINGW32__)
#define ZOR_PRINTF_LIKE __attribute__((format(gnu_printf, 2, 3)))
#else
#define ZOR_PRINTF_LIKE __attribute__((format(printf, 2, 3)))
#endif

namespace zor::platform {

class Report {
public:
    // One line of the comparable text.
    void line(const char* format, ...) ZOR_PRINTF_LIKE;
    // A failed check: counted, and told on stderr with the plug-in it belongs to.
    void fail(const char* format, ...) ZOR_PRINTF_LIKE;
    void check(bool ok, const char* what) {
        if (!ok) fail("%s", what);
    }

    void setSubject(std::string subject) { sSubject = std::move(subject); }
    // Lines are also written here as they come, so that a crash leaves the report up to it.
    void setSink(FILE* sink) { pSink = sink; }
    const std::string& text() const { return sText; }
    int failures() const { return nFailures; }

private:
    std::string sText;
    std::string sSubject;
    int nFailures = 0;
    FILE* pSink = nullptr;
};

// FNV-1a, 64 bits: a digest of frame bytes for the comparable text.
inline uint64_t digestBytes(const uint8_t* bytes, size_t count, uint64_t digest = 1469598103934665603ull) {
    for (size_t i = 0; i < count; ++i) digest = (digest ^ bytes[i]) * 1099511628211ull;
    return digest;
}

}  // namespace zor::platform
