// The owner of a request's answer, without a window: the first answer is handed on, a later one refused,
// and a request let go unanswered (its job dropped by a lane that shut down) answers the dropped error once.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <ostream>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "lib/answer_once.h"
#include "lib/errors.h"
#include "lib/worker_pool.h"

namespace paceloom::lib {
namespace {

using Origin = AnswerOnce::Origin;

struct Handed {
    Answer answer;
    Origin origin;
    bool operator==(const Handed&) const = default;
};

void PrintTo(const Handed& handed, std::ostream* out) {
    *out << (handed.origin == Origin::Command ? "command " : "dropped ") << static_cast<int>(handed.answer.kind)
         << " " << ::testing::PrintToString(handed.answer.body);
}

// Every answer handed on, from whichever thread; shared so that it outlives the request.
struct Sunk {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<Handed> handed;

    AnswerOnce::Sink sink() {
        return [this](Answer answer, Origin origin) {
            {
                std::lock_guard<std::mutex> hold(mutex);
                handed.push_back({std::move(answer), origin});
            }
            arrived.notify_all();
        };
    }
    std::vector<Handed> all() {
        std::lock_guard<std::mutex> hold(mutex);
        return handed;
    }
    bool wait_for_one() {
        std::unique_lock<std::mutex> hold(mutex);
        return arrived.wait_for(hold, std::chrono::seconds(10), [this] { return !handed.empty(); });
    }
};

const Handed kDropped{Answer::error(answer_dropped().text), Origin::Dropped};

TEST(AnswerOnce, HandsOnTheFirstAnswerOnlyAndRefusesTheRest) {
    const Answer answers[] = {Answer::json("[1,2]"), Answer::bytes(std::string("\x00\xff", 2)),
                              Answer::error("the file is not a FIT file")};
    for (const Answer& first : answers) {
        SCOPED_TRACE(first.body);
        Sunk sunk;
        {
            AnswerOnce once(sunk.sink());
            EXPECT_TRUE(once.answer(first));
            EXPECT_FALSE(once.answer(Answer::json("null")));
            EXPECT_FALSE(once.answer(first));
            EXPECT_EQ(sunk.all(), (std::vector<Handed>{{first, Origin::Command}}));
        }
        // Going away after its answer adds nothing.
        EXPECT_EQ(sunk.all(), (std::vector<Handed>{{first, Origin::Command}}));
    }
}

TEST(AnswerOnce, OneOfManyThreadsAnsweringAtOnceWins) {
    Sunk sunk;
    std::vector<bool> accepted(8);
    {
        auto once = std::make_shared<AnswerOnce>(sunk.sink());
        std::promise<void> go;
        std::shared_future<void> start = go.get_future().share();
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < accepted.size(); ++i) {
            threads.emplace_back([&, i] {
                start.wait();
                accepted[i] = once->answer(Answer::json(std::to_string(i)));
            });
        }
        go.set_value();
        for (auto& thread : threads) thread.join();
    }
    ASSERT_EQ(std::count(accepted.begin(), accepted.end(), true), 1);
    const auto winner = std::find(accepted.begin(), accepted.end(), true) - accepted.begin();
    EXPECT_EQ(sunk.all(), (std::vector<Handed>{{Answer::json(std::to_string(winner)), Origin::Command}}));
}

TEST(AnswerOnce, ARequestLetGoUnansweredAnswersTheDroppedErrorOnce) {
    Sunk sunk;
    { AnswerOnce once(sunk.sink()); }
    EXPECT_EQ(sunk.all(), std::vector<Handed>{kDropped});
    EXPECT_EQ(kDropped.answer.body, "the command ended without an answer");
}

// As the bridge uses it: the request is owned by the respond function handed to the job, and a lane that
// shuts down with the job still queued drops it, and the request with it.
TEST(AnswerOnce, AJobDroppedByALaneShuttingDownAnswersTheDroppedError) {
    Sunk sunk;
    auto lane = std::make_unique<WorkerPool>(1);
    std::promise<void> release;
    lane->submit([gate = release.get_future().share()] { gate.wait(); });
    {
        auto once = std::make_shared<AnswerOnce>(sunk.sink());
        const Respond respond = [once](Answer answer) { once->answer(std::move(answer)); };
        lane->submit([respond] { respond(Answer::json("\"ran\"")); });
    }
    // The shutdown clears the queue first, then waits for the running job, which the test then lets end.
    std::thread shutdown([&] { lane.reset(); });
    const bool answered = sunk.wait_for_one();
    release.set_value();
    shutdown.join();
    ASSERT_TRUE(answered);
    EXPECT_EQ(sunk.all(), std::vector<Handed>{kDropped});
}

}  // namespace
}  // namespace paceloom::lib
