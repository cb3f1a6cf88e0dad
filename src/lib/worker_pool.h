// A fixed set of threads for the blocking work of asynchronous commands, so a sync or an import never
// holds up the window. Jobs run in submission order as threads free up; a job must not throw (the
// command layer catches everything inside its jobs).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace paceloom::lib {

class WorkerPool {
public:
    explicit WorkerPool(std::size_t threads);
    // Waits for the jobs already started and drops the ones still queued.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void submit(std::function<void()> job);

private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace paceloom::lib
