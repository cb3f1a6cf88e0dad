// garmin::Client: the one client of Garmin Connect's personal API. It exchanges the user's key for an
// access token, fetches JSON with that token, pages the activity list, fetches daily health in date
// windows and downloads one activity's file. A client lives for one command run and is never shared.
//
//   auto client = Client::connect(kGarminOrigin, key);
//   if (!client.ok()) return client.failure();
//   auto list = client.value().activities(first_day, today);
//
// Secrets: the key and the token never appear in an error text; only "Could not reach Garmin: {}" texts
// carry outside descriptions, and those are scrubbed. A key or token holding a control character is
// refused before it could reach a header.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "common/result.h"
#include "garmin/health.h"
#include "garmin/http_client.h"
#include "json/record.h"

namespace paceloom::garmin {

using QueryPairs = std::vector<std::pair<std::string, std::string>>;

// The most bytes of JSON answers one client reads in all (a whole sync: the activity pages and the health
// windows together). A full history of 10,000 activities with two years of health is a few tens of MB;
// a broken or hostile server that sends page after page just under the limit of one answer is stopped
// here instead of filling memory.
inline constexpr std::size_t kMaxSyncBytes = std::size_t{128} << 20;

// Why a file download gave no bytes: 404 (no file offered), 429 (slow down), or anything else with a text.
struct ActivityFileError {
    enum class Kind { NotFound, RateLimited, Failed };
    Kind kind;
    std::string text;
};
using ActivityFile = std::variant<std::string, ActivityFileError>;

// A date window, both days included.
struct DateWindow {
    std::string first;
    std::string last;
    bool operator==(const DateWindow&) const = default;
};

// Windows of `length` days (at least 1) from `first` to `last`; the last window ends on `last`.
std::vector<DateWindow> chunks(std::string_view first, std::string_view last, int length);

class Client {
public:
    // `origin` is scheme and host without a closing slash: https, or http on a loopback host (tests).
    static Result<Client> connect(std::string_view origin, std::string_view key);

    Result<json::Json> get_json(std::string_view path, const QueryPairs& query);
    // Every activity since `first_day` (or all of them when absent), at most 100 pages of 100.
    Result<std::vector<json::Json>> activities(const std::optional<std::string>& first_day,
                                               std::string_view last_day);
    Result<std::vector<DailyHealth>> health(std::string_view first_day, std::string_view last_day);
    // `activity_id` is Garmin's decimal id without the "garmin:" prefix.
    ActivityFile activity_file(std::string_view activity_id);

private:
    Client(std::string origin, HttpClient http, std::string token)
        : origin_(std::move(origin)), http_(std::move(http)), token_(std::move(token)) {}
    HttpRequest authorized_get(std::string_view path, const QueryPairs& query, std::string_view accept) const;

    std::string origin_;
    HttpClient http_;
    std::string token_;
    // What is left of kMaxSyncBytes for the JSON answers of this client's run.
    std::size_t json_budget_ = kMaxSyncBytes;
};

}  // namespace paceloom::garmin
