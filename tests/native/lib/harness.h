// A started application without a window: a temporary data directory, the setup hook run against it and
// a worker pool, so the command handler can be called directly with a request and its answer awaited.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "lib/app.h"
#include "lib/command_table.h"
#include "lib/startup.h"
#include "support/temp_dir.h"

namespace paceloom::lib::testing {

using ::paceloom::testing::TempDir;

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Waits for the one answer of a request; nullopt when no row took it.
inline std::optional<Answer> call(App& app, std::span<const CommandRow> table, const std::string& command,
                                  const std::string& body = "{}") {
    auto answered = std::make_shared<std::promise<Answer>>();
    auto future = answered->get_future();
    if (!dispatch(table, app, Request{command, body}, [answered](Answer a) { answered->set_value(a); })) {
        return std::nullopt;
    }
    return future.get();
}

class StartedApp : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(setup_hook(app).ok()); }

    Answer run(const std::string& command, const std::string& body = "{}") {
        auto answer = call(app, command_table(), command, body);
        EXPECT_TRUE(answer.has_value()) << command;
        return answer.value_or(Answer::error("not dispatched"));
    }

    TempDir home;
    ScopedEnv data_home{"XDG_DATA_HOME", home.path().c_str()};
    WorkerPool workers{2};
    App app{"app.paceloom.test", workers};
};

}  // namespace paceloom::lib::testing
