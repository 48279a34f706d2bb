// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace tolvane::system {

// Memory straight from the system, in whole pages, given back to it when freed. The large
// buffers of a listing use it: the allocator of the C library keeps freed blocks for later use
// in heaps that it rarely returns, which would leave a million-file listing's working storage in
// the process long after the listing is made.
[[nodiscard]] void* allocatePages(std::size_t bytes);
void freePages(void* pages, std::size_t bytes) noexcept;
// Gives back the whole pages within [from, to), a stretch of a buffer that is done with while
// the rest stays in use; what they held is lost. Returns where the next call for the buffer
// should start, so that no page in between is left out.
const void* releasePages(const void* from, const void* to) noexcept;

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
    // An element made without a value is left as it comes, so that a buffer sized ahead of
    // being written takes its pages only as it is written.
    template <typename U> void construct(U* pointer) noexcept {
        ::new (static_cast<void*>(pointer)) U;
    }
    template <typename U, typename... Args> void construct(U* pointer, Args&&... args) {
        ::new (static_cast<void*>(pointer)) U(std::forward<Args>(args)...);
    }

    template <typename U> bool operator==(const PageAllocator<U>& /*other*/) const { return true; }
};

} // namespace tolvane::system
