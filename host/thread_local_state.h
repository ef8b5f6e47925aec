// Per-thread variables of the framework. On ELF platforms they go into the static TLS block that
// the C library keeps for libraries loaded at run time: a plain load on every access instead of a
// call to __tls_get_addr, and no dynamically allocated TLS, which LeakSanitizer's thread scan
// cannot follow in a library that a host opened with dlopen. They take a few bytes of that block.
#pragma once

#if defined(__ELF__)
#define ZOR_THREAD_LOCAL __attribute__((tls_model("initial-exec"))) thread_local
#else
#define ZOR_THREAD_LOCAL thread_local
#endif
