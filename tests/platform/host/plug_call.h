// Calls plugMain through plain machine words, the way a host built against the interface's own
// header calls it: the code, one word of input and the instance, and one word of result in the
// return register. Nothing of the plug-ins' header is used, so a plug-in that returns its result
// elsewhere or takes its arguments differently shows up as wrong results.
//
// On 32-bit x86 every call also measures what the callee did to the stack, which tells the calling
// convention and the way the result comes back: a plug-in built with another convention than its
// platform's hosts would corrupt the host's stack on every call.
#pragma once

#include <cstdint>

namespace zor::platform {

using Word = uintptr_t;

#if defined(_WIN32) && !defined(ZOR_WINDOWS_CALLS)
#define ZOR_WINDOWS_CALLS 1
#endif

#if defined(__i386__)
// What one call needs, at fixed offsets for the assembly below.
struct CallBlock {
    void* entry;        // 0
    uint32_t code;      // 4
    uint32_t input;     // 8
    uint32_t instance;  // 12
    uint32_t result;    // 16
    uint32_t left;      // 20
};

// The call itself, with the stack aligned to 16 bytes at the call as both ABIs expect and the
// caller's stack pointer kept in edi (preserved by both conventions); afterwards the stack pointer
// is compared with the one before the arguments were pushed.
//
// 32-bit Windows: __stdcall, the 4-byte result union comes back in eax, the callee removes the
// 12 bytes of arguments. 32-bit Linux: cdecl, and the result union comes back through a hidden
// pointer pushed last, which the callee removes; the caller removes the 12 bytes of arguments.
inline void callBlock(CallBlock& block) {
    __asm__ volatile(
        "movl %%esp, %%edi\n\t"
        "andl $-16, %%esp\n\t"
#if defined(ZOR_WINDOWS_CALLS)
        "subl $4, %%esp\n\t"
#endif
        "pushl 12(%%esi)\n\t"
        "pushl 8(%%esi)\n\t"
        "pushl 4(%%esi)\n\t"
#if !defined(ZOR_WINDOWS_CALLS)
        "leal 16(%%esi), %%eax\n\t"
        "pushl %%eax\n\t"
#endif
        "call *(%%esi)\n\t"
#if defined(ZOR_WINDOWS_CALLS)
        "movl %%eax, 16(%%esi)\n\t"
#endif
        "movl %%edi, %%ecx\n\t"
        "andl $-16, %%ecx\n\t"
#if defined(ZOR_WINDOWS_CALLS)
        "subl $4, %%ecx\n\t"
#endif
        "subl %%esp, %%ecx\n\t"
        "movl %%ecx, 20(%%esi)\n\t"
        "movl %%edi, %%esp\n\t"
        :
        : "S"(&block)
        : "eax", "ecx", "edx", "edi", "memory", "cc");
}

// Bytes of arguments the callee left on the stack.
inline Word callMeasuringStack(void* entry, uint32_t code, Word input, Word instance, uint32_t& leftOnStack) {
    CallBlock block{entry, code, uint32_t(input), uint32_t(instance), 0xDEADBEEFu, 0};
    callBlock(block);
    leftOnStack = block.left;
    return block.result;
}

#if defined(ZOR_WINDOWS_CALLS)
inline constexpr uint32_t kExpectedLeftOnStack = 0;
#else
inline constexpr uint32_t kExpectedLeftOnStack = 12;
#endif

#else

inline Word callMeasuringStack(void* entry, uint32_t code, Word input, Word instance, uint32_t& leftOnStack) {
    using Entry = Word (*)(uint32_t, Word, Word);
    leftOnStack = 0;
    return reinterpret_cast<Entry>(entry)(code, input, instance);
}
inline constexpr uint32_t kExpectedLeftOnStack = 0;

#endif

}  // namespace zor::platform
