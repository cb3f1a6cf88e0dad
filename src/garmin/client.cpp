#include "garmin/client.h"

#include <algorithm>

#include <fmt/format.h>

#include "common/calendar.h"
#include "garmin/json_fields.h"
#include "common/text.h"
#include "garmin/text.h"

namespace paceloom::garmin {

namespace {

constexpr std::string_view kTokenPath = "/personalapitoken-service/personal-api/personal-api-key/token";
constexpr std::string_view kActivitiesPath = "/activitylist-service/activities/search/activities";
constexpr std::string_view kSummariesPath = "/usersummary-service/v2/dailysummaries";
constexpr std::string_view kSleepPath = "/sleep-service/sleep/dailySleepSummariesByDate";
constexpr int kPageSize = 100;
constexpr int kMaxPages = 100;

constexpr std::string_view kRefusedKey =
    "Garmin refused the key: it is incorrect, expired or revoked. Create a new one in Garmin Connect → "
    "Settings → Personal API token.";
constexpr std::string_view kTooMuchData = "Garmin sent more than 128 MB for one sync: the sync stopped.";
constexpr std::string_view kUnreadableToken = "Garmin sent an empty or unreadable token";

bool success(long status) { return status >= 200 && status <= 299; }

// Plain http is for a test server on this machine only; everything else must be https. Only a port may
// follow the host: "http://127.0.0.1:1@example.com" names another host.
bool loopback_http(std::string_view origin) {
    for (std::string_view host : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
        if (!origin.starts_with(host)) continue;
        const auto rest = origin.substr(host.size());
        if (rest.empty()) return true;
        const auto port = rest.substr(1);
        return rest.front() == ':' && !port.empty() &&
               std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
    }
    return false;
}

Error unreachable(std::string_view description, std::string_view secret) {
    return Error{fmt::format("Could not reach Garmin: {}", scrub(description, secret))};
}

// The JSON reader's description without the text it last read: an answer's content is never repeated.
std::string parse_failure(std::string description) {
    const auto cut = description.find("; last read:");
    if (cut != std::string::npos) description.erase(cut);
    return description;
}

std::optional<std::string> token_from_json(std::string_view body) {
    auto value = json::parse(body);
    if (!value.ok() || !value.value().is_object()) return std::nullopt;
    for (const char* key : {"access_token", "accessToken", "token"}) {
        auto found = value.value().find(key);
        if (found != value.value().end() && found->is_string()) return found->get<std::string>();
    }
    return std::nullopt;
}

// The token of a 2xx answer: a JSON object's first string member of the known names, or the text itself
// without the quotes around it. Nothing usable (or a token that could break a header) gives nothing, nor
// does a text with a space or an angle bracket inside, which no bearer token holds: a page of HTML
// answered with 200 would otherwise go out as the token, and the key would be saved though Garmin never
// checked it.
std::optional<std::string> token_from_body(std::string_view body) {
    const std::string_view trimmed = text::trim_white_space(body);
    std::optional<std::string> token;
    if (trimmed.starts_with('{')) {
        token = token_from_json(trimmed);
    } else {
        const auto first = trimmed.find_first_not_of('"');
        const auto last = trimmed.find_last_not_of('"');
        if (first != std::string_view::npos) token = std::string(trimmed.substr(first, last - first + 1));
    }
    if (!token || token->empty() || text::has_control_characters(*token)) return std::nullopt;
    if (token->find_first_of(" <>") != std::string::npos) return std::nullopt;
    return token;
}

std::vector<json::Json> array_items(const json::Json* value) {
    if (value == nullptr || !value->is_array()) return {};
    return std::vector<json::Json>(value->begin(), value->end());
}

}  // namespace

std::vector<DateWindow> chunks(std::string_view first, std::string_view last, int length) {
    std::vector<DateWindow> windows;
    length = std::max(length, 1);  // a shorter window could never move on
    std::string current(first);
    while (current <= last) {
        auto end = shift_days(current, length - 1);
        if (!end || *end > last) end = std::string(last);
        windows.push_back({current, *end});
        auto next = shift_days(*end, 1);
        if (!next) break;
        current = std::move(*next);
    }
    return windows;
}

namespace {

// One kind of daily health: its window length, the request of one window, and where an answer keeps its
// items (an answer without them adds nothing).
struct HealthKind {
    int window_days;
    std::string (*path)(const DateWindow&);
    bool dated_query;
    const json::Json* (*items)(const json::Json&);
};

// Every window of the kind in order; the first failing request ends the whole download.
Result<std::vector<json::Json>> fetch_kind(Client& client, const HealthKind& kind, std::string_view first,
                                           std::string_view last) {
    std::vector<json::Json> items;
    for (const auto& window : chunks(first, last, kind.window_days)) {
        QueryPairs query;
        if (kind.dated_query) query = {{"startDate", window.first}, {"endDate", window.last}};
        auto answer = client.get_json(kind.path(window), query);
        if (!answer.ok()) return answer.failure();
        for (auto& item : array_items(kind.items(answer.value()))) items.push_back(std::move(item));
    }
    return items;
}

}  // namespace

Result<Client> Client::connect(std::string_view origin, std::string_view key) {
    const bool plain_http = loopback_http(origin);
    if (!plain_http && !origin.starts_with("https://")) return Error{"The Garmin address must use HTTPS"};
    if (text::has_control_characters(key)) return Error{"The Garmin key holds characters that cannot be sent"};
    auto http = HttpClient::make(plain_http);
    if (!http.ok()) return http.failure();

    // The empty Content-Type line stops libcurl from labelling the empty body as a form.
    HttpRequest request{HttpRequest::Method::Post,
                        fmt::format("{}{}", origin, kTokenPath),
                        {fmt::format("Authorization: ApiKey {}", key), "Accept: */*", "Content-Type:"}};
    auto response = http.value().send(request);
    if (!response.ok()) return unreachable(response.error(), key);
    const auto& answer = response.value();
    if (answer.status == 401 || answer.status == 403) return Error{std::string(kRefusedKey)};
    if (!success(answer.status)) {
        return Error{fmt::format("Garmin token service answered HTTP {}", status_with_reason(answer.status))};
    }
    // A body that cannot be read as text counts as empty, so only a usable token ever becomes a header.
    const bool readable = !answer.body_error && text::valid_utf8(answer.body);
    auto token = token_from_body(readable ? std::string_view(answer.body) : std::string_view());
    if (!token) return Error{std::string(kUnreadableToken)};
    return Client(std::string(origin), std::move(http).value(), std::move(*token));
}

HttpRequest Client::authorized_get(std::string_view path, const QueryPairs& query,
                                   std::string_view accept) const {
    std::string url = fmt::format("{}{}", origin_, path);
    if (!query.empty()) {
        url.push_back('?');
        url += encode_query(query);
    }
    return {HttpRequest::Method::Get,
            std::move(url),
            {fmt::format("Authorization: Bearer {}", token_), fmt::format("Accept: {}", accept)}};
}

Result<json::Json> Client::get_json(std::string_view path, const QueryPairs& query) {
    // Each answer is read only as far as the sync's budget reaches, so many answers below the limit of one
    // cannot add up to more memory than the budget either.
    auto response = http_.send(authorized_get(path, query, "application/json"), json_budget_);
    if (!response.ok()) return unreachable(response.error(), token_);
    const auto& answer = response.value();
    if (answer.too_large && json_budget_ < kMaxBodyBytes) {
        json_budget_ = 0;  // the run is over: its later requests fail alike
        return Error{std::string(kTooMuchData)};
    }
    json_budget_ -= std::min(json_budget_, answer.body.size());
    if (!success(answer.status)) {
        return Error{fmt::format("Garmin answered HTTP {} for {}", status_with_reason(answer.status), path)};
    }
    if (answer.body_error)
        return Error{fmt::format("Unreadable answer from Garmin for {}: {}", path, *answer.body_error)};
    auto value = json::parse(answer.body);
    if (!value.ok()) {
        return Error{
            fmt::format("Unreadable answer from Garmin for {}: {}", path, parse_failure(value.error()))};
    }
    return std::move(value).value();
}

Result<std::vector<json::Json>> Client::activities(const std::optional<std::string>& first_day,
                                                   std::string_view last_day) {
    std::vector<json::Json> all;
    for (int page = 0; page < kMaxPages; ++page) {
        QueryPairs query = {{"start", std::to_string(page * kPageSize)},
                            {"limit", std::to_string(kPageSize)}};
        if (first_day) {
            query.emplace_back("startDate", *first_day);
            query.emplace_back("endDate", std::string(last_day));
        }
        auto answer = get_json(kActivitiesPath, query);
        if (!answer.ok()) return answer.failure();
        if (!answer.value().is_array()) return Error{"Unexpected activity list from Garmin"};
        const std::size_t count = answer.value().size();
        for (auto& item : answer.value()) all.push_back(std::move(item));
        if (count < static_cast<std::size_t>(kPageSize)) break;
    }
    return all;
}

Result<std::vector<DailyHealth>> Client::health(std::string_view first_day, std::string_view last_day) {
    const HealthKind kinds[] = {
        {360,
         [](const DateWindow& w) { return fmt::format("/hrv-service/hrv/daily/{}/{}", w.first, w.last); },
         false, [](const json::Json& a) { return value_at(a, {"hrvSummaries"}); }},
        {90, [](const DateWindow&) { return std::string(kSummariesPath); }, true,
         [](const json::Json& a) { return value_at(a, {"data"}); }},
        {30, [](const DateWindow&) { return std::string(kSleepPath); }, true,
         [](const json::Json& a) { return &a; }},
    };
    std::vector<json::Json> lists[3];
    for (std::size_t k = 0; k < 3; ++k) {
        auto items = fetch_kind(*this, kinds[k], first_day, last_day);
        if (!items.ok()) return items.failure();
        lists[k] = std::move(items).value();
    }
    return merge_health(lists[0], lists[1], lists[2]);
}

ActivityFile Client::activity_file(std::string_view activity_id) {
    using Kind = ActivityFileError::Kind;
    // Only Garmin's decimal ids may become part of a request path.
    const bool digits = !activity_id.empty() && std::all_of(activity_id.begin(), activity_id.end(),
                                                            [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) return ActivityFileError{Kind::Failed, "Not a Garmin activity id"};
    const std::string path = fmt::format("/download-service/files/activity/{}", activity_id);
    auto response = http_.send(authorized_get(path, {}, "*/*"));
    if (!response.ok()) return ActivityFileError{Kind::Failed, unreachable(response.error(), token_).text};
    auto& answer = response.value();
    if (answer.status == 200) {
        if (answer.body_error) return ActivityFileError{Kind::Failed, *answer.body_error};
        return std::move(answer.body);
    }
    if (answer.status == 404) return ActivityFileError{Kind::NotFound, {}};
    if (answer.status == 429) return ActivityFileError{Kind::RateLimited, {}};
    return ActivityFileError{Kind::Failed,
                             fmt::format("Garmin answered HTTP {} for {}", answer.status, path)};
}

}  // namespace paceloom::garmin
