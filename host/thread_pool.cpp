// The pool behind parallelFor: persistent worker threads, shared by every instance of the library,
// asleep on a condition variable whenever there is nothing to do.
//
// A loop is published in one of a fixed set of slots that the pool owns. Its blocks are handed out
// by one atomic word per slot that holds the slot's generation, the loop's block count and the next
// block; a thread claims a block by advancing that word. A worker that arrives late finds every
// block claimed (or a newer generation) and claims nothing, so the calling thread never waits for a
// thread that has not started on its loop, only for blocks that are being computed. Because the
// slots belong to the pool and live as long as the process, a late worker never touches memory of a
// loop that has already returned.
#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <thread>

#include "host/float_environment.h"
#include "host/parallel.h"
#include "host/pool_size.h"
#include "host/thread_local_state.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>
#endif
#if !defined(_WIN32)
#include <pthread.h>
#endif

namespace zor {
namespace {

// Loops that may run at once (host threads calling in at the same time); beyond that a loop runs
// on its calling thread.
constexpr size_t kSlots = 64;
// Many more blocks than threads: a thread the scheduler sets aside holds up at most a small block,
// and the threads finish a loop close together, before the ones done first fall asleep.
constexpr size_t kBlocksPerThread = 32;
// Blocks smaller than this cost more in claiming than they save.
constexpr size_t kMinBlockBytes = size_t(16) << 10;
// How long a worker spins before it sleeps: long enough to catch the next loop of the same frame,
// short enough that nothing burns between frames.
constexpr std::chrono::microseconds kSpinTime{50};
// How long the calling thread spins for the last blocks of its own loop before it sleeps: about the
// longest a block takes. Waking it would cost more (tens of microseconds, far more on a virtual
// machine), and the host's thread has nothing else to do meanwhile.
constexpr std::chrono::microseconds kCallerSpinTime{1000};

// The claim word: generation (24 bits) | block count (20 bits) | next block (20 bits).
constexpr unsigned kIndexBits = 20;
constexpr uint64_t kIndexMask = (uint64_t(1) << kIndexBits) - 1;
constexpr uint64_t kGenerationMask = (uint64_t(1) << 24) - 1;
constexpr size_t kMaxBlocks = size_t(kIndexMask);

constexpr uint64_t claimWord(uint64_t generation, uint64_t blocks) {
    return ((generation & kGenerationMask) << (2 * kIndexBits)) | (blocks << kIndexBits);
}
constexpr uint64_t generationOf(uint64_t word) { return word >> (2 * kIndexBits); }
constexpr size_t blocksOf(uint64_t word) { return size_t((word >> kIndexBits) & kIndexMask); }
constexpr size_t nextOf(uint64_t word) { return size_t(word & kIndexMask); }

struct alignas(64) Slot {
    std::atomic<uint64_t> claim{0};
    std::atomic<size_t> done{0};
    std::atomic<bool> waiting{false};
    // The loop itself, written before the claim word publishes it and read only by a thread that
    // holds an unfinished block of it.
    BlockFunction run = nullptr;
    const void* body = nullptr;
    size_t count = 0;
    std::mutex mutex;
    std::condition_variable finished;
};

struct Pool {
    explicit Pool(size_t threadCount) : threads(threadCount) {}
    const size_t threads;  // the calling thread and the workers
    Slot slots[kSlots];
    std::atomic<uint64_t> busy{0};   // slots holding a loop
    std::atomic<uint64_t> epoch{0};  // advanced whenever a loop is published
    std::atomic<size_t> sleepers{0};
    std::mutex mutex;
    std::condition_variable wake;
};

// Never freed: at process exit the workers may already be gone, and nothing may wait for them.
std::atomic<Pool*> gPool{nullptr};
std::atomic<size_t> gThreadCount{0};
std::atomic<size_t> gThreadLimit{0};

// Loops started inside a block (or on a worker) run on their thread: a block never waits for another.
ZOR_THREAD_LOCAL bool tInsideLoop = false;

inline void pause() {
#if defined(__i386__) || defined(__x86_64__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

bool claimBlock(Slot& slot, size_t& block, size_t& blocks) {
    uint64_t word = slot.claim.load(std::memory_order_acquire);
    for (;;) {
        if (nextOf(word) >= blocksOf(word)) return false;
        if (slot.claim.compare_exchange_weak(word, word + 1, std::memory_order_acq_rel, std::memory_order_acquire)) {
            block = nextOf(word);
            blocks = blocksOf(word);
            return true;
        }
    }
}

void runBlock(Slot& slot, size_t block, size_t blocks) {
    const uint64_t count = slot.count;
    const size_t begin = size_t(count * block / blocks);
    const size_t end = size_t(count * (block + 1) / blocks);
    slot.run(slot.body, begin, end);
    if (slot.done.fetch_add(1, std::memory_order_seq_cst) + 1 == blocks &&
        slot.waiting.load(std::memory_order_seq_cst)) {
        std::lock_guard<std::mutex> lock(slot.mutex);
        slot.finished.notify_all();
    }
}

// Runs blocks of any published loop; false when there was none to claim.
bool runAvailableBlocks(Pool& pool) {
    bool ran = false;
    for (uint64_t mask = pool.busy.load(std::memory_order_acquire); mask != 0; mask &= mask - 1) {
        Slot& slot = pool.slots[std::countr_zero(mask)];
        size_t block = 0, blocks = 0;
        while (claimBlock(slot, block, blocks)) {
            runBlock(slot, block, blocks);
            ran = true;
        }
    }
    return ran;
}

size_t threadCount() {
    size_t threads = gThreadCount.load(std::memory_order_relaxed);
    if (threads == 0) {
        threads = poolThreadCount();
        gThreadCount.store(threads, std::memory_order_relaxed);
    }
    return threads;
}

void workerLoop(Pool* pool, size_t index) {
    // Blocks compute in the environment of the calling thread's plugMain call; nothing in a block
    // changes it.
    setPluginFloatEnvironment();
    tInsideLoop = true;
    for (;;) {
        const uint64_t seen = pool->epoch.load(std::memory_order_seq_cst);
        if (index + 1 < parallelThreads() && runAvailableBlocks(*pool)) continue;
        const auto until = std::chrono::steady_clock::now() + kSpinTime;
        bool published = false;
        while (!published && std::chrono::steady_clock::now() < until) {
            for (int i = 0; i < 32; ++i) pause();
            published = pool->epoch.load(std::memory_order_seq_cst) != seen;
        }
        if (published) continue;
        std::unique_lock<std::mutex> lock(pool->mutex);
        pool->sleepers.fetch_add(1, std::memory_order_seq_cst);
        while (pool->epoch.load(std::memory_order_seq_cst) == seen) pool->wake.wait(lock);
        pool->sleepers.fetch_sub(1, std::memory_order_relaxed);
    }
}

#if !defined(_WIN32)
// A child forked from a host that used the pool has none of its workers: it starts a pool of its
// own on its first loop. The parent's pool is left as it is (its locks may be held in the child).
void forgetPoolInChild() { gPool.store(nullptr, std::memory_order_relaxed); }
#endif

Pool* startPool() {
    auto* created = new (std::nothrow) Pool(threadCount());
    if (created == nullptr) return nullptr;
    Pool* existing = nullptr;
    if (!gPool.compare_exchange_strong(existing, created, std::memory_order_acq_rel)) {
        delete created;
        return existing;
    }
#if !defined(_WIN32)
    static std::atomic<bool> forkHandled{false};
    if (!forkHandled.exchange(true)) pthread_atfork(nullptr, nullptr, forgetPoolInChild);
#endif
    // A worker that cannot be started leaves more blocks to the others and to the calling thread.
    for (size_t i = 0; i + 1 < created->threads; ++i) {
        try {
            std::thread(workerLoop, created, i).detach();
        } catch (...) {
            break;
        }
    }
    return created;
}

Pool* pool() {
    Pool* current = gPool.load(std::memory_order_acquire);
    return current != nullptr ? current : startPool();
}

Slot* takeSlot(Pool& pool, uint64_t& bit) {
    uint64_t busy = pool.busy.load(std::memory_order_relaxed);
    while (~busy != 0) {
        bit = uint64_t(1) << std::countr_one(busy);
        if (pool.busy.compare_exchange_weak(busy, busy | bit, std::memory_order_acquire, std::memory_order_relaxed))
            return &pool.slots[std::countr_zero(bit)];
    }
    return nullptr;
}

void waitForBlocks(Slot& slot, size_t blocks) {
    const auto until = std::chrono::steady_clock::now() + kCallerSpinTime;
    while (slot.done.load(std::memory_order_acquire) != blocks) {
        if (std::chrono::steady_clock::now() >= until) {
            slot.waiting.store(true, std::memory_order_seq_cst);
            std::unique_lock<std::mutex> lock(slot.mutex);
            slot.finished.wait(lock, [&] { return slot.done.load(std::memory_order_seq_cst) == blocks; });
            return;
        }
        for (int i = 0; i < 32; ++i) pause();
    }
}

uint64_t saturatingProduct(size_t a, size_t b) {
    uint64_t product = 0;
    return __builtin_mul_overflow(uint64_t(a), uint64_t(b), &product) ? UINT64_MAX : product;
}

}  // namespace

size_t parallelThreads() {
    const size_t threads = threadCount();
    const size_t limit = gThreadLimit.load(std::memory_order_relaxed);
    return limit > 0 && limit < threads ? limit : threads;
}

void setParallelThreadLimit(size_t threads) { gThreadLimit.store(threads, std::memory_order_relaxed); }

size_t parallelThreadLimit() { return gThreadLimit.load(std::memory_order_relaxed); }

bool runsInParallel(size_t count, size_t bytesPerItem) {
    return !tInsideLoop && count > 1 && parallelThreads() > 1 &&
           saturatingProduct(count, bytesPerItem) >= kParallelMinBytes;
}

void runParallel(size_t count, size_t bytesPerItem, BlockFunction run, const void* body) {
    if (count == 0) return;
    const uint64_t bytes = saturatingProduct(count, bytesPerItem);
    const size_t threads = parallelThreads();
    Pool* shared = runsInParallel(count, bytesPerItem) ? pool() : nullptr;
    uint64_t bit = 0;
    Slot* slot = shared != nullptr ? takeSlot(*shared, bit) : nullptr;
    if (slot == nullptr) {
        run(body, 0, count);
        return;
    }
    const size_t blocks = size_t(std::min<uint64_t>(
        {uint64_t(count), uint64_t(threads) * kBlocksPerThread, std::max<uint64_t>(2, bytes / kMinBlockBytes),
         uint64_t(kMaxBlocks)}));
    slot->run = run;
    slot->body = body;
    slot->count = count;
    slot->done.store(0, std::memory_order_relaxed);
    slot->waiting.store(false, std::memory_order_relaxed);
    const uint64_t generation = generationOf(slot->claim.load(std::memory_order_relaxed)) + 1;
    slot->claim.store(claimWord(generation, blocks), std::memory_order_release);
    shared->epoch.fetch_add(1, std::memory_order_seq_cst);
    if (shared->sleepers.load(std::memory_order_seq_cst) > 0) {
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->wake.notify_all();
    }

    tInsideLoop = true;
    size_t block = 0, claimedBlocks = 0;
    while (claimBlock(*slot, block, claimedBlocks)) runBlock(*slot, block, claimedBlocks);
    tInsideLoop = false;
    waitForBlocks(*slot, blocks);
    shared->busy.fetch_and(~bit, std::memory_order_release);
}

}  // namespace zor
