// A fake Garmin personal API on the shared fake server: the token route answers `token`, and helpers
// script the activity list and health routes the way Garmin answers them.
#pragma once

#include <string>
#include <vector>

#include "json/record.h"
#include "support/fake_server.h"

namespace paceloom::testing {

inline constexpr const char* kTokenPath = "/personalapitoken-service/personal-api/personal-api-key/token";
inline constexpr const char* kActivitiesPath = "/activitylist-service/activities/search/activities";
inline constexpr const char* kSummariesPath = "/usersummary-service/v2/dailysummaries";
inline constexpr const char* kSleepPath = "/sleep-service/sleep/dailySleepSummariesByDate";
inline constexpr const char* kHrvPrefix = "/hrv-service/hrv/daily/";

class FakeGarmin : public FakeServer {
public:
    explicit FakeGarmin(const std::string& token = "tok-SECRET-123") {
        route("POST", kTokenPath, FakeAnswer{200, json::Json{{"access_token", token}}.dump()});
    }

    // One page of the activity list answers everything: the list is short, so one request ends it.
    void activities(const json::Json& list) { route("GET", kActivitiesPath, FakeAnswer{200, list.dump()}); }

    // Health answers for every window: the same entries each time.
    void health(const json::Json& hrv, const json::Json& summaries, const json::Json& sleep) {
        route("GET", std::string(kHrvPrefix) + "*",
              FakeAnswer{200, json::Json{{"hrvSummaries", hrv}}.dump()});
        route("GET", kSummariesPath, FakeAnswer{200, json::Json{{"data", summaries}}.dump()});
        route("GET", kSleepPath, FakeAnswer{200, sleep.dump()});
    }

    // "METHOD path?query" of every request after the first `skip`, for asserting the traffic.
    std::vector<std::string> traffic(std::size_t skip = 0) const {
        std::vector<std::string> lines;
        auto all = requests();
        for (std::size_t i = skip; i < all.size(); ++i) {
            const auto& r = all[i];
            lines.push_back(r.method + " " + r.path + (r.query.empty() ? "" : "?" + r.query));
        }
        return lines;
    }
};

}  // namespace paceloom::testing
