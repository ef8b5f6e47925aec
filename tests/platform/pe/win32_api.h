// Stand-ins for the parts of KERNEL32, USER32 and msvcrt that the plug-in DLLs import, on top of
// Linux and POSIX threads: threads, events, semaphores, critical sections, TLS slots, modules,
// memory queries, and the C runtime functions (bound to the C library where the two agree).
// Message boxes are written to stderr: there is no window system, and nobody to click OK.
#pragma once

namespace zor::platform::pe::win32 {

// The function or variable a DLL imports, or a stub that stops the run naming what is missing.
void* resolveImport(const char* dll, const char* name);

// Gives the calling thread what Windows code expects of a thread (a thread block reachable through
// the fs register, with its TLS slots). Run once on the main thread before the first DLL.
void attachThread();

// Tells the TLS setup about a mapped image's TLS template.
void registerTlsTemplate(const void* start, const void* end, unsigned* indexSlot);

}  // namespace zor::platform::pe::win32
