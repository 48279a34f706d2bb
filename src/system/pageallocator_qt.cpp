// SPDX-License-Identifier: MIT
// Without POSIX the ordinary heap serves.
#include "system/pageallocator.h"

namespace tolvane::system {

void* allocatePages(std::size_t bytes) {
    return bytes == 0 ? nullptr : ::operator new(bytes);
}

void freePages(void* pages, std::size_t /*bytes*/) noexcept {
    ::operator delete(pages);
}

// The heap's blocks are given back only whole.
const void* releasePages(const void* /*from*/, const void* to) noexcept {
    return to;
}

} // namespace tolvane::system
