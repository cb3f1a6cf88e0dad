// Runs a piece of a test in a forked child, for what the test process itself must not live through: being
// killed at a chosen point, a private mount, a memory peak measured on its own.
//
//   auto child = testing::run_in_child([&] { import_until_killed(); return 0; });
//   EXPECT_EQ(child.signal, SIGKILL);
//   EXPECT_LT(child.max_rss_bytes, 64u << 20);
#pragma once

#include <cstdint>
#include <functional>

namespace paceloom::testing {

struct ChildOutcome {
    // The body's return value when it returned; -1 when the child was ended by a signal.
    int exit_code = -1;
    // The signal that ended the child, or 0.
    int signal = 0;
    // The child's peak resident memory.
    std::uint64_t max_rss_bytes = 0;
};

// Forks, runs `body` in the child and ends the child with its return value (an exception ends it with
// status 99); the parent waits for it. Use only where the test process runs no other thread.
ChildOutcome run_in_child(const std::function<int()>& body);

}  // namespace paceloom::testing
