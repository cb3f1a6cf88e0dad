#include "common/large_text.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace paceloom {

void reserve_large(std::string& text, std::size_t bytes) {
    text.reserve(bytes);
    if (bytes < kLargeTextBytes) return;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(text.data());
    const auto start = (first + page - 1) & ~(page - 1);
    const auto end = (first + text.capacity()) & ~(page - 1);
    // Only a hint: a kernel without huge pages for the asking refuses it, and the text works the same.
    if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

}  // namespace paceloom
