// SPDX-License-Identifier: MIT
#include "system/pageallocator.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace tolvane::system {

// A zero-byte request gives null without mapping anything, and freePages skips null; a failed
// mapping throws std::bad_alloc as operator new would.
void* allocatePages(std::size_t bytes) {
    if (bytes == 0) {
        return nullptr;
    }
    void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) {
        throw std::bad_alloc();
    }
    return pages;
}

void freePages(void* pages, std::size_t bytes) noexcept {
    if (pages != nullptr) {
        munmap(pages, bytes);
    }
}

const void* releasePages(const void* from, const void* to) noexcept {
    static const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    // Rounds from up and to down to page boundaries, so only pages wholly inside the stretch go:
    // with 4096-byte pages, 0x1010 to 0x3100 gives 0x2000 to 0x3000.
    const auto start =
        (reinterpret_cast<std::uintptr_t>(from) + pageSize - 1) / pageSize * pageSize;
    const auto end = reinterpret_cast<std::uintptr_t>(to) / pageSize * pageSize;
    // No whole page lies between them: from is returned so that the next call takes in this
    // partial page.
    if (start >= end) {
        return from;
    }
    // The pages stay mapped, so the buffer can still be addressed.
    madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
    return reinterpret_cast<const void*>(end);
}

} // namespace tolvane::system
