#include "files_import/open_exports.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "common/regular_file.h"

namespace paceloom::files_import {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::int64_t kNanosPerSecond = 1'000'000'000;

std::int64_t nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * kNanosPerSecond + time.tv_nsec;
}

// The file is looked at before it is opened, so what is opened is never older than what is remembered
// of it: a change in between only costs one more opening on the next call.
std::optional<OpenExports::FileIdentity> identity_of(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return OpenExports::FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                                     static_cast<std::uint64_t>(info.st_size), nanoseconds(info.st_mtim),
                                     nanoseconds(info.st_ctim)};
}

}  // namespace

OpenExports::Lease::Lease(Lease&& other) noexcept
    : owner_(std::exchange(other.owner_, nullptr)),
      path_(std::move(other.path_)),
      identity_(other.identity_),
      archive_(std::move(other.archive_)) {}

OpenExports::Lease::~Lease() {
    if (owner_ != nullptr) owner_->give_back(path_, identity_, std::move(archive_));
}

OpenExports::OpenExports(std::chrono::milliseconds idle_close) : idle_close_(idle_close) {}

OpenExports::~OpenExports() = default;

Result<OpenExports::Lease> OpenExports::acquire(const fs::path& path, std::string_view not_a_zip_prefix) {
    std::string key = path.string();
    const auto identity = identity_of(path);
    if (identity) {
        std::lock_guard<std::mutex> hold(mutex_);
        auto found = kept_.find(key);
        if (found != kept_.end() && found->second.identity != *identity) {
            kept_.erase(found);  // another file now: its archives are closed
        } else if (found != kept_.end() && !found->second.idle.empty()) {
            ZipArchive archive = std::move(found->second.idle.back());
            found->second.idle.pop_back();
            return Lease(this, std::move(key), *identity, std::move(archive));
        }
    }

    auto file = RegularFile::open(path);
    if (!file.ok()) return file.failure();
    auto archive = ZipArchive::open(std::move(file).value());
    if (!archive.ok()) return Error{std::string(not_a_zip_prefix) + archive.error()};
    // Checked once per opening, for the index and for every read by name alike.
    if (auto unique = archive.value().check_unique_names(); !unique.ok()) return unique.failure();
    if (!identity) return Lease(nullptr, std::move(key), {}, std::move(archive).value());  // not kept
    {
        std::lock_guard<std::mutex> hold(mutex_);
        auto [kept, added] = kept_.try_emplace(key, Kept{*identity, {}, Clock::now()});
        if (!added && kept->second.identity != *identity) kept->second = Kept{*identity, {}, Clock::now()};
    }
    return Lease(this, std::move(key), *identity, std::move(archive).value());
}

std::size_t OpenExports::idle_count() {
    std::lock_guard<std::mutex> hold(mutex_);
    std::size_t count = 0;
    for (const auto& [path, kept] : kept_) count += kept.idle.size();
    return count;
}

void OpenExports::give_back(const std::string& path, const FileIdentity& identity, ZipArchive archive) {
    std::lock_guard<std::mutex> hold(mutex_);
    auto found = kept_.find(path);
    // An archive of a file that has changed since, or that was closed for being idle, is closed now.
    if (found == kept_.end() || found->second.identity != identity) return;
    found->second.idle.push_back(std::move(archive));
    found->second.last_used = Clock::now();
    if (!closer_.joinable()) closer_ = std::jthread([this](std::stop_token stop) { close_idle(stop); });
    wake_.notify_one();
}

void OpenExports::close_idle(std::stop_token stop) {
    std::unique_lock<std::mutex> hold(mutex_);
    while (!stop.stop_requested()) {
        auto deadline = Clock::time_point::max();
        for (const auto& [path, kept] : kept_) {
            if (!kept.idle.empty()) deadline = std::min(deadline, kept.last_used + idle_close_);
        }
        if (deadline == Clock::time_point::max()) {
            wake_.wait(hold, stop, [this] {
                for (const auto& [path, kept] : kept_) {
                    if (!kept.idle.empty()) return true;
                }
                return false;
            });
            continue;
        }
        wake_.wait_until(hold, stop, deadline, [] { return false; });
        const auto now = Clock::now();
        std::erase_if(kept_, [&](const auto& item) {
            return !item.second.idle.empty() && now - item.second.last_used >= idle_close_;
        });
    }
}

OpenExports& open_exports() {
    // Long enough to bridge the page's work between two reads of one import, short enough that a file the
    // user deletes after importing it is soon let go.
    static OpenExports exports(std::chrono::seconds(10));
    return exports;
}

}  // namespace paceloom::files_import
