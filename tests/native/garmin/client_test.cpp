// The Garmin client against a fake server on 127.0.0.1: token answers, requests as sent, paging, health
// windows, file downloads and the failure texts.
#include "garmin/client.h"

#include <gtest/gtest.h>

#include "fake_garmin.h"
#include "garmin/http_client.h"
#include "garmin/text.h"

namespace paceloom::garmin {
namespace {

using testing::FakeAnswer;
using testing::FakeGarmin;
using testing::FakeServer;
using testing::RecordedRequest;

// A recognisable text, so that a test can search an error message for it.
constexpr const char* kKey = "key-SECRET-abc";
// Expected for both 401 and 403, the two statuses taken as a refusal of the key.
constexpr const char* kRefused =
    "Garmin refused the key: it is incorrect, expired or revoked. Create a new one in Garmin Connect → "
    "Settings → Personal API token.";
constexpr const char* kUnreadable = "Garmin sent an empty or unreadable token";

// The Authorization header a connected client sends, or the connect error.
std::string bearer_after(FakeAnswer token_answer) {
    // A bare FakeServer, because the token route itself is what varies between callers.
    FakeServer server;
    server.route("POST", testing::kTokenPath, token_answer);
    // The token is observed from outside: whatever connect kept shows up in the header of the next
    // request. The probe is the last one recorded, hence back() below.
    server.route("GET", "/probe", FakeAnswer{200, "{}"});
    auto client = Client::connect(server.origin(), kKey);
    if (!client.ok()) return "error: " + client.error();
    auto probe = client.value().get_json("/probe", {});
    if (!probe.ok()) return "probe failed: " + probe.error();
    return server.requests().back().header("Authorization");
}

TEST(GarminClient, TokenAnswers) {
    struct Case {
        const char* name;
        FakeAnswer answer;
        std::string expected;
    };
    // A JSON object is searched by key, with access_token ahead of the other two. A value that is
    // no string is passed over, so {"access_token":5,"token":"xyz"} gives xyz, but an empty string
    // ends the search with an error. An answer that is a string or bare text is the token itself.
    const Case cases[] = {
        {"camel key", {200, R"({"accessToken":"abc"})"}, "Bearer abc"},
        {"snake key first", {200, R"({"token":"t3","accessToken":"t2","access_token":"t1"})"}, "Bearer t1"},
        {"number passed over", {200, R"({"access_token":5,"token":"xyz"})"}, "Bearer xyz"},
        {"empty string ends search",
         {200, R"({"access_token":"","token":"xyz"})"},
         std::string("error: ") + kUnreadable},
        {"object without token", {200, R"({"other":"x"})"}, std::string("error: ") + kUnreadable},
        {"broken json", {200, R"({"access_token":)"}, std::string("error: ") + kUnreadable},
        {"json string", {200, "\"quoted-tok\""}, "Bearer quoted-tok"},
        {"bare text with space", {200, "  bare-tok \r\n"}, "Bearer bare-tok"},
        {"unicode space", {200, "\xC2\xA0\xE3\x80\x80uni-tok\xE2\x80\xA8"}, "Bearer uni-tok"},
        {"many quotes kept inside", {200, "\"\"a\"b\"\""}, "Bearer a\"b"},
        {"only space", {200, " \n\t "}, std::string("error: ") + kUnreadable},
        {"only quotes", {200, "\"\""}, std::string("error: ") + kUnreadable},
        {"empty body", {200, ""}, std::string("error: ") + kUnreadable},
        {"control char in token", {200, R"({"token":"ab\u0001c"})"}, std::string("error: ") + kUnreadable},
        {"newline inside bare token", {200, "ab\ncd"}, std::string("error: ") + kUnreadable},
        {"a page of HTML on one line",
         {200, "<html lang=\"en\"><body>Sign in</body></html>"},
         std::string("error: ") + kUnreadable},
        {"a page of HTML without a space",
         {200, "<html><body>maintenance</body></html>"},
         std::string("error: ") + kUnreadable},
        {"markup after white space", {200, "\n  <error/>"}, std::string("error: ") + kUnreadable},
        {"markup after a byte-order mark", {200, "\xEF\xBB\xBF<html></html>"}, std::string("error: ") + kUnreadable},
        {"quoted markup", {200, "\"<html></html>\""}, std::string("error: ") + kUnreadable},
        {"markup inside", {200, "OK<br>"}, std::string("error: ") + kUnreadable},
        {"space inside a json token", {200, R"({"token":"ab cd"})"}, std::string("error: ") + kUnreadable},
        {"cut body", {200, R"({"token":"abcdef"})", {}, true}, std::string("error: ") + kUnreadable},
        {"body not UTF-8 counts as empty", {200, "tok\xFF\xFE"}, std::string("error: ") + kUnreadable},
        {"other 2xx", {201, "tok201"}, "Bearer tok201"},
        {"slow answer is awaited", {200, "slow-tok", std::chrono::milliseconds(300)}, "Bearer slow-tok"},
        {"403 with token", {403, R"({"access_token":"abc"})"}, std::string("error: ") + kRefused},
        {"401", {401, ""}, std::string("error: ") + kRefused},
        {"500", {500, "oops"}, "error: Garmin token service answered HTTP 500 Internal Server Error"},
        {"unknown status", {599, ""}, "error: Garmin token service answered HTTP 599 <unknown status code>"},
        {"redirect not followed", {302, ""}, "error: Garmin token service answered HTTP 302 Found"},
    };
    // Bare text loses white space at both ends, Unicode kinds included, and then its outer quotes,
    // while a quote inside stays. What is left must be non-empty and free of spaces, control
    // characters and markup, which keeps a sign-in page sent with status 200 from being taken for
    // a token. The status comes first: a 403 that carries a token is still a refusal, and a
    // redirect is an error like any other status outside 2xx.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bearer_after(c.answer), c.expected);
    }
}

TEST(GarminClient, TokenRequestAsSent) {
    FakeGarmin server;
    ASSERT_TRUE(Client::connect(server.origin(), kKey).ok());
    // Connecting costs exactly one request. Tests that count traffic rely on this and start at
    // index 1 to leave it out.
    ASSERT_EQ(server.requests().size(), 1u);
    const RecordedRequest r = server.requests()[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, testing::kTokenPath);
    EXPECT_EQ(r.query, "");
    EXPECT_EQ(r.body, "");
    // The key is sent in this one exchange under the ApiKey scheme; later requests carry the token
    // as Bearer.
    EXPECT_EQ(r.header("Authorization"), std::string("ApiKey ") + kKey);
    EXPECT_EQ(r.header("Accept"), "*/*");
    EXPECT_EQ(r.header("User-Agent"), "Paceloom (desktop)");
    EXPECT_FALSE(r.has_header("Content-Type"));
    // The POST has no body, yet its length is stated as zero, and no content type is claimed for
    // it.
    EXPECT_EQ(r.header("Content-Length"), "0");
}

TEST(GarminClient, RefusesBeforeAnyRequest) {
    FakeGarmin server;
    // A line break, a tab or DEL cannot stand in the header that carries the key. In the third key
    // the hex escape ends by itself, because y is no hex digit.
    for (const char* key : {"ab\ncd", "ab\rcd", "x\x7Fy", "a\tb"}) {
        SCOPED_TRACE(key);
        auto client = Client::connect(server.origin(), key);
        ASSERT_FALSE(client.ok());
        EXPECT_EQ(client.error(), "The Garmin key holds characters that cannot be sent");
    }
    // Plain HTTP is refused for other hosts, and looking like a loopback address is not enough: in
    // the third address it is merely the start of a longer host name, and in the fourth it is the
    // user part before the @. An empty port or a path after the origin is refused as well.
    for (const char* origin : {"http://example.com", "ftp://127.0.0.1", "http://127.0.0.1.example.com",
                               "http://127.0.0.1:1@example.com", "http://localhost:", "http://[::1]:80/x"}) {
        SCOPED_TRACE(origin);
        auto client = Client::connect(origin, kKey);
        ASSERT_FALSE(client.ok());
        EXPECT_EQ(client.error(), "The Garmin address must use HTTPS");
    }
    // The bad keys were tried with this server's own origin, so an empty record shows that they
    // were stopped before anything was sent.
    EXPECT_TRUE(server.requests().empty());
}

TEST(GarminClient, UnreachableServer) {
    std::string origin;
    {
        // The server lives just for this block. Its origin outlives it, which leaves an address
        // where nothing listens any more.
        FakeServer gone;
        origin = gone.origin();
    }
    auto client = Client::connect(origin, kKey);
    ASSERT_FALSE(client.ok());
    EXPECT_TRUE(client.error().starts_with("Could not reach Garmin: ")) << client.error();
    // The transport's own message is part of the error, so the key must not have slipped into it.
    EXPECT_EQ(client.error().find(kKey), std::string::npos);
}

TEST(GarminClient, GetJsonRequestAndFailures) {
    FakeGarmin server("tok-1");
    server.route("GET", "/ok", FakeAnswer{200, R"({"a":[1,2]})"});
    server.route("GET", "/missing", FakeAnswer{404, "nothing"});
    server.route("GET", "/empty", FakeAnswer{204, ""});
    // The body repeats the token and other text, to see whether an error message quotes it.
    server.route("GET", "/garbage", FakeAnswer{200, "not-json tok-1 secret-body"});
    server.route("GET", "/cut", FakeAnswer{200, R"({"a":1,"b":2})", {}, true});
    server.route("GET", "/moved", [](const RecordedRequest&) { return FakeAnswer{302, ""}; });
    auto client = Client::connect(server.origin(), kKey);
    ASSERT_TRUE(client.ok());

    // Parameters keep the order they were given in, not an alphabetical one. Values are
    // form-encoded: a space becomes +, a real + becomes %2B, and é is written as its two UTF-8
    // bytes.
    auto ok = client.value().get_json("/ok", {{"b", "2"}, {"a", "x y+z/é"}});
    ASSERT_TRUE(ok.ok()) << ok.error();
    EXPECT_EQ(ok.value(), json::Json::parse(R"({"a":[1,2]})"));
    const auto sent = server.requests().back();
    EXPECT_EQ(sent.query, "b=2&a=x+y%2Bz%2F%C3%A9");
    EXPECT_EQ(sent.header("Authorization"), "Bearer tok-1");
    EXPECT_EQ(sent.header("Accept"), "application/json");

    EXPECT_EQ(client.value().get_json("/missing", {{"q", "1"}}).error(),
              "Garmin answered HTTP 404 Not Found for /missing");
    // 204 is a success status, so the failure comes one step later, when the empty body is parsed.
    EXPECT_TRUE(client.value()
                    .get_json("/empty", {})
                    .error()
                    .starts_with("Unreadable answer from Garmin for /empty: "));
    // JSON parser messages tend to quote the input they stumbled on. Neither the token nor any of
    // the body may reach the text shown to the user.
    const auto garbage = client.value().get_json("/garbage", {}).error();
    EXPECT_TRUE(garbage.starts_with("Unreadable answer from Garmin for /garbage: ")) << garbage;
    EXPECT_EQ(garbage.find("tok-1"), std::string::npos) << garbage;
    EXPECT_EQ(garbage.find("secret-body"), std::string::npos) << garbage;
    EXPECT_TRUE(
        client.value().get_json("/cut", {}).error().starts_with("Unreadable answer from Garmin for /cut: "));
    EXPECT_EQ(client.value().get_json("/moved", {}).error(), "Garmin answered HTTP 302 Found for /moved");
    // One request for each of the six paths, with the token request skipped by starting at index
    // 1.
    EXPECT_EQ(server.traffic(1).size(), 6u);  // the redirect was not followed
}

// Ids count up from first_id, so pages built with their start offset join into one unbroken run.
json::Json page_of(std::size_t n, std::size_t first_id) {
    json::Json page = json::Json::array();
    for (std::size_t i = 0; i < n; ++i) page.push_back({{"activityId", first_id + i}});
    return page;
}

TEST(GarminClient, ActivityPaging) {
    struct Case {
        const char* name;
        std::vector<std::size_t> pages;
        std::size_t expected;
        std::size_t requests;
    };
    // A page of fewer than 100 ends the list. A full one calls for another request, so exactly 100
    // activities cost two. The last case has 120 full pages ready, but the client stops after 100
    // of them.
    const Case cases[] = {
        {"short third page", {100, 100, 37}, 237, 3},
        {"empty first page", {0}, 0, 1},
        {"exactly full then empty", {100, 0}, 100, 2},
        {"all full stops at 100 pages", std::vector<std::size_t>(120, 100), 10000, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeGarmin server;
        server.route("GET", testing::kActivitiesPath, [&](const RecordedRequest& r) {
            // Cuts the number out of a query that begins with "start=", which is six characters.
            // For start=200&limit=100 the & is at 9, so three characters are taken, giving 200 and
            // with it page 2.
            const auto start = std::stoul(r.query.substr(6, r.query.find('&') - 6));
            return FakeAnswer{200, page_of(c.pages[start / 100], start).dump()};
        });
        auto client = Client::connect(server.origin(), kKey);
        auto list = client.value().activities(std::string("2024-02-16"), "2024-03-01");
        ASSERT_TRUE(list.ok()) << list.error();
        EXPECT_EQ(list.value().size(), c.expected);
        // The last id is one below the count when pages are joined in order: 237 activities end
        // with id 236. An empty list has no back() to look at.
        if (c.expected > 0) {
            EXPECT_EQ(list.value().back()["activityId"], c.expected - 1);
        }
        auto traffic = server.traffic(1);
        ASSERT_EQ(traffic.size(), c.requests);
        EXPECT_EQ(traffic[0], std::string("GET ") + testing::kActivitiesPath +
                                  "?start=0&limit=100&startDate=2024-02-16&endDate=2024-03-01");
        if (c.requests > 1) {
            EXPECT_TRUE(traffic[1].ends_with("?start=100&limit=100&startDate=2024-02-16&endDate=2024-03-01"));
        }
    }
}

TEST(GarminClient, ActivityListWithoutFirstDayAndBadPage) {
    FakeGarmin server;
    server.route("GET", testing::kActivitiesPath, [](const RecordedRequest& r) {
        // The third page is an object instead of a list. That fails the whole call, and the 200
        // activities already fetched are not returned.
        if (r.query.starts_with("start=200")) return FakeAnswer{200, R"({"error":"no"})"};
        return FakeAnswer{200, page_of(100, 0).dump()};
    });
    auto client = Client::connect(server.origin(), kKey);
    // Without a first day neither date is sent, although a last day is given, as the recorded
    // requests below show.
    auto list = client.value().activities(std::nullopt, "2024-03-01");
    ASSERT_FALSE(list.ok());
    EXPECT_EQ(list.error(), "Unexpected activity list from Garmin");
    EXPECT_EQ(
        server.traffic(1),
        (std::vector<std::string>{std::string("GET ") + testing::kActivitiesPath + "?start=0&limit=100",
                                  std::string("GET ") + testing::kActivitiesPath + "?start=100&limit=100",
                                  std::string("GET ") + testing::kActivitiesPath + "?start=200&limit=100"}));

    // Replaces the route set above. Even though this body is a valid empty list, the status
    // decides.
    server.route("GET", testing::kActivitiesPath, FakeAnswer{500, "[]"});
    EXPECT_EQ(client.value().activities(std::nullopt, "2024-03-01").error(),
              std::string("Garmin answered HTTP 500 Internal Server Error for ") + testing::kActivitiesPath);
}

TEST(GarminClient, Chunks) {
    using W = std::vector<DateWindow>;
    // Both ends of a window belong to it, and the next one starts a day later. 360 days from
    // 2023-01-01 therefore end on 2023-12-26, and of the 731 days in the range 11 are left for the
    // third window.
    EXPECT_EQ(chunks("2023-01-01", "2024-12-31", 360),
              (W{{"2023-01-01", "2023-12-26"}, {"2023-12-27", "2024-12-20"}, {"2024-12-21", "2024-12-31"}}));
    const auto ninety = chunks("2023-01-01", "2024-12-31", 90);
    ASSERT_EQ(ninety.size(), 9u);
    EXPECT_EQ(ninety.front(), (DateWindow{"2023-01-01", "2023-03-31"}));
    EXPECT_EQ(ninety.back().last, "2024-12-31");
    const auto thirty = chunks("2023-01-01", "2024-12-31", 30);
    ASSERT_EQ(thirty.size(), 25u);
    EXPECT_EQ(thirty.front(), (DateWindow{"2023-01-01", "2023-01-30"}));
    EXPECT_EQ(chunks("2024-03-01", "2024-03-01", 30), (W{{"2024-03-01", "2024-03-01"}}));
    // A last day before the first gives no window at all, while the same day twice gives one.
    EXPECT_EQ(chunks("2024-03-02", "2024-03-01", 30), W{});
    // 2024 is a leap year: 14 days from 16 to 29 February and one in March.
    EXPECT_EQ(chunks("2024-02-16", "2024-03-01", 1).size(), 15u);
    // A day that cannot be read as a date does not fail here. The range is passed on whole, as one
    // window with its texts unchanged.
    EXPECT_EQ(chunks("2024-03-01x", "2024-03-05", 30), (W{{"2024-03-01x", "2024-03-05"}}));
}

TEST(GarminClient, HealthRequestsInKindOrder) {
    FakeGarmin server;
    server.health(json::Json::parse(R"([{"calendarDate":"2024-03-01","lastNightAvg":40}])"),
                  json::Json::parse(R"([{"calendarDate":"2024-03-01","heartRate":{"restingValue":48}}])"),
                  json::Json::parse(R"([{"calendarDate":"2024-02-29","sleepTimeSeconds":28000}])"));
    auto client = Client::connect(server.origin(), kKey);
    auto days = client.value().health("2024-02-16", "2024-03-01");
    ASSERT_TRUE(days.ok()) << days.error();
    // HRV is asked for first, then the daily summaries, then sleep. A range this short needs one
    // window of each kind.
    EXPECT_EQ(server.traffic(1),
              (std::vector<std::string>{
                  "GET /hrv-service/hrv/daily/2024-02-16/2024-03-01",
                  std::string("GET ") + testing::kSummariesPath + "?startDate=2024-02-16&endDate=2024-03-01",
                  std::string("GET ") + testing::kSleepPath + "?startDate=2024-02-16&endDate=2024-03-01"}));
    // Three records make two days: those of 1 March from the first two answers are merged by date.
    // Days are sorted, so 29 February comes first although sleep was fetched last.
    ASSERT_EQ(days.value().size(), 2u);
    EXPECT_EQ(days.value()[0].date, "2024-02-29");
    EXPECT_EQ(days.value()[1].hrv_night, 40);
    EXPECT_EQ(days.value()[1].resting_hr, 48);

    const std::size_t before = server.requests().size();
    ASSERT_TRUE(client.value().health("2022-03-01", "2024-03-01").ok());
    const auto traffic = server.traffic(before);
    // The range has 732 days. HRV windows of 360 days make three requests; the nine for summaries
    // and 25 for sleep are what windows of 90 and 30 days give. Each kind is finished before the
    // next begins, so summaries start at index 3 and sleep at 12.
    ASSERT_EQ(traffic.size(), 3u + 9u + 25u);
    EXPECT_EQ(traffic[0], "GET /hrv-service/hrv/daily/2022-03-01/2023-02-23");
    EXPECT_TRUE(traffic[3].starts_with(std::string("GET ") + testing::kSummariesPath));
    EXPECT_TRUE(traffic[12].starts_with(std::string("GET ") + testing::kSleepPath));

    const std::size_t none_before = server.requests().size();
    // A range that ends before it starts is no error: the answer is an empty list and nothing is
    // requested.
    auto none = client.value().health("2024-03-02", "2024-03-01");
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none.value().empty());
    EXPECT_EQ(server.requests().size(), none_before);
}

TEST(GarminClient, HealthStopsAtFirstFailure) {
    FakeGarmin server;
    server.health(json::Json::array(), json::Json::array(), json::Json::array());
    // Has to come after health(), which sets a route for this path too; the later route is the one
    // in force.
    server.route("GET", testing::kSummariesPath, FakeAnswer{503, ""});
    auto client = Client::connect(server.origin(), kKey);
    auto days = client.value().health("2024-01-01", "2024-03-01");
    ASSERT_FALSE(days.ok());
    EXPECT_EQ(days.error(),
              std::string("Garmin answered HTTP 503 Service Unavailable for ") + testing::kSummariesPath);
    EXPECT_EQ(server.traffic(1).size(), 2u);  // one HRV window, then the failing summary window
}

TEST(GarminClient, ActivityFile) {
    FakeGarmin server("tok-file");
    const std::string path = "/download-service/files/activity/";
    // The length is given because the content holds a zero byte, at which a plain C string would
    // end: three letters, the zero and five more characters make nine.
    server.route("GET", path + "1",
                 FakeAnswer{200, std::string("FIT\0bytes", 9), {}, false, "application/octet-stream"});
    server.route("GET", path + "2", FakeAnswer{200, ""});
    server.route("GET", path + "3", FakeAnswer{404, ""});
    server.route("GET", path + "4", FakeAnswer{429, ""});
    server.route("GET", path + "5", FakeAnswer{503, ""});
    server.route("GET", path + "6", FakeAnswer{201, "x"});
    server.route("GET", path + "7", FakeAnswer{200, "partial", {}, true});
    auto client = Client::connect(server.origin(), kKey);
    using Kind = ActivityFileError::Kind;
    // activity_file returns either the content or an ActivityFileError. std::get throws when the
    // other one is held, so a download that succeeds unexpectedly fails the test.
    auto error_of = [&](const char* id) {
        return std::get<ActivityFileError>(client.value().activity_file(id));
    };

    EXPECT_EQ(std::get<std::string>(client.value().activity_file("1")), std::string("FIT\0bytes", 9));
    const auto sent = server.requests().back();
    EXPECT_EQ(sent.header("Authorization"), "Bearer tok-file");
    EXPECT_EQ(sent.header("Accept"), "*/*");
    // An empty body with status 200 is still content; the client leaves it to its caller to judge.
    EXPECT_EQ(std::get<std::string>(client.value().activity_file("2")), "");
    // 404 and 429 have kinds of their own, which lets a caller tell a file that does not exist
    // from a request to slow down. The rest is Failed with a text.
    EXPECT_EQ(error_of("3").kind, Kind::NotFound);
    EXPECT_EQ(error_of("4").kind, Kind::RateLimited);
    EXPECT_EQ(error_of("5").text, "Garmin answered HTTP 503 for /download-service/files/activity/5");
    // Any status but 200 fails here, even another 2xx, while the token request accepts 201. These
    // texts also give the bare number without the reason phrase that get_json adds.
    EXPECT_EQ(error_of("6").text, "Garmin answered HTTP 201 for /download-service/files/activity/6");
    EXPECT_EQ(error_of("7").kind, Kind::Failed);
    EXPECT_FALSE(error_of("7").text.empty());
    const std::size_t before = server.requests().size();
    // The id becomes part of the path, so one with dots and slashes, or an empty one, is refused
    // before a request is made. The unchanged count of requests proves it.
    EXPECT_EQ(error_of("../token").kind, Kind::Failed);
    EXPECT_EQ(error_of("").kind, Kind::Failed);
    EXPECT_EQ(server.requests().size(), before);
}

// Hostile answers end as failures of their request: one that never stops coming is cut off at the size
// limit of an activity file, and one nested past the JSON depth limit is unreadable.
TEST(GarminClient, EndlessOrDeeplyNestedAnswersFail) {
    FakeGarmin server("tok-big");
    // The body is 64 KB of spaces, repeated without end. Spaces are allowed before a JSON value,
    // so the content itself gives no reason to stop and the size limit has to.
    FakeAnswer endless{200, std::string(64 * 1024, ' ')};
    endless.endless = true;
    server.route("GET", "/endless", endless);
    server.route("GET", "/download-service/files/activity/9", endless);
    server.route("GET", "/deep", FakeAnswer{200, std::string(100000, '[') + std::string(100000, ']')});
    auto client = Client::connect(server.origin(), kKey);
    ASSERT_TRUE(client.ok());

    EXPECT_EQ(client.value().get_json("/endless", {}).error(),
              "Unreadable answer from Garmin for /endless: the answer is larger than 64 MB");
    // The same limit with a different text: activity_file passes the reason on as it is, while
    // get_json puts the path before it.
    const auto file = std::get<ActivityFileError>(client.value().activity_file("9"));
    EXPECT_EQ(file.kind, ActivityFileError::Kind::Failed);
    EXPECT_EQ(file.text, "the answer is larger than 64 MB");
    EXPECT_EQ(client.value().get_json("/deep", {}).error(),
              "Unreadable answer from Garmin for /deep: the JSON is nested too deeply (more than 512 levels)");
}

// A broken or hostile server that sends page after page just under the limit of one answer is stopped by
// the budget of the whole run: the activity list fails once 128 MB have come, not after 100 pages, and the
// health requests of the same run find the budget spent. Sound answers are untouched by it.
TEST(GarminClient, AllAnswersOfOneRunShareOneBudget) {
    const std::string too_much = "Garmin sent more than 128 MB for one sync: the sync stopped.";
    FakeGarmin server;
    // 100 activities of about 600 KB each: a full page of 60 MB, below the 64 MB of one answer.
    json::Json page = json::Json::array();
    for (int i = 0; i < 100; ++i) page.push_back({{"activityId", i}, {"activityName", std::string(600'000, 'x')}});
    const auto body = page.dump();
    // Guards the set-up: if one page passed the limit of a single answer, the first request would
    // fail with that error and the shared budget would not be tested.
    ASSERT_LT(body.size(), std::size_t{64} << 20);
    // Each start offset gets this same page. It is full, so the client goes on asking.
    server.route("GET", testing::kActivitiesPath, FakeAnswer{200, body});
    server.health(json::Json::array(), json::Json::array(), json::Json::array());

    auto client = Client::connect(server.origin(), kKey);
    ASSERT_TRUE(client.ok());
    EXPECT_EQ(client.value().activities(std::nullopt, "2024-03-01").error(), too_much);
    // Two pages come to about 120 million bytes. The third would pass on its own, but there is not
    // enough of the 128 MB left for it.
    EXPECT_EQ(server.traffic(1).size(), 3u);  // two whole pages, and the third cut off at the budget
    EXPECT_EQ(client.value().health("2024-02-16", "2024-03-01").error(), too_much);

    // A fresh run has its whole budget again, and sound answers pass as before.
    server.activities(page_of(37, 0));
    // The budget belongs to the connected client, so connecting again is what renews it. The
    // earlier client would go on failing.
    auto fresh = Client::connect(server.origin(), kKey);
    EXPECT_EQ(fresh.value().activities(std::nullopt, "2024-03-01").value().size(), 37u);
    EXPECT_TRUE(fresh.value().health("2024-02-16", "2024-03-01").ok());
}

TEST(GarminText, ScrubAndStatus) {
    EXPECT_EQ(scrub("a SECRET b SECRET", "SECRET"), "a [hidden] b [hidden]");
    // Matches are replaced from left to right without overlapping, so four letters give two
    // replacements and not three.
    EXPECT_EQ(scrub("aaaa", "aa"), "[hidden][hidden]");
    // An empty secret must leave the text alone, since an empty search text would be found at
    // every position.
    EXPECT_EQ(scrub("keep", ""), "keep");
    EXPECT_EQ(status_with_reason(404), "404 Not Found");
    EXPECT_EQ(status_with_reason(429), "429 Too Many Requests");
    // A number without a known reason phrase still gives a readable text instead of an error.
    EXPECT_EQ(status_with_reason(299), "299 <unknown status code>");
}

}  // namespace
}  // namespace paceloom::garmin
