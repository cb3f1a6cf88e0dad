// Poisoning: a task that fails while holding a lock leaves it poisoned for the rest of the process;
// commands that take it answer the lock error, commands without a lock keep working.
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "harness.h"
#include "lib/errors.h"

namespace paceloom::lib {
namespace {

using testing::call;
using testing::StartedApp;

Status fail_inside_db(AppState& state) {
    auto conn = state.db.lock();
    if (!conn.ok()) return conn.failure();
    throw std::runtime_error("the worker broke");
}
Result<std::string> data_dir_name(AppState& state) { return state.data_dir.filename().string(); }

const CommandRow kTable[] = {
    async_command<fail_inside_db>("fail_inside_db"),
    ordered_command<data_dir_name>("data_dir_name"),
};

TEST_F(StartedApp, AFailedWorkerPoisonsTheDatabaseForEveryDbCommand) {
    EXPECT_EQ(run("set_setting", R"({"key":"k","value":"v"})"), Answer::json("null"));

    EXPECT_EQ(call(app, kTable, "fail_inside_db"),
              Answer::error("the background task of command fail_inside_db failed: the worker broke"));

    const Answer poisoned = Answer::error(std::string(kPoisonedLockText));
    EXPECT_EQ(run("get_settings"), poisoned);
    EXPECT_EQ(run("set_setting", R"({"key":"k","value":"w"})"), poisoned);
    EXPECT_EQ(run("set_settings", R"({"settings":[{"key":"k","value":"w"}]})"), poisoned);
    EXPECT_EQ(run("list_activities"), poisoned);
    EXPECT_EQ(run("list_activity_metrics"), poisoned);
    EXPECT_EQ(run("save_activity_metrics", R"({"activityId":"a","version":1,"json":"{}"})"), poisoned);
    // A second failure does not change the answer, and the lock is not left held.
    EXPECT_EQ(call(app, kTable, "fail_inside_db"), poisoned);

    EXPECT_EQ(call(app, kTable, "data_dir_name"), Answer::json("\"app.paceloom.test\""));
    EXPECT_TRUE(app.state()->sync_lock.try_lock().has_value());
}

TEST(PoisoningMutex, LocksTriesAndPoisons) {
    PoisoningMutex<int> mutex(7);
    {
        auto held = mutex.lock();
        ASSERT_TRUE(held.ok());
        EXPECT_EQ(*held.value(), 7);
        std::thread other([&] { EXPECT_FALSE(mutex.try_lock().has_value()); });
        other.join();
    }
    // A guard released normally poisons nothing, also while an exception is being handled elsewhere.
    try {
        throw std::runtime_error("unrelated");
    } catch (...) {
        auto held = mutex.lock();
        ASSERT_TRUE(held.ok());
    }
    EXPECT_FALSE(mutex.poisoned());

    try {
        auto held = mutex.lock();
        throw std::runtime_error("failed while holding");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(mutex.poisoned());
    const auto again = mutex.lock();
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error(), kPoisonedLockText);
    EXPECT_FALSE(mutex.try_lock().has_value());
}

}  // namespace
}  // namespace paceloom::lib
