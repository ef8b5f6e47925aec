// The error report of the frame entry points: a message box with no owner window and one OK
// button on Windows; elsewhere one line "caption: text" on stderr, so that a host never blocks.
#pragma once

namespace zor {

void showMessage(const char* caption, const char* text);

// Tests replace where messages go; nullptr restores the platform's own report.
using MessageSink = void (*)(const char* caption, const char* text);
void setMessageSink(MessageSink sink);

}  // namespace zor
