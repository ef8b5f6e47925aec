// Which vector code the effects run: one rule for every target, and the processor asked once.
//
// SSE2 belongs to the baseline of every target (x86-64 always has it; 32-bit builds are compiled
// with -msse2 for their float arithmetic), so SSE2 code is compiled straight into the scalar files.
//
// AVX2 does not: an effect builds an AVX2 variant next to its baseline code (ZOR_TARGET_AVX2 on the
// variant's functions) and runs it when isaAvailable(Isa::kAvx2) holds. The variants are built for
// every x86 target except 64-bit Windows. AVX2 code may keep 32-byte values on the stack: on Linux
// GCC realigns the stack of such a function, and on 32-bit Windows, whose callers keep only 4-byte
// alignment, it reaches them with unaligned moves, which are safe (and the variants still run well
// ahead of the baseline there). On 64-bit Windows GCC gives them slots it takes to be 32-byte
// aligned without aligning the stack, which can fault, so no variant is built there.
#pragma once

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && !defined(_WIN64)
#define ZOR_AVX2_VARIANTS 1
#define ZOR_TARGET_AVX2 __attribute__((target("avx2")))
#endif

namespace zor {

// The instruction sets an effect's variants are built for.
enum class Isa { kBaseline, kAvx2 };

// Whether this build has the variants of isa and this processor runs them. The baseline always is.
bool isaAvailable(Isa isa);

// The instruction set the effects run when no caller chooses one: AVX2 where available.
Isa bestIsa();

}  // namespace zor
