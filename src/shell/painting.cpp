#include "shell/painting.h"

#include <cstdlib>
#include <system_error>

namespace paceloom::shell {

namespace {

constexpr const char* kCpuPainting = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";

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
    if (!has_render_node(dri_dir)) ::setenv(kCpuPainting, "1", /*overwrite=*/0);
}

}  // namespace paceloom::shell
