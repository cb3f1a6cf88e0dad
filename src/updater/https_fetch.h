// The updater's HTTPS transfers over libcurl: a small text answer (the release manifest) and a package
// download streamed into a file with progress events. Only https:// is spoken, redirects only to https://,
// and TLS certificates and host names are verified; `ca_file` adds a trust anchor for loopback tests.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "common/result.h"

namespace paceloom::updater {

struct TextAnswer {
    long status = 0;
    std::string body;
};

// A release manifest is a few KB; a host sending more than this is not answering with one, and what it
// sends is neither kept in memory nor drawn.
inline constexpr std::size_t kMaxTextBytes = std::size_t{64} << 10;

// Any status is an answer; an error means no answer (no connection, TLS failure, timeout, a body above
// kMaxTextBytes). Error texts are short lower-case phrases, for the caller to place after a host's name.
Result<TextAnswer> fetch_text(const std::string& url, std::chrono::milliseconds timeout, const std::string& ca_file);

// The download's progress, in order: Started once (with the announced size when there is one), Progress
// per received chunk, Finished once the whole body is written. The Progress lengths add up to the size.
struct DownloadEvent {
    enum class Kind { Started, Progress, Finished };
    Kind kind = Kind::Started;
    std::optional<std::uint64_t> content_length;  // Started only
    std::uint64_t chunk_length = 0;               // Progress only
};
using DownloadListener = std::function<void(const DownloadEvent&)>;

// Writes the body of a 200 answer to `fd` (an open, empty file). A listener that throws cancels the
// download with its message.
Status download_to_file(const std::string& url, int fd, const std::string& ca_file, const DownloadListener& listener);

}  // namespace paceloom::updater
