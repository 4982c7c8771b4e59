// The counting operator new and delete of the gameplay benchmarks.
#include "HeapCounter.h"

#include <malloc.h> // malloc_usable_size

#include <cstdlib>
#include <new>

namespace heap_counter {

// Replaces the global new and delete, adding each block's usable size to liveBytes and taking it
// off when freed, while peakBytes follows the highest total.
std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};

} // namespace heap_counter

namespace {

void* countedAlloc(std::size_t size) {
    // A zero-byte new must still return a distinct, non-null pointer.
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    using heap_counter::peakBytes;
    const long long live = heap_counter::liveBytes += static_cast<long long>(malloc_usable_size(p));
    // A failed exchange reloads peak, so the loop ends once another thread has stored a higher
    // value.
    for (long long peak = peakBytes.load(); live > peak && !peakBytes.compare_exchange_weak(peak, live);) {
    }
    return p;
}

void countedFree(void* p) {
    if (!p) return;
    // The size must be read before the block is freed.
    heap_counter::liveBytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}

} // namespace

void* operator new(std::size_t size) {
    return countedAlloc(size);
}
void* operator new[](std::size_t size) {
    return countedAlloc(size);
}
void operator delete(void* p) noexcept {
    countedFree(p);
}
void operator delete[](void* p) noexcept {
    countedFree(p);
}
void operator delete(void* p, std::size_t) noexcept {
    countedFree(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    countedFree(p);
}
