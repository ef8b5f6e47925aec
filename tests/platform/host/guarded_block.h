// Host memory whose last byte is followed by a page that cannot be read or written. A plug-in that
// takes a record or frame for longer than it is (a record laid out for another word size, a frame
// of another format) faults at once instead of reading or corrupting neighbouring memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zor::platform {

class GuardedBlock {
public:
    explicit GuardedBlock(size_t bytes);
    ~GuardedBlock();
    GuardedBlock(const GuardedBlock&) = delete;
    GuardedBlock& operator=(const GuardedBlock&) = delete;

    uint8_t* data() const { return pData; }
    size_t size() const { return nBytes; }
    void fill(uint8_t value) const { std::memset(pData, value, nBytes); }

private:
    uint8_t* pBase = nullptr;
    size_t nMapped = 0;
    uint8_t* pData = nullptr;
    size_t nBytes = 0;
};

}  // namespace zor::platform
