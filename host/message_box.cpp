/*
 * Routes each report to the sink a test last stored, read atomically so that any thread may set
 * it, else to a Windows message box or one stderr line.
 */
#include "host/message_box.h"

#include <atomic>
#include <cstdio>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace zor {
namespace {
std::atomic<MessageSink> gSink{nullptr};
}

void setMessageSink(MessageSink sink) { gSink.store(sink); }

void showMessage(const char* caption, const char* text) {
    if (MessageSink sink = gSink.load()) {
        sink(caption, text);
        return;
    }
#if defined(_WIN32)
    MessageBoxA(nullptr, text, caption, MB_OK);
#else
    std::fprintf(stderr, "%s: %s\n", caption, text);
#endif
}

}  // namespace zor
