// plugMain as a host drives it, with the checks every call gets: the calling convention (on 32-bit
// x86), and on 64-bit hosts integer inputs that carry garbage in their upper half, as real 64-bit
// hosts pass them (they fill only the low 32 bits of the input word).
#pragma once

#include <cstdint>

#include "plug_call.h"
#include "report.h"

namespace zor::platform {

inline constexpr uint32_t kSuccess = 0;
inline constexpr uint32_t kFail = 0xFFFFFFFFu;

class PlugClient {
public:
    PlugClient(void* entry, Report& report) : pEntry(entry), rReport(report) {}

    Word call(uint32_t code, Word input, const void* instance) {
        uint32_t left = 0;
        const Word result = callMeasuringStack(pEntry, code, input, reinterpret_cast<Word>(instance), left);
        if (left != kExpectedLeftOnStack && !fStackReported) {
            rReport.fail("code %u left %u bytes of arguments on the stack, expected %u", code, left,
                         kExpectedLeftOnStack);
            fStackReported = true;
        }
        return result;
    }
    // Codes whose input is an integer index.
    uint32_t callIndex(uint32_t code, uint32_t index, const void* instance = nullptr) {
        return low32(call(code, withGarbageAbove(index), instance));
    }
    Word callIndexWord(uint32_t code, uint32_t index, const void* instance = nullptr) {
        return call(code, withGarbageAbove(index), instance);
    }
    // Codes whose input is a record or frame.
    Word callPointer(uint32_t code, const void* input, const void* instance = nullptr) {
        return call(code, reinterpret_cast<Word>(input), instance);
    }
    uint32_t callPointer32(uint32_t code, const void* input, const void* instance = nullptr) {
        return low32(callPointer(code, input, instance));
    }

    static uint32_t low32(Word w) { return uint32_t(w & 0xFFFFFFFFu); }
    static const void* asPointer(Word w) { return reinterpret_cast<const void*>(w); }

private:
    static Word withGarbageAbove(uint32_t value) {
        if constexpr (sizeof(Word) == 8) return Word(value) | (Word(0xA5A5C3C3u) << 16 << 16);
        return Word(value);
    }

    void* pEntry;
    Report& rReport;
    bool fStackReported = false;
};

}  // namespace zor::platform
