#include "hostseditor/LargeAllocator.h"

#include <sys/mman.h>

namespace pel::hosts {

namespace {

constexpr std::size_t kLargeBlock = std::size_t{1} << 20;
constexpr std::size_t kPage = 4096;

// Whole pages, not whole large pages: the system backs the large pages that fit
// with large pages and the rest with small ones, so no memory is taken in vain.
std::size_t mappedLength(std::size_t bytes)
{
    return (bytes + kPage - 1) & ~(kPage - 1);
}

} // namespace

void* allocateLarge(std::size_t bytes)
{
    if (bytes < kLargeBlock)
        return ::operator new(bytes);
    const std::size_t length = mappedLength(bytes);
    void* block = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    ::madvise(block, length, MADV_HUGEPAGE); // a hint: without large pages the block works all the same
#endif
    return block;
}

void freeLarge(void* block, std::size_t bytes) noexcept
{
    if (!block)
        return;
    if (bytes < kLargeBlock)
        ::operator delete(block);
    else
        ::munmap(block, mappedLength(bytes));
}

} // namespace pel::hosts
