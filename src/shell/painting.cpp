#include "shell/painting.h"

#include <cstdlib>
#include <string_view>
#include <system_error>

namespace paceloom::shell {

namespace {

constexpr const char* kCpuPainting = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";
// Set to anything, WebKit's processes allocate with the system's allocator in place of their own.
constexpr const char* kSystemAllocator = "Malloc";
// The system allocator gives each thread that allocates an arena of its own, up to eight a core, and each
// keeps what was freed in it; the web process runs a score of painting, compositing and compiling threads.
// Two arenas held its memory lower at the same speed; one made them wait on each other, and every view slower.
constexpr const char* kArenas = "MALLOC_ARENA_MAX";

}  // namespace

bool has_render_node(const std::filesystem::path& dri_dir) {
    std::error_code error;
    std::filesystem::directory_iterator entry(dri_dir, error);
    for (const std::filesystem::directory_iterator end; !error && entry != end; entry.increment(error)) {
        if (entry->path().filename().string().starts_with("renderD")) return true;
    }
    return false;
}

void choose_painting(const std::filesystem::path& dri_dir) {
    if (has_render_node(dri_dir)) return;
    ::setenv(kCpuPainting, "1", /*overwrite=*/0);
    if (std::string_view(std::getenv(kCpuPainting)) != "1") return;
    ::setenv(kSystemAllocator, "1", /*overwrite=*/0);
    ::setenv(kArenas, "2", /*overwrite=*/0);
}

}  // namespace paceloom::shell
