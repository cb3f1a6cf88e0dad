// The choice of WebKit's painting: on the CPU only where no GPU can render, with the system's allocator
// beside it, and never over the user's own.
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

// Checks how the painting choice is made and written to the process environment. A folder of
// device nodes is searched for a render node; without one, three variables are set, each giving
// way to what the user has already put there. The environment outlives a single test, so the cases
// clear it before they set up their own starting point.
constexpr const char* kCpuPainting = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";
constexpr const char* kSystemAllocator = "Malloc";
constexpr const char* kArenas = "MALLOC_ARENA_MAX";

// Keeps an unset variable (nullopt) apart from an empty one, and copies the text so that later
// changes to the environment cannot alter it.
std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}
std::optional<std::string> cpu_painting() { return variable(kCpuPainting); }
std::optional<std::string> system_allocator() { return variable(kSystemAllocator); }
std::optional<std::string> arenas() { return variable(kArenas); }

void unset_all() {
    for (const char* name : {kCpuPainting, kSystemAllocator, kArenas}) ::unsetenv(name);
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
        // Ordinary files stand in for devices, so the answer depends on the node's name and not on
        // its file type.
        for (const auto& node : c.nodes) std::ofstream(dri / node).put('\n');
        EXPECT_EQ(has_render_node(dri.path()), c.gpu);
    }
    // A missing folder counts as having no GPU and is not an error.
    EXPECT_FALSE(has_render_node("/no/such/folder"));
}

TEST(Painting, OnTheCpuWithoutAGpuUnlessTheUserChose) {
    const testing::TempDir without_gpu;
    const testing::TempDir with_gpu;
    std::ofstream(with_gpu / "renderD128").put('\n');

    unset_all();
    choose_painting(with_gpu.path());
    EXPECT_EQ(cpu_painting(), std::nullopt);
    EXPECT_EQ(system_allocator(), std::nullopt);
    EXPECT_EQ(arenas(), std::nullopt);

    // No reset is needed before this call, since the one above left all three variables unset.
    choose_painting(without_gpu.path());
    EXPECT_EQ(cpu_painting(), "1");
    EXPECT_EQ(system_allocator(), "1");
    EXPECT_EQ(arenas(), "2");

    // The user's GPU painting keeps WebKit's own allocator.
    unset_all();
    ::setenv(kCpuPainting, "0", 1);
    choose_painting(without_gpu.path());
    // The user's "0" has to survive, and it also holds back the system allocator that goes with
    // CPU painting.
    EXPECT_EQ(cpu_painting(), "0");
    EXPECT_EQ(system_allocator(), std::nullopt);

    // The user's own arenas are kept.
    unset_all();
    ::setenv(kArenas, "4", 1);
    choose_painting(without_gpu.path());
    EXPECT_EQ(arenas(), "4");
    unset_all();
}

}  // namespace
}  // namespace paceloom::shell
