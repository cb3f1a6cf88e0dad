/*
 * Finds recent Garmin runs and rides whose recording is not stored locally and downloads a batch
 * of them. The directory itself records progress: a ".fit" file or an ".unavailable" marker
 * settles an activity, and the database is only read. run_fetch collects the unsettled ids through
 * with_db, then connects and hands them one at a time to fetch_one, which stores the bytes, writes
 * a marker or notes a failure in the summary they share. files_status counts over the same
 * candidates without downloading.
 */
#include "garmin/file_fetch.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>
#include <variant>

#include "common/calendar.h"
#include "files_import/activity_files.h"
#include "common/regular_file.h"
#include "garmin/client.h"
#include "garmin/fit_extract.h"
#include "garmin/key.h"
#include "json/writer.h"

namespace paceloom::garmin {

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kWindowDays = 731;
constexpr std::string_view kGarminPrefix = "garmin:";

// The first placeholder takes the first day and the other six take kFileSports, so a change to
// that list must also change the question marks here and the bind loop in file_candidates. Newest
// first matters because run_fetch takes its batch from the front.
constexpr std::string_view kCandidatesSql =
    "SELECT id FROM activity WHERE source = 'garmin' AND start_local >= ? AND sport_type IN (?,?,?,?,?,?)\n"
    "           AND (moving_time_s IS NULL OR moving_time_s <= 57600) ORDER BY start_local DESC";
constexpr std::string_view kFileSports[] = {"Run",  "TrailRun",         "VirtualRun",
                                            "Ride", "MountainBikeRide", "VirtualRide"};

// Whether asking for the entry's status succeeds, whatever kind of entry it is.
bool status_known(const fs::path& path) {
    // With an error code the lookup does not throw; an entry that cannot be examined counts as
    // absent, which leaves its activity unsettled.
    std::error_code ignored;
    return fs::exists(path, ignored);
}

// "garmin:123" with ".fit" gives "123.fit" in the activity files directory. As the number is
// digits only, an id cannot bring a slash or dots into the path.
std::optional<fs::path> named_file(const fs::path& data_dir, std::string_view id,
                                   std::string_view extension) {
    auto number = garmin_number(id);
    if (!number) return std::nullopt;
    return files_import::activity_files_dir(data_dir) / (*number + std::string(extension));
}

Status create_files_dir(const fs::path& data_dir) {
    std::error_code error;
    // The return value is no sign of failure: it is also false when the directory already exists.
    // Only the error code tells.
    fs::create_directories(files_import::activity_files_dir(data_dir), error);
    if (error) return Error{os_error_text(error)};
    return {};
}

// Existence is all that file_candidates looks at, so the marker needs no content, and writing it
// again does no harm.
Status write_empty_file(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return Error{os_error_text(errno)};
    if (::close(fd) != 0) return Error{os_error_text(errno)};
    return {};
}

// For 2025-03-01 this is 2023-03-01, as the span includes 29 February 2024.
Result<std::string> first_day_for(std::string_view today) { return calendar::minus_days(today, kWindowDays); }

enum class Step { Handled, RateLimited };

// Leaves summary.remaining alone: a failed activity is still missing and is a candidate for the
// next run.
void note_failure(FetchFilesSummary& summary, std::string_view id, std::string_view message) {
    summary.failed.push_back(std::string(id) + ": " + std::string(message));
}

// The downloaded bytes as the activity's FIT file.
void keep_download(const fs::path& data_dir, std::string_view id, std::string bytes,
                   FetchFilesSummary& summary) {
    auto fit = extract_fit(std::move(bytes));
    if (!fit.ok()) return note_failure(summary, id, fit.error());
    auto saved = save_fit(data_dir, id, fit.value());
    if (!saved.ok()) return note_failure(summary, id, saved.error());
    // Counted after the save has succeeded, so a download that cannot be unpacked or stored stays
    // in remaining.
    ++summary.downloaded;
    --summary.remaining;
}

// One missing activity. Only a marker that cannot be written fails the whole fetch.
Result<Step> fetch_one(Client& client, const fs::path& data_dir, std::string_view id,
                       FetchFilesSummary& summary) {
    const auto number = garmin_number(id);
    if (!number) {
        note_failure(summary, id, kNotGarminId);
        return Step::Handled;
    }
    auto file = client.activity_file(*number);
    if (auto* bytes = std::get_if<std::string>(&file)) {
        keep_download(data_dir, id, std::move(*bytes), summary);
        return Step::Handled;
    }
    const auto& error = std::get<ActivityFileError>(file);
    switch (error.kind) {
        case ActivityFileError::Kind::RateLimited:
            // Neither counted nor noted as failed; the activity stays in remaining and run_fetch
            // ends the batch.
            return Step::RateLimited;
        case ActivityFileError::Kind::NotFound: {
            auto marked = mark_unavailable(data_dir, id);
            if (!marked.ok()) return marked.failure();
            ++summary.unavailable;
            --summary.remaining;
            return Step::Handled;
        }
        case ActivityFileError::Kind::Failed:
            break;
    }
    note_failure(summary, id, error.text);
    return Step::Handled;
}

Result<std::vector<std::string>> missing_ids(const FetchRequest& request, std::string_view first_day,
                                             const WithDb& with_db) {
    std::vector<std::string> missing;
    // The ids are copied out of the callback so that the slow downloads run after with_db has
    // returned, without the connection.
    auto read = with_db([&](sqlite::Connection& conn) -> Status {
        auto candidates = file_candidates(conn, request.data_dir, first_day);
        if (!candidates.ok()) return candidates.failure();
        for (auto& candidate : candidates.value()) {
            if (!candidate.settled) missing.push_back(std::move(candidate.id));
        }
        return {};
    });
    if (!read.ok()) return read.failure();
    return missing;
}

}  // namespace

std::optional<std::string> garmin_number(std::string_view id) {
    if (!id.starts_with(kGarminPrefix)) return std::nullopt;
    const auto number = id.substr(kGarminPrefix.size());
    // The empty check is needed because all_of holds for an empty range: "garmin:" alone would
    // otherwise pass. The number stays text, so its length is not bound by an integer type.
    const bool digits = !number.empty() && std::all_of(number.begin(), number.end(),
                                                       [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) return std::nullopt;
    return std::string(number);
}

std::optional<fs::path> file_path(const fs::path& data_dir, std::string_view id) {
    return named_file(data_dir, id, ".fit");
}

std::optional<fs::path> unavailable_path(const fs::path& data_dir, std::string_view id) {
    return named_file(data_dir, id, ".unavailable");
}

Status save_fit(const fs::path& data_dir, std::string_view id, std::string_view fit) {
    // Checked before the directory is created, so a refused id leaves nothing on disk.
    if (!garmin_number(id)) return Error{std::string(kNotGarminId)};
    auto dir = create_files_dir(data_dir);
    if (!dir.ok()) return dir;
    // The stored name must be the one file_path gives, or file_candidates would not see the
    // activity as settled.
    return files_import::store_activity_file(files_import::activity_files_dir(data_dir), id,
                                             files_import::Format::Fit, fit);
}

Status mark_unavailable(const fs::path& data_dir, std::string_view id) {
    const auto marker = unavailable_path(data_dir, id);
    if (!marker) return Error{std::string(kNotGarminId)};
    auto dir = create_files_dir(data_dir);
    if (!dir.ok()) return dir;
    return write_empty_file(*marker);
}

Result<std::vector<FileCandidate>> file_candidates(sqlite::Connection& conn, const fs::path& data_dir,
                                                   std::string_view first_day) {
    auto st = conn.prepare(kCandidatesSql);
    if (!st.ok()) return st.failure();
    st.value().bind(1, first_day);
    // Placeholders count from 1 and the day holds the first, so sports 0 to 5 go to 2 to 7.
    for (int i = 0; i < 6; ++i) st.value().bind(i + 2, kFileSports[i]);
    std::vector<FileCandidate> candidates;
    for (;;) {
        auto row = st.value().step();
        if (!row.ok()) return row.failure();
        if (!row.value()) return candidates;
        auto id = st.value().text(0);
        if (!id.ok()) return id.failure();
        const auto fit = file_path(data_dir, id.value());
        const auto marker = unavailable_path(data_dir, id.value());
        // The marker can be dereferenced once fit is set, since both depend on the same id check.
        // An id that is not Garmin's is never settled.
        const bool settled = fit && (status_known(*fit) || status_known(*marker));
        candidates.push_back({std::move(id).value(), settled});
    }
}

Result<FilesStatus> files_status(sqlite::Connection& conn, const fs::path& data_dir, std::string_view today) {
    auto first_day = first_day_for(today);
    if (!first_day.ok()) return first_day.failure();
    auto candidates = file_candidates(conn, data_dir, first_day.value());
    if (!candidates.ok()) return candidates.failure();
    FilesStatus status;
    status.total = candidates.value().size();
    for (const auto& candidate : candidates.value()) {
        // A marker settles an activity too, so have includes the unavailable ones: of 10
        // candidates, 6 with a file and 1 with only a marker give have 7, total 10, unavailable 1.
        if (candidate.settled) ++status.have;
        const auto marker = unavailable_path(data_dir, candidate.id);
        if (marker && status_known(*marker)) ++status.unavailable;
    }
    return status;
}

std::string files_status_json(const FilesStatus& status) {
    json::Json out;
    out["have"] = status.have;
    out["total"] = status.total;
    out["unavailable"] = status.unavailable;
    return json::dump(out);
}

std::string fetch_summary_json(const FetchFilesSummary& summary) {
    json::Json out;
    out["downloaded"] = summary.downloaded;
    out["remaining"] = summary.remaining;
    out["failed"] = summary.failed;
    out["unavailable"] = summary.unavailable;
    out["rateLimited"] = summary.rate_limited;
    return json::dump(out);
}

Result<FetchFilesSummary> run_fetch(const FetchRequest& request, const WithDb& with_db) {
    auto first_day = first_day_for(request.today);
    if (!first_day.ok()) return first_day.failure();
    auto missing = missing_ids(request, first_day.value(), with_db);
    if (!missing.ok()) return missing.failure();

    FetchFilesSummary summary;
    // Remaining falls by one for each stored file or new marker. With 30 missing and a batch of 25
    // that brings 20 files, 2 markers and 3 failures, it ends at 8.
    summary.remaining = missing.value().size();
    // Returns before connecting, so a run with nothing to fetch succeeds without needing the key.
    if (missing.value().empty()) return summary;
    auto client = connect_with_saved_key(request.data_dir, request.origin);
    if (!client.ok()) return client.failure();

    // A max of 0 downloads nothing but still connects, and remaining then reports all that is
    // missing.
    const auto batch = std::min<std::uint64_t>(request.max, missing.value().size());
    for (std::uint64_t i = 0; i < batch; ++i) {
        auto step = fetch_one(client.value(), request.data_dir, missing.value()[i], summary);
        // The summary is lost here, but files and markers already written stay, so the next run
        // does not repeat them.
        if (!step.ok()) return step.failure();
        if (step.value() == Step::RateLimited) {
            summary.rate_limited = true;
            break;
        }
        request.pause();
    }
    return summary;
}

}  // namespace paceloom::garmin
