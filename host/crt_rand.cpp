/*
 * Advances one state per thread by a multiply-and-add modulo 2^32 and returns bits 16 to 30; the
 * reset puts back 1.
 */
#include "host/crt_rand.h"

#include "host/thread_local_state.h"

namespace zor {
namespace {
ZOR_THREAD_LOCAL uint32_t tState = 1;
}

int crtRand() {
    tState = tState * 214013u + 2531011u;
    return static_cast<int>((tState >> 16) & 0x7FFFu);
}

void resetCrtRand() { tState = 1; }

}  // namespace zor
