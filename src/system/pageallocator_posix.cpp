// SPDX-License-Identifier: MIT
#include "system/pageallocator.h"

#include <sys/mman.h>

namespace tolvane::platform {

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

} // namespace tolvane::platform
