// Zip exports kept open between calls. An import reads the export's index, then every activity file once
// for the page and once more to store it, each in a call of its own; reading the archive's central
// directory anew for each of them grows with the archive, so a whole import would cost the square of its
// size. An archive stays open while it is used and a little longer: it is closed once nobody has used it
// for `idle_close`, and reopened as soon as the file at its path is another file or has changed (device,
// inode, size or a modification or change time differ).
//
//   auto lease = open_exports().acquire(path);
//   if (!lease.ok()) return lease.failure();
//   auto bytes = lease.value()->read_entry(index, limit);
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/result.h"
#include "files_import/zip_archive.h"

namespace paceloom::files_import {

class OpenExports {
public:
    // What tells one version of a file from another without reading it.
    struct FileIdentity {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::uint64_t size = 0;
        std::int64_t modified_ns = 0;
        std::int64_t changed_ns = 0;
        bool operator==(const FileIdentity&) const = default;
    };

    // One archive lent to one caller at a time (libzip's handles are not shared between threads); it goes
    // back to the cache when the lease ends.
    class Lease {
    public:
        Lease(Lease&& other) noexcept;
        Lease& operator=(Lease&&) = delete;
        ~Lease();
        const ZipArchive* operator->() const { return &archive_; }
        const ZipArchive& operator*() const { return archive_; }

    private:
        friend class OpenExports;
        Lease(OpenExports* owner, std::string path, FileIdentity identity, ZipArchive archive)
            : owner_(owner), path_(std::move(path)), identity_(identity), archive_(std::move(archive)) {}
        OpenExports* owner_;
        std::string path_;
        FileIdentity identity_;
        ZipArchive archive_;
    };

    explicit OpenExports(std::chrono::milliseconds idle_close);
    ~OpenExports();
    OpenExports(const OpenExports&) = delete;
    OpenExports& operator=(const OpenExports&) = delete;

    // An open archive of the zip at `path` as the file is now. Opening fails with the text of opening the
    // file, with the zip reader's text after `not_a_zip_prefix`, or for two entries named alike
    // (ZipArchive::check_unique_names).
    Result<Lease> acquire(const std::filesystem::path& path, std::string_view not_a_zip_prefix = "");

    // Archives open and not lent out, for the tests.
    std::size_t idle_count();

private:
    struct Kept {
        FileIdentity identity;
        std::vector<ZipArchive> idle;
        std::chrono::steady_clock::time_point last_used;
    };

    void give_back(const std::string& path, const FileIdentity& identity, ZipArchive archive);
    void close_idle(std::stop_token stop);

    const std::chrono::milliseconds idle_close_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::map<std::string, Kept> kept_;
    // Started with the first archive kept, and stopped (then joined) before the archives are destroyed.
    std::jthread closer_;
};

// The process's one cache, shared by every command that reads a zip export.
OpenExports& open_exports();

}  // namespace paceloom::files_import
