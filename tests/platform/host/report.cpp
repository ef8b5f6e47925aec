/*
 * Formats report messages. line appends to the kept text and flushes it to the sink at once, while
 * fail writes only to stderr and counts the failure.
 */
#include "report.h"

#include <vector>

namespace zor::platform {
namespace {

std::string formatted(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    // A first pass with a null buffer measures the length on a copy, because args is still needed
    // for the real write below.
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::vector<char> buffer(size_t(length > 0 ? length : 0) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data());
}

}  // namespace

void Report::line(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = formatted(format, args) + '\n';
    va_end(args);
    sText += text;
    if (pSink != nullptr) {
        std::fputs(text.c_str(), pSink);
        std::fflush(pSink);
    }
}

void Report::fail(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::fprintf(stderr, "FAIL %s: %s\n", sSubject.c_str(), formatted(format, args).c_str());
    va_end(args);
    ++nFailures;
}

}  // namespace zor::platform
