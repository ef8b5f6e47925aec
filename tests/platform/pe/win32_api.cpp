/*
 * Implements the Windows system functions that the plug-in DLLs import, on top of Linux and POSIX
 * threads, and hands them out by name through findApi and resolveImport while the image loader
 * binds imports. Events, semaphores and threads share one Waitable record guarded by its own mutex
 * and condition variable, and a handle given to a DLL is either that record's address or a pseudo
 * handle. Each thread needs attachThread before it runs DLL code: it builds a thread block with
 * per-image TLS copies and points the fs register at it through an LDT entry. A template passed to
 * registerTlsTemplate is copied into the calling thread's block at once and into the block of
 * every thread attached after that. Imports with no entry in kApis become stubs that abort, naming
 * the function, when called.
 */
#include "win32_api.h"

#include <asm/ldt.h>
#include <pthread.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pe_image.h"

#define WINAPI __attribute__((stdcall))

namespace zor::platform::pe::win32 {
namespace {

using DWORD = uint32_t;
using BOOL = int;
using HANDLE = void*;

// A wait returns kWaitObject0 (plus an index for WaitForMultipleObjects) when it got the object
// and kWaitTimeout otherwise; kInfinite waits with no deadline.
constexpr DWORD kInfinite = 0xFFFFFFFFu;
constexpr DWORD kWaitObject0 = 0;
constexpr DWORD kWaitTimeout = 258;
// Pseudo handles: object() maps kCurrentThread to the caller's Waitable, while kCurrentProcess is
// only returned by GetCurrentProcess and DuplicateHandle.
HANDLE const kCurrentProcess = reinterpret_cast<HANDLE>(-1);
HANDLE const kCurrentThread = reinterpret_cast<HANDLE>(-2);

// ---- waitable objects: events, semaphores, threads -------------------------------------------

struct Waitable {
    // One record serves all three kinds, and kind decides how ready() and consume() read it: count
    // for a semaphore, signaled for an event or a finished thread.
    enum Kind { kEvent, kSemaphore, kThread } kind;
    pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t changed = PTHREAD_COND_INITIALIZER;
    bool signaled = false;
    bool manualReset = false;
    long count = 0, maximum = 0;
    bool resumed = true;                 // threads created suspended wait for ResumeThread
    // start, argument and exitCode belong to threads: threadMain calls start(argument) and stores
    // its result in exitCode.
    DWORD (WINAPI *start)(void*) = nullptr;
    void* argument = nullptr;
    DWORD exitCode = 0;
    explicit Waitable(Kind k) : kind(k) {}
};

bool ready(Waitable& w) {
    return w.kind == Waitable::kSemaphore ? w.count > 0 : w.signaled;
}
// Called with the lock held after a successful wait: a semaphore gives up one unit and an
// auto-reset event clears, while a manual-reset event or a finished thread stays signaled so every
// other waiter also gets through.
void consume(Waitable& w) {
    if (w.kind == Waitable::kSemaphore) --w.count;
    if (w.kind == Waitable::kEvent && !w.manualReset) w.signaled = false;
}

// The deadline is absolute on CLOCK_REALTIME because pthread_cond_timedwait measures against that
// clock by default. For ms = 1500 with the clock at 10 s 700,000,000 ns, until becomes 11 s
// 1,200,000,000 ns, and the carry turns it into 12 s 200,000,000 ns.
DWORD waitFor(Waitable& w, DWORD ms) {
    pthread_mutex_lock(&w.lock);
    timespec until{};
    clock_gettime(CLOCK_REALTIME, &until);
    until.tv_sec += ms / 1000;
    until.tv_nsec += long(ms % 1000) * 1000000L;
    if (until.tv_nsec >= 1000000000L) {
        until.tv_sec += 1;
        until.tv_nsec -= 1000000000L;
    }
    // ready() is rechecked after each wakeup, so a spurious wakeup or a unit taken by another
    // waiter just leads to another wait; ms = 0 only polls once.
    while (!ready(w)) {
        if (ms == 0) break;
        if (ms == kInfinite) {
            pthread_cond_wait(&w.changed, &w.lock);
        } else if (pthread_cond_timedwait(&w.changed, &w.lock, &until) == ETIMEDOUT) {
            break;
        }
    }
    // A timed wait that ran out still takes the object if it became ready at the last moment.
    const bool got = ready(w);
    if (got) consume(w);
    pthread_mutex_unlock(&w.lock);
    return got ? kWaitObject0 : kWaitTimeout;
}

// add counts only for semaphores; events and threads just become signaled. The broadcast wakes
// every waiter and each rechecks ready() under the lock, so a semaphore released by one unit lets
// only one of them through.
void signal(Waitable& w, long add) {
    pthread_mutex_lock(&w.lock);
    if (w.kind == Waitable::kSemaphore) {
        w.count += add;
    } else {
        w.signaled = true;
    }
    pthread_cond_broadcast(&w.changed);
    pthread_mutex_unlock(&w.lock);
}

// The Waitable standing for the calling thread; threads started by beginThreadEx set it to their
// own handle in threadMain.
thread_local Waitable* tThread = nullptr;
// Kept per thread, as Windows keeps the last error per thread.
thread_local DWORD tLastError = 0;

// Threads not started by beginThreadEx, such as the main thread, get a fresh Waitable on first
// use.
Waitable* currentThread() {
    if (tThread == nullptr) tThread = new Waitable(Waitable::kThread);
    return tThread;
}

// ---- thread block, fs register and TLS ------------------------------------------------------

constexpr int kMaxTlsImages = 32;
// Each image with TLS gets one index here, and its template is the initial data copied into every
// thread's tlsData area for that index.
struct TlsTemplate {
    const uint8_t* start = nullptr;
    const uint8_t* end = nullptr;
};
TlsTemplate gTlsTemplates[kMaxTlsImages];
// Counts registrations and hands out indexes; it can grow past kMaxTlsImages, so readers clamp it.
std::atomic<int> gTlsImages{0};
// Each attached thread takes its own LDT entry number from this counter.
std::atomic<int> gNextLdtEntry{0};

// One calloc'd block per thread: a page standing in for the Windows thread block, the pointer
// array that the thread block's TLS field points to, and a 4 KiB data area per TLS index, with
// tlsPointers[i] pointing at tlsData[i].
struct ThreadBlock {
    uint8_t teb[0x1000];
    void* tlsPointers[kMaxTlsImages];
    uint8_t tlsData[kMaxTlsImages][0x1000];
};
thread_local ThreadBlock* tBlock = nullptr;

// An unregistered index (start is null) or a template larger than the 4 KiB area is left as the
// zeroes calloc gave it.
void fillTls(ThreadBlock& block, int index) {
    const TlsTemplate& t = gTlsTemplates[index];
    const size_t size = size_t(t.end - t.start);
    if (t.start != nullptr && size <= sizeof block.tlsData[index]) std::memcpy(block.tlsData[index], t.start, size);
}

// gTlsSlots hands out slot indexes in order and never takes one back; tTlsSlots starts zeroed in
// every thread, so a slot reads nullptr in a thread that never set it.
constexpr int kMaxTlsSlots = 1088;
std::atomic<DWORD> gTlsSlots{0};
thread_local void* tTlsSlots[kMaxTlsSlots];

// ---- threads ----------------------------------------------------------------------------------

void* threadMain(void* raw) {
    // Setting tThread before attachThread makes currentThread() in the new thread return the same
    // Waitable its creator holds as the handle, so _endthreadex and the kCurrentThread pseudo
    // handle reach that record.
    auto* self = static_cast<Waitable*>(raw);
    tThread = self;
    attachThread();
    // A thread created suspended blocks here until ResumeThread sets resumed and broadcasts.
    pthread_mutex_lock(&self->lock);
    while (!self->resumed) pthread_cond_wait(&self->changed, &self->lock);
    pthread_mutex_unlock(&self->lock);
    const DWORD code = self->start(self->argument);
    self->exitCode = code;
    // Signaling the handle is what lets WaitForSingleObject on the thread return; no Waitable is
    // ever deleted, so waiting after the thread has ended still works.
    signal(*self, 0);
    return nullptr;
}

// The returned handle is the Waitable's address, and 0 means pthread_create failed. The pthread is
// detached because completion is observed through the Waitable, not through pthread_join.
uintptr_t beginThreadEx(void*, unsigned stack, DWORD (WINAPI *start)(void*), void* argument, unsigned flags,
                        unsigned* id) {
    auto* thread = new Waitable(Waitable::kThread);
    thread->start = start;
    thread->argument = argument;
    thread->resumed = (flags & 4) == 0;  // CREATE_SUSPENDED
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // Stacks are at least 1 MiB, so a request of 0, the Windows request for the default size, also
    // gets 1 MiB.
    pthread_attr_setstacksize(&attr, stack > 1024 * 1024 ? stack : 1024 * 1024);
    pthread_t handle;
    const int r = pthread_create(&handle, &attr, threadMain, thread);
    pthread_attr_destroy(&attr);
    if (r != 0) return 0;
    pthread_detach(handle);
    // The id is the handle's address with the top bit cleared, not the Linux thread id that
    // GetCurrentThreadId reports.
    if (id != nullptr) *id = unsigned(reinterpret_cast<uintptr_t>(thread) & 0x7FFFFFFF);
    return reinterpret_cast<uintptr_t>(thread);
}

// Records the code and signals the thread's handle before leaving, just as returning from the
// start function does in threadMain.
void endThreadEx(unsigned code) {
    Waitable* self = currentThread();
    self->exitCode = code;
    signal(*self, 0);
    pthread_exit(nullptr);
}

// ---- KERNEL32 -----------------------------------------------------------------------------------

Waitable* object(HANDLE h) {
    // Any other handle is taken to be a Waitable created here; the cast does no checking.
    if (h == kCurrentThread) return currentThread();
    return static_cast<Waitable*>(h);
}

// Exception handlers are accepted but never called; the nonzero result only tells the DLL that
// registration worked.
void* WINAPI AddVectoredExceptionHandler(DWORD, void*) { return reinterpret_cast<void*>(1); }
DWORD WINAPI RemoveVectoredExceptionHandler(void*) { return 1; }
BOOL WINAPI CloseHandle(HANDLE) { return 1; }  // objects live as long as the process
// Names are ignored, so two events created with the same name are separate objects.
HANDLE WINAPI CreateEventA(void*, BOOL manual, BOOL initial, const char*) {
    auto* e = new Waitable(Waitable::kEvent);
    e->manualReset = manual != 0;
    e->signaled = initial != 0;
    return e;
}
HANDLE WINAPI CreateSemaphoreA(void*, long initial, long maximum, const char*) {
    auto* s = new Waitable(Waitable::kSemaphore);
    s->count = initial;
    s->maximum = maximum;
    return s;
}
BOOL WINAPI SetEvent(HANDLE h) {
    signal(*object(h), 0);
    return 1;
}
// Clears under the lock without a broadcast, since no wait here is for an event to become
// unsignaled.
BOOL WINAPI ResetEvent(HANDLE h) {
    Waitable& w = *object(h);
    pthread_mutex_lock(&w.lock);
    w.signaled = false;
    pthread_mutex_unlock(&w.lock);
    return 1;
}
BOOL WINAPI ReleaseSemaphore(HANDLE h, long count, long* previous) {
    Waitable& w = *object(h);
    if (previous != nullptr) *previous = w.count;
    signal(w, count);
    return 1;
}
DWORD WINAPI WaitForSingleObject(HANDLE h, DWORD ms) { return waitFor(*object(h), ms); }
// With all set, the objects are waited for one after another, each with the full ms, and the first
// miss returns kWaitTimeout.
DWORD WINAPI WaitForMultipleObjects(DWORD count, HANDLE* handles, BOOL all, DWORD ms) {
    if (all) {
        for (DWORD i = 0; i < count; ++i)
            if (waitFor(*object(handles[i]), ms) != kWaitObject0) return kWaitTimeout;
        return kWaitObject0;
    }
    // Waiting for any one polls the objects in order about every millisecond and returns
    // kWaitObject0 plus the index of the first ready one: with handles {a, b, c} and only b ready
    // it returns 1. waited counts polls, so the timeout runs somewhat longer than ms.
    for (DWORD waited = 0;; ++waited) {
        for (DWORD i = 0; i < count; ++i)
            if (waitFor(*object(handles[i]), 0) == kWaitObject0) return kWaitObject0 + i;
        if (ms != kInfinite && waited >= ms) return kWaitTimeout;
        usleep(1000);
    }
}
// Returns the previous suspend count as Windows does: 1 for a thread that was still suspended, 0
// otherwise.
DWORD WINAPI ResumeThread(HANDLE h) {
    Waitable& w = *object(h);
    pthread_mutex_lock(&w.lock);
    const DWORD previous = w.resumed ? 0 : 1;
    w.resumed = true;
    pthread_cond_broadcast(&w.changed);
    pthread_mutex_unlock(&w.lock);
    return previous;
}
// Suspending a thread and reading or setting its context always fail, so a DLL that tries them
// sees an error rather than a stopped thread.
DWORD WINAPI SuspendThread(HANDLE) { return 0xFFFFFFFFu; }
BOOL WINAPI GetThreadContext(HANDLE, void*) { return 0; }
BOOL WINAPI SetThreadContext(HANDLE, const void*) { return 0; }
int WINAPI GetThreadPriority(HANDLE) { return 0; }
BOOL WINAPI SetThreadPriority(HANDLE, int) { return 1; }
// Duplicating kCurrentThread yields the caller's real Waitable, which still means that thread when
// handed to another thread; any other handle is copied unchanged.
BOOL WINAPI DuplicateHandle(HANDLE, HANDLE source, HANDLE, HANDLE* target, DWORD, BOOL, DWORD) {
    *target = source == kCurrentThread ? currentThread() : (source == kCurrentProcess ? source : source);
    return 1;
}
BOOL WINAPI GetHandleInformation(HANDLE, DWORD* flags) {
    if (flags != nullptr) *flags = 0;
    return 1;
}
HANDLE WINAPI GetCurrentProcess() { return kCurrentProcess; }
DWORD WINAPI GetCurrentProcessId() { return DWORD(getpid()); }
HANDLE WINAPI GetCurrentThread() { return kCurrentThread; }
DWORD WINAPI GetCurrentThreadId() { return DWORD(syscall(SYS_gettid)); }
HANDLE WINAPI OpenProcess(DWORD, BOOL, DWORD) { return nullptr; }
// For 4 online CPUs the mask is (1 << 4) - 1 = 0xF; from 32 CPUs up every bit is set, because
// shifting a 32-bit value by 32 is undefined, and a failed sysconf counts as one CPU.
BOOL WINAPI GetProcessAffinityMask(HANDLE, DWORD* process, DWORD* system) {
    const long cpus = sysconf(_SC_NPROCESSORS_ONLN);
    const DWORD mask = cpus >= 32 ? 0xFFFFFFFFu : (DWORD(1) << (cpus > 0 ? cpus : 1)) - 1;
    if (process != nullptr) *process = mask;
    if (system != nullptr) *system = mask;
    return 1;
}
BOOL WINAPI SetProcessAffinityMask(HANDLE, DWORD) { return 1; }
DWORD WINAPI GetLastError() { return tLastError; }
void WINAPI SetLastError(DWORD e) { tLastError = e; }
void WINAPI Sleep(DWORD ms) { usleep(useconds_t(ms) * 1000); }
// Milliseconds from CLOCK_MONOTONIC, which does not jump when the wall clock is set.
uint64_t WINAPI GetTickCount64() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return uint64_t(t.tv_sec) * 1000 + uint64_t(t.tv_nsec / 1000000);
}

// The performance counter in nanoseconds (the runtime's steady clock reads it).
BOOL WINAPI QueryPerformanceCounter(int64_t* count) {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    *count = int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
    return 1;
}

// Matches the nanosecond counter above, so count / frequency gives seconds.
BOOL WINAPI QueryPerformanceFrequency(int64_t* frequency) {
    *frequency = 1000000000;
    return 1;
}
// FILETIME counts 100 ns ticks from an epoch 11644473600 seconds before the Unix epoch; at the
// Unix epoch itself ticks is 116444736000000000, written as two words, low word first.
void WINAPI GetSystemTimeAsFileTime(DWORD* fileTime) {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    const uint64_t ticks = (uint64_t(t.tv_sec) + 11644473600ull) * 10000000ull + uint64_t(t.tv_nsec / 100);
    fileTime[0] = DWORD(ticks);
    fileTime[1] = DWORD(ticks >> 32);
}
// *size must hold the name and its terminator, 4 bytes; on success it is set to the length without
// the terminator, 3.
BOOL WINAPI GetComputerNameA(char* name, DWORD* size) {
    if (*size < 4) return 0;
    std::strcpy(name, "ZOR");
    *size = 3;
    return 1;
}
BOOL WINAPI IsDBCSLeadByteEx(DWORD, uint8_t) { return 0; }
BOOL WINAPI IsDebuggerPresent() { return 0; }
void WINAPI OutputDebugStringA(const char* text) { std::fprintf(stderr, "%s", text); }
// Aborts instead of unwinding: there is no exception dispatch here, and the registered vectored
// handlers are never run.
void WINAPI RaiseException(DWORD code, DWORD, DWORD, const void*) {
    std::fprintf(stderr, "RaiseException 0x%08X\n", code);
    std::abort();
}

// Critical sections keep a recursive mutex behind their first word.
void WINAPI InitializeCriticalSection(void* section) {
    // The mutex is recursive because a thread may enter a critical section it already holds. The
    // 24 bytes cleared are the structure's size in a 32-bit process, and only its first word is
    // used afterwards.
    auto* m = new pthread_mutex_t;
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(m, &attr);
    pthread_mutexattr_destroy(&attr);
    std::memset(section, 0, 24);
    std::memcpy(section, &m, sizeof m);
}
// memcpy reads the pointer back without assuming the section is aligned for a pointer.
pthread_mutex_t* sectionMutex(void* section) {
    pthread_mutex_t* m;
    std::memcpy(&m, section, sizeof m);
    return m;
}
void WINAPI DeleteCriticalSection(void*) {}
void WINAPI EnterCriticalSection(void* section) { pthread_mutex_lock(sectionMutex(section)); }
void WINAPI LeaveCriticalSection(void* section) { pthread_mutex_unlock(sectionMutex(section)); }
// trylock on a recursive mutex the caller already holds succeeds, as TryEnterCriticalSection does
// for the owner.
BOOL WINAPI TryEnterCriticalSection(void* section) { return pthread_mutex_trylock(sectionMutex(section)) == 0; }

// Indexes at or past kMaxTlsSlots give 0xFFFFFFFF, the Windows failure value.
DWORD WINAPI TlsAlloc() {
    const DWORD slot = gTlsSlots.fetch_add(1);
    return slot < kMaxTlsSlots ? slot : 0xFFFFFFFFu;
}
// The last error is cleared because Windows callers tell a stored nullptr from a failure by
// checking GetLastError after a nullptr result.
void* WINAPI TlsGetValue(DWORD slot) {
    tLastError = 0;
    return slot < kMaxTlsSlots ? tTlsSlots[slot] : nullptr;
}
BOOL WINAPI TlsSetValue(DWORD slot, void* value) {
    if (slot >= kMaxTlsSlots) return 0;
    tTlsSlots[slot] = value;
    return 1;
}

// The whole image is mapped readable, writable and executable, and says so.
size_t WINAPI VirtualQuery(const void* address, uint32_t* info, size_t size) {
    // info holds the seven 32-bit fields of MEMORY_BASIC_INFORMATION, 28 bytes, in this order:
    // base address, allocation base, allocation protection, region size, state, protection and
    // type. Each query reports only the page that holds address; inside a mapped image the
    // allocation base is the image base and the type marks it as image memory.
    if (size < 28) return 0;
    const uintptr_t page = reinterpret_cast<uintptr_t>(address) & ~uintptr_t(0xFFF);
    const PeImage* image = imageContaining(address);
    info[0] = uint32_t(page);
    info[1] = image != nullptr ? uint32_t(reinterpret_cast<uintptr_t>(image->pBase)) : uint32_t(page);
    info[2] = 0x40;
    info[3] = 0x1000;
    info[4] = 0x1000;
    info[5] = 0x40;
    info[6] = image != nullptr ? 0x1000000 : 0x20000;
    return 28;
}
// Nothing changes; reporting the old protection as read, write and execute also makes the DLL's
// later restore a no-op.
BOOL WINAPI VirtualProtect(void*, size_t, DWORD, DWORD* old) {
    if (old != nullptr) *old = 0x40;
    return 1;
}

// Modules: the DLLs mapped here, and stand-ins that answer for the system DLLs by name.
char gSystemModule;
char gProgramModule;
// Names with and without .dll match for kernel32, msvcrt and user32, but ntdll matches only with
// its extension.
bool isSystemDll(const char* name) {
    for (const char* known : {"kernel32.dll", "kernel32", "msvcrt.dll", "msvcrt", "user32.dll", "user32", "ntdll.dll"})
        if (strcasecmp(name, known) == 0) return true;
    return false;
}
// Characters above 127 become '?', which is enough for the ASCII module names compared here.
std::string narrow(const uint16_t* wide) {
    std::string s;
    for (; wide != nullptr && *wide != 0; ++wide) s += char(*wide < 128 ? *wide : '?');
    return s;
}
// A null name asks for the program itself and is answered with gProgramModule's address. Each
// system DLL name gives the same gSystemModule handle, and any other name gives nullptr.
HANDLE WINAPI GetModuleHandleA(const char* name) {
    if (name == nullptr) return &gProgramModule;
    return isSystemDll(name) ? &gSystemModule : nullptr;
}
HANDLE WINAPI GetModuleHandleW(const uint16_t* name) {
    if (name == nullptr) return &gProgramModule;
    return GetModuleHandleA(narrow(name).c_str());
}
// With the from-address flag, name is really an address inside a module: the handle is the base of
// the image that contains it, and the pin flag sets fPinned, which keeps PluginLoader::close from
// unmapping that image.
BOOL WINAPI GetModuleHandleExW(DWORD flags, const uint16_t* name, HANDLE* module) {
    constexpr DWORD kPin = 1, kFromAddress = 4;
    if ((flags & kFromAddress) == 0) {
        *module = GetModuleHandleW(name);
        return *module != nullptr;
    }
    PeImage* image = imageContaining(name);
    *module = image != nullptr ? image->pBase : nullptr;
    if (image != nullptr && (flags & kPin) != 0) image->fPinned = true;
    return image != nullptr;
}
// Loading further DLLs always fails, and FreeLibrary accepts any handle.
HANDLE WINAPI LoadLibraryA(const char*) { return nullptr; }
BOOL WINAPI FreeLibrary(HANDLE) { return 1; }
void* findApi(const char* name);
// The gSystemModule handle looks names up in kApis. Any other handle is taken as an address inside
// a mapped image, and that image's exports are searched.
void* WINAPI GetProcAddress(HANDLE module, const char* name) {
    if (module == &gSystemModule) return findApi(name);
    const PeImage* image = imageContaining(module);
    return image != nullptr ? findExport(*image, name) : nullptr;
}
// Bytes widen one to one, without decoding any multibyte encoding. inLength -1 counts the
// terminator, so "abc" gives n = 4. outLength 0 asks only for the needed size; otherwise at most
// outLength units are written, and the number written is returned.
int WINAPI MultiByteToWideChar(DWORD, DWORD, const char* in, int inLength, uint16_t* out, int outLength) {
    const int n = inLength < 0 ? int(std::strlen(in)) + 1 : inLength;
    if (outLength == 0) return n;
    for (int i = 0; i < n && i < outLength; ++i) out[i] = uint8_t(in[i]);
    return n < outLength ? n : outLength;
}
// Uses the same length rules as MultiByteToWideChar; units above 127 become '?', and the
// default-character arguments are ignored.
int WINAPI WideCharToMultiByte(DWORD, DWORD, const uint16_t* in, int inLength, char* out, int outLength, const char*,
                               BOOL*) {
    int n = inLength;
    if (n < 0) {
        n = 0;
        while (in[n] != 0) ++n;
        ++n;
    }
    if (outLength == 0) return n;
    for (int i = 0; i < n && i < outLength; ++i) out[i] = char(in[i] < 128 ? in[i] : '?');
    return n < outLength ? n : outLength;
}

// ---- USER32 -----------------------------------------------------------------------------------

int WINAPI MessageBoxA(void*, const char* text, const char* caption, DWORD) {
    // Printed instead of shown, and answered with OK at once so the DLL carries on.
    std::fprintf(stderr, "[message box] %s: %s\n", caption != nullptr ? caption : "", text != nullptr ? text : "");
    return 1;  // IDOK
}

// ---- msvcrt -----------------------------------------------------------------------------------

// msvcrt's FILE records stdin, stdout, stderr: 32 bytes each, reached through _iob.
uint8_t gIob[3 * 32];
// An __mb_cur_max of 1 tells the runtime that every character is one byte, matching the
// byte-per-character conversions above.
int gMbCurMax = 1;
// The second 32-byte record of _iob is stdout; every other FILE pointer, the stdin record
// included, goes to stderr.
FILE* hostFile(void* f) {
    if (f == gIob + 32) return stdout;
    return stderr;
}
int crtFprintf(void* f, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = std::vfprintf(hostFile(f), format, args);
    va_end(args);
    return n;
}
int crtVfprintf(void* f, const char* format, va_list args) { return std::vfprintf(hostFile(f), format, args); }
// printf takes no FILE, so it writes straight to the host stdout.
int crtPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = std::vprintf(format, args);
    va_end(args);
    return n;
}
int crtFputs(const char* s, void* f) { return std::fputs(s, hostFile(f)); }
int crtFputc(int c, void* f) { return std::fputc(c, hostFile(f)); }
size_t crtFwrite(const void* p, size_t size, size_t count, void* f) { return std::fwrite(p, size, count, hostFile(f)); }
// The host errno is already kept per thread, as msvcrt's _errno result must be.
int* crtErrno() { return &errno; }
// Runs the constructor table from begin up to end in order, skipping null entries.
void crtInitterm(void (**begin)(), void (**end)()) {
    for (; begin < end; ++begin)
        if (*begin != nullptr) (*begin)();
}
// msvcrt's numbered locks: the first _lock sets them up through pthread_once, and numbers are
// reduced modulo 64, so lock 70 shares mutex 6. _unlock does not run that setup, so it is valid
// only after a matching _lock.
pthread_mutex_t gCrtLocks[64];
pthread_once_t gCrtLocksOnce = PTHREAD_ONCE_INIT;
void initCrtLocks() {
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    for (pthread_mutex_t& m : gCrtLocks) pthread_mutex_init(&m, &attr);
}
void crtLock(int n) {
    pthread_once(&gCrtLocksOnce, initCrtLocks);
    pthread_mutex_lock(&gCrtLocks[n & 63]);
}
void crtUnlock(int n) { pthread_mutex_unlock(&gCrtLocks[n & 63]); }
void crtAmsgExit(int code) {
    std::fprintf(stderr, "runtime error %d\n", code);
    std::abort();
}
void crtAssert(const char* message, const char* file, unsigned line) {
    std::fprintf(stderr, "assertion failed: %s (%s:%u)\n", message, file, line);
    std::abort();
}
void* crtSetUserMathErr(void*) { return nullptr; }
// posix_memalign rejects alignments below sizeof(void*), so smaller requests are raised to that
// size; the memory is released with free, which _aligned_free is bound to.
void* crtAlignedMalloc(size_t size, size_t alignment) {
    void* p = nullptr;
    return posix_memalign(&p, alignment < sizeof(void*) ? sizeof(void*) : alignment, size) == 0 ? p : nullptr;
}
// Digits come out least significant first and are then reversed into out: 10 in radix 2 gives
// 0,1,0,1 and then "1010", and 255 in radix 16 gives "ff". The 40 places hold the 32 digits of the
// largest value in radix 2.
char* crtUltoa(unsigned long value, char* out, int radix) {
    char digits[40];
    int n = 0;
    do {
        digits[n++] = "0123456789abcdefghijklmnopqrstuvwxyz"[value % unsigned(radix)];
        value /= unsigned(radix);
    } while (value != 0);
    for (int i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
    out[n] = 0;
    return out;
}
size_t crtWcslen(const uint16_t* s) {
    size_t n = 0;
    while (s[n] != 0) ++n;
    return n;
}
int crtGetpid() { return getpid(); }
void crtExit(int code) { std::exit(code); }

}  // namespace
}  // namespace zor::platform::pe::win32

// msvcrt's _setjmp3 and longjmp on its own jump buffer (ebp, ebx, edi, esi, esp, eip first), which
// the DLL's thread library uses to leave a thread from any depth.
extern "C" int zorSetjmp3(void* buffer, int, ...);
extern "C" void zorLongjmp(void* buffer, int value);
// zorSetjmp3 saves ebp, ebx, edi and esi, the caller's esp after return (esp + 4) and the return
// address, then returns 0. zorLongjmp reloads these and jumps to the saved address, so the
// _setjmp3 call seems to return again, with eax holding value, or 1 when value is 0 so the caller
// can tell the two returns apart.
__asm__(
    ".text\n"
    ".globl zorSetjmp3\n"
    "zorSetjmp3:\n"
    "  movl 4(%esp), %edx\n"
    "  movl %ebp, 0(%edx)\n"
    "  movl %ebx, 4(%edx)\n"
    "  movl %edi, 8(%edx)\n"
    "  movl %esi, 12(%edx)\n"
    "  leal 4(%esp), %ecx\n"
    "  movl %ecx, 16(%edx)\n"
    "  movl (%esp), %ecx\n"
    "  movl %ecx, 20(%edx)\n"
    "  xorl %eax, %eax\n"
    "  ret\n"
    ".globl zorLongjmp\n"
    "zorLongjmp:\n"
    "  movl 4(%esp), %edx\n"
    "  movl 8(%esp), %eax\n"
    "  testl %eax, %eax\n"
    "  jnz 1f\n"
    "  incl %eax\n"
    "1:\n"
    "  movl 0(%edx), %ebp\n"
    "  movl 4(%edx), %ebx\n"
    "  movl 8(%edx), %edi\n"
    "  movl 12(%edx), %esi\n"
    "  movl 16(%edx), %esp\n"
    "  jmp *20(%edx)\n");

namespace zor::platform::pe::win32 {
namespace {

// Pairs an import name with the address bound for it; for a data import such as _iob the address
// is the variable itself.
struct Api {
    const char* name;
    void* address;
};

#define API(name) {#name, reinterpret_cast<void*>(&name)}
// The static_casts pick the C signature of overloaded library functions such as strchr; the other
// entries bind the host C library function directly wherever it behaves as msvcrt's does.
const Api kApis[] = {
    API(AddVectoredExceptionHandler),
    API(RemoveVectoredExceptionHandler),
    API(CloseHandle),
    API(CreateEventA),
    API(CreateSemaphoreA),
    API(SetEvent),
    API(ResetEvent),
    API(ReleaseSemaphore),
    API(WaitForSingleObject),
    API(WaitForMultipleObjects),
    API(ResumeThread),
    API(SuspendThread),
    API(GetThreadContext),
    API(SetThreadContext),
    API(GetThreadPriority),
    API(SetThreadPriority),
    API(DuplicateHandle),
    API(GetHandleInformation),
    API(GetCurrentProcess),
    API(GetCurrentProcessId),
    API(GetCurrentThread),
    API(GetCurrentThreadId),
    API(OpenProcess),
    API(GetProcessAffinityMask),
    API(SetProcessAffinityMask),
    API(GetLastError),
    API(SetLastError),
    API(Sleep),
    API(GetTickCount64),
    API(QueryPerformanceCounter),
    API(QueryPerformanceFrequency),
    API(GetSystemTimeAsFileTime),
    API(GetComputerNameA),
    API(IsDBCSLeadByteEx),
    API(IsDebuggerPresent),
    API(OutputDebugStringA),
    API(RaiseException),
    API(InitializeCriticalSection),
    API(DeleteCriticalSection),
    API(EnterCriticalSection),
    API(LeaveCriticalSection),
    API(TryEnterCriticalSection),
    API(TlsAlloc),
    API(TlsGetValue),
    API(TlsSetValue),
    API(VirtualQuery),
    API(VirtualProtect),
    API(GetModuleHandleA),
    API(GetModuleHandleW),
    API(GetModuleHandleExW),
    API(LoadLibraryA),
    API(FreeLibrary),
    API(GetProcAddress),
    API(MultiByteToWideChar),
    API(WideCharToMultiByte),
    API(MessageBoxA),
    {"_setjmp3", reinterpret_cast<void*>(&zorSetjmp3)},
    {"longjmp", reinterpret_cast<void*>(&zorLongjmp)},
    {"_iob", gIob},
    {"__mb_cur_max", &gMbCurMax},
    {"fprintf", reinterpret_cast<void*>(&crtFprintf)},
    {"vfprintf", reinterpret_cast<void*>(&crtVfprintf)},
    {"printf", reinterpret_cast<void*>(&crtPrintf)},
    {"fputs", reinterpret_cast<void*>(&crtFputs)},
    {"fputc", reinterpret_cast<void*>(&crtFputc)},
    {"fwrite", reinterpret_cast<void*>(&crtFwrite)},
    {"_errno", reinterpret_cast<void*>(&crtErrno)},
    {"_initterm", reinterpret_cast<void*>(&crtInitterm)},
    {"_lock", reinterpret_cast<void*>(&crtLock)},
    {"_unlock", reinterpret_cast<void*>(&crtUnlock)},
    {"_amsg_exit", reinterpret_cast<void*>(&crtAmsgExit)},
    {"_assert", reinterpret_cast<void*>(&crtAssert)},
    {"__setusermatherr", reinterpret_cast<void*>(&crtSetUserMathErr)},
    {"_aligned_malloc", reinterpret_cast<void*>(&crtAlignedMalloc)},
    {"_aligned_free", reinterpret_cast<void*>(&free)},
    {"_beginthreadex", reinterpret_cast<void*>(&beginThreadEx)},
    {"_endthreadex", reinterpret_cast<void*>(&endThreadEx)},
    {"_ultoa", reinterpret_cast<void*>(&crtUltoa)},
    {"wcslen", reinterpret_cast<void*>(&crtWcslen)},
    {"_getpid", reinterpret_cast<void*>(&crtGetpid)},
    {"exit", reinterpret_cast<void*>(&crtExit)},
    {"_strdup", reinterpret_cast<void*>(&strdup)},
    {"_stricmp", reinterpret_cast<void*>(&strcasecmp)},
    {"_strnicmp", reinterpret_cast<void*>(&strncasecmp)},
    {"abort", reinterpret_cast<void*>(&abort)},
    {"atoi", reinterpret_cast<void*>(&atoi)},
    {"calloc", reinterpret_cast<void*>(&calloc)},
    {"free", reinterpret_cast<void*>(&free)},
    {"malloc", reinterpret_cast<void*>(&malloc)},
    {"realloc", reinterpret_cast<void*>(&realloc)},
    {"getenv", reinterpret_cast<void*>(&getenv)},
    {"islower", reinterpret_cast<void*>(&islower)},
    {"isupper", reinterpret_cast<void*>(&isupper)},
    {"isspace", reinterpret_cast<void*>(&isspace)},
    {"tolower", reinterpret_cast<void*>(&tolower)},
    {"localeconv", reinterpret_cast<void*>(&localeconv)},
    {"setlocale", reinterpret_cast<void*>(&setlocale)},
    {"memcpy", reinterpret_cast<void*>(&memcpy)},
    {"memmove", reinterpret_cast<void*>(&memmove)},
    {"memset", reinterpret_cast<void*>(&memset)},
    {"strchr", reinterpret_cast<void*>(static_cast<char* (*)(char*, int)>(&strchr))},
    {"strcmp", reinterpret_cast<void*>(&strcmp)},
    {"strncmp", reinterpret_cast<void*>(&strncmp)},
    {"strlen", reinterpret_cast<void*>(&strlen)},
    {"strerror", reinterpret_cast<void*>(&strerror)},
    {"strtol", reinterpret_cast<void*>(&strtol)},
    {"strtoul", reinterpret_cast<void*>(&strtoul)},
    {"memcmp", reinterpret_cast<void*>(&memcmp)},
    {"memchr", reinterpret_cast<void*>(static_cast<void* (*)(void*, int, size_t)>(&memchr))},
    {"strcpy", reinterpret_cast<void*>(&strcpy)},
    {"strncpy", reinterpret_cast<void*>(&strncpy)},
    {"strcat", reinterpret_cast<void*>(&strcat)},
    {"strncat", reinterpret_cast<void*>(&strncat)},
    {"strrchr", reinterpret_cast<void*>(static_cast<char* (*)(char*, int)>(&strrchr))},
    {"strstr", reinterpret_cast<void*>(static_cast<char* (*)(char*, const char*)>(&strstr))},
    {"strspn", reinterpret_cast<void*>(&strspn)},
    {"strcspn", reinterpret_cast<void*>(&strcspn)},
    {"toupper", reinterpret_cast<void*>(&toupper)},
    {"isalpha", reinterpret_cast<void*>(&isalpha)},
    {"isdigit", reinterpret_cast<void*>(&isdigit)},
    {"isalnum", reinterpret_cast<void*>(&isalnum)},
    {"isxdigit", reinterpret_cast<void*>(&isxdigit)},
    {"isprint", reinterpret_cast<void*>(&isprint)},
    {"abs", reinterpret_cast<void*>(static_cast<int (*)(int)>(&abs))},
    {"labs", reinterpret_cast<void*>(static_cast<long (*)(long)>(&labs))},
    // Not bound on purpose: functions whose results differ between msvcrt and the C library here
    // (rand, qsort's order of equal keys, the math functions, printf formatting). A DLL that
    // imports one stops the run, instead of passing with this machine's results.
};
#undef API

// Linear search by exact, case-sensitive name; nullptr when the name has no entry.
void* findApi(const char* name) {
    for (const Api& api : kApis)
        if (std::strcmp(api.name, name) == 0) return api.address;
    return nullptr;
}

// A missing import becomes a few bytes of code that hand its name to missingImport.
[[noreturn]] void missingImport(const char* name) {
    std::fprintf(stderr, "the DLL called %s, which this loader does not provide\n", name);
    std::abort();
}

}  // namespace

// Known names bind directly. Any other name gets a 16-byte stub taken from one 64 KiB executable
// block, which is mapped on the first miss and shared by later ones, and a note is printed at bind
// time, so imports that are never called are only reported.
void* resolveImport(const char* dll, const char* name) {
    if (void* api = findApi(name)) return api;
    static uint8_t* code = nullptr;
    static size_t used = 0;
    if (code == nullptr) {
        code = static_cast<uint8_t*>(
            mmap(nullptr, 0x10000, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    }
    std::fprintf(stderr, "note: %s!%s is not provided; calling it stops the run\n", dll, name);
    uint8_t* stub = code + used;
    used += 16;
    // The stub keeps its own strdup copy of the name, and addresses fit in 32 bits in this 32-bit
    // process. When called, the stub pushes that pointer and calls missingImport, which reads it
    // as its first argument and aborts, so the stub never returns to the DLL.
    const uint32_t text = uint32_t(reinterpret_cast<uintptr_t>(strdup(name)));
    const uint32_t target = uint32_t(reinterpret_cast<uintptr_t>(&missingImport));
    stub[0] = 0x68;  // push imm32: the name
    std::memcpy(stub + 1, &text, 4);
    stub[5] = 0xB8;  // mov eax, imm32: missingImport
    std::memcpy(stub + 6, &target, 4);
    stub[10] = 0xFF;  // call eax
    stub[11] = 0xD0;
    return stub;
}

// Indexes past kMaxTlsImages are dropped and indexSlot is left unwritten. Only the calling
// thread's block gets the template now; threads attached later copy every registered template in
// attachThread.
void registerTlsTemplate(const void* start, const void* end, unsigned* indexSlot) {
    const int index = gTlsImages.fetch_add(1);
    if (index >= kMaxTlsImages) return;
    gTlsTemplates[index] = {static_cast<const uint8_t*>(start), static_cast<const uint8_t*>(end)};
    *indexSlot = unsigned(index);
    if (tBlock != nullptr) fillTls(*tBlock, index);
}

// Does nothing on a thread that is already attached.
void attachThread() {
    if (tBlock != nullptr) return;
    tBlock = static_cast<ThreadBlock*>(std::calloc(1, sizeof(ThreadBlock)));
    for (int i = 0; i < gTlsImages.load() && i < kMaxTlsImages; ++i) fillTls(*tBlock, i);
    // Every pointer is set, also for indexes not yet registered, so a template registered later
    // only needs its data copied in.
    for (int i = 0; i < kMaxTlsImages; ++i) tBlock->tlsPointers[i] = tBlock->tlsData[i];
    uint8_t* teb = tBlock->teb;
    const uint32_t self = uint32_t(reinterpret_cast<uintptr_t>(teb));
    const uint32_t tls = uint32_t(reinterpret_cast<uintptr_t>(tBlock->tlsPointers));
    const uint32_t pid = uint32_t(getpid()), tid = uint32_t(syscall(SYS_gettid));
    // Thread block fields: the self pointer at 0x18, the process and thread ids at 0x20 and 0x24,
    // and the TLS pointer array at 0x2C, through which Windows TLS accesses find
    // tlsPointers[index].
    std::memcpy(teb + 0x18, &self, 4);
    std::memcpy(teb + 0x20, &pid, 4);
    std::memcpy(teb + 0x24, &tid, 4);
    std::memcpy(teb + 0x2C, &tls, 4);
    // An LDT entry whose base is the thread block, loaded into fs: Windows code reaches its thread
    // block at fs:0x18.
    user_desc desc{};
    // Each thread takes a fresh LDT entry from the shared counter, so no two thread blocks share a
    // descriptor.
    desc.entry_number = unsigned(gNextLdtEntry.fetch_add(1));
    desc.base_addr = self;
    // A limit of 0xFFF with byte granularity covers the 4 KiB teb page.
    desc.limit = 0xFFF;
    desc.seg_32bit = 1;
    desc.useable = 1;
    // If the kernel refuses the entry, fs is left unchanged and the thread block cannot be reached
    // through it.
    if (syscall(SYS_modify_ldt, 1, &desc, sizeof desc) != 0) return;
    // A selector is the entry index shifted left by three, with the table bit set for the LDT and
    // privilege level 3: entry 2 gives 0x17.
    const uint16_t selector = uint16_t((desc.entry_number << 3) | 7);
    __asm__ volatile("movw %w0, %%fs" : : "q"(selector));
}

}  // namespace zor::platform::pe::win32
