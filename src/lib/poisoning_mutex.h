// A mutex that remembers failure: when the scope holding its guard is left by an exception, the mutex is
// marked poisoned for the rest of the process, and every later lock() answers the lock error instead of
// handing out data that a failed task may have left half-changed.
//
//   PoisoningMutex<sqlite::Connection> db{std::move(conn)};
//   auto conn = db.lock();
//   if (!conn.ok()) return conn.failure();   // "poisoned lock: another task failed inside"
//   use(*conn.value());
#pragma once

#include <atomic>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>

#include "common/result.h"
#include "lib/errors.h"

namespace paceloom::lib {

// The data of a mutex that guards no data.
struct NoData {};

template <class T = NoData>
class PoisoningMutex {
public:
    class Guard {
    public:
        Guard(Guard&& other) noexcept
            : lock_(std::move(other.lock_)),
              owner_(std::exchange(other.owner_, nullptr)),
              exceptions_at_entry_(other.exceptions_at_entry_) {}
        Guard& operator=(Guard&&) = delete;

        // Unwinding past the guard means the holder failed part-way: the data can no longer be trusted.
        ~Guard() {
            if (owner_ != nullptr && std::uncaught_exceptions() > exceptions_at_entry_) {
                owner_->poisoned_.store(true);
            }
        }

        T& operator*() const noexcept { return owner_->data_; }
        T* operator->() const noexcept { return &owner_->data_; }

    private:
        friend class PoisoningMutex;
        Guard(PoisoningMutex& owner, std::unique_lock<std::mutex> lock)
            : lock_(std::move(lock)), owner_(&owner), exceptions_at_entry_(std::uncaught_exceptions()) {}

        std::unique_lock<std::mutex> lock_;
        PoisoningMutex* owner_;
        int exceptions_at_entry_;
    };

    PoisoningMutex() = default;
    explicit PoisoningMutex(T data) : data_(std::move(data)) {}
    PoisoningMutex(const PoisoningMutex&) = delete;
    PoisoningMutex& operator=(const PoisoningMutex&) = delete;

    // Waits for the mutex; a poisoned one is released again at once and answers the lock error.
    Result<Guard> lock() {
        std::unique_lock<std::mutex> held(mutex_);
        if (poisoned_.load()) return poisoned_lock();
        return Guard(*this, std::move(held));
    }

    // Does not wait: nothing when the mutex is held elsewhere or poisoned.
    std::optional<Guard> try_lock() {
        std::unique_lock<std::mutex> held(mutex_, std::try_to_lock);
        if (!held.owns_lock() || poisoned_.load()) return std::nullopt;
        return Guard(*this, std::move(held));
    }

    bool poisoned() const noexcept { return poisoned_.load(); }

private:
    std::mutex mutex_;
    std::atomic<bool> poisoned_{false};
    T data_{};
};

}  // namespace paceloom::lib
