// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <new>

namespace tolvane::platform {

// Memory straight from the system, in whole pages, given back to it when freed. The large
// buffers of a listing use it: the allocator of the C library keeps freed blocks for later use
// in heaps that it rarely returns, which would leave a million-file listing's working storage in
// the process long after the listing is made.
[[nodiscard]] void* allocatePages(std::size_t bytes);
void freePages(void* pages, std::size_t bytes) noexcept;

template <typename T> class PageAllocator {
public:
    using value_type = T;

    PageAllocator() = default;
    template <typename U> explicit PageAllocator(const PageAllocator<U>& /*other*/) {}

    [[nodiscard]] T* allocate(std::size_t count) {
        return static_cast<T*>(allocatePages(count * sizeof(T)));
    }
    void deallocate(T* pointer, std::size_t count) noexcept {
        freePages(pointer, count * sizeof(T));
    }

    template <typename U> bool operator==(const PageAllocator<U>& /*other*/) const { return true; }
};

} // namespace tolvane::platform
