// The choice of WebKit's painting: on the CPU only where no GPU can render, and never over the user's own.
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/painting.h"
#include "support/temp_dir.h"

namespace paceloom::shell {
namespace {

constexpr const char* kCpuPainting = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";

std::optional<std::string> cpu_painting() {
    const char* value = std::getenv(kCpuPainting);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

TEST(Painting, ARenderNodeIsAGpu) {
    const struct {
        const char* what;
        std::vector<std::string> nodes;
        bool gpu;
    } cases[] = {
        {"no devices", {}, false},
        {"a display card alone", {"card0"}, false},
        {"a render node", {"card0", "renderD128"}, true},
        {"a render node alone", {"renderD129"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const testing::TempDir dri;
        for (const auto& node : c.nodes) std::ofstream(dri / node).put('\n');
        EXPECT_EQ(has_render_node(dri.path()), c.gpu);
    }
    EXPECT_FALSE(has_render_node("/no/such/folder"));
}

TEST(Painting, OnTheCpuWithoutAGpuUnlessTheUserChose) {
    const testing::TempDir without_gpu;
    const testing::TempDir with_gpu;
    std::ofstream(with_gpu / "renderD128").put('\n');

    ::unsetenv(kCpuPainting);
    choose_painting(with_gpu.path());
    EXPECT_EQ(cpu_painting(), std::nullopt);

    choose_painting(without_gpu.path());
    EXPECT_EQ(cpu_painting(), "1");

    ::setenv(kCpuPainting, "0", 1);
    choose_painting(without_gpu.path());
    EXPECT_EQ(cpu_painting(), "0");
    ::unsetenv(kCpuPainting);
}

}  // namespace
}  // namespace paceloom::shell
