#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace pel::hosts {

// Memory for the large arrays of a hosts file (its bytes, its rows, the table of
// duplicate removal). A block of 1 MB or more is taken straight from the system
// and asked to be backed by large pages, so that filling it costs a few page
// faults instead of one per 4 KB; smaller blocks come from the heap.
void* allocateLarge(std::size_t bytes);
void freeLarge(void* block, std::size_t bytes) noexcept;

// A standard allocator over allocateLarge.
template <class T>
struct LargeAllocator {
    using value_type = T;
    LargeAllocator() = default;
    template <class U>
    LargeAllocator(const LargeAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(allocateLarge(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { freeLarge(p, n * sizeof(T)); }
    // Elements made without a value are left as they are (not zeroed): they are
    // written over at once.
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const LargeAllocator<U>&) const noexcept
    {
        return true;
    }
};

} // namespace pel::hosts
