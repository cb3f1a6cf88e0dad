// The host configuration compiled into the program, and how the bridge frames answers and tells the
// app's own page from anything else.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/version.h"
#include "json/ascii_json.h"
#include "json/writer.h"
#include "shell/held_answers.h"
#include "shell/host_config.h"
#include "shell/ipc_http.h"

namespace paceloom::shell {
namespace {

// Pins the compiled-in host configuration and the bridge rules that carry answers to the page. The
// configuration is read whole, then its parser is fed broken texts beside a valid one. For the
// bridge, the tests follow a request's path: its address is matched against the app's origin, its
// name is handed to a handler, and the answer is framed as HTTP or, when it is large JSON, parked
// under a one-time ticket. The tests share no state and need no window.
TEST(HostConfiguration, HoldsTheProgramsIdentityAndWindow) {
    auto config = host_configuration();
    ASSERT_TRUE(config.ok()) << config.error();
    const HostConfig& c = config.value();
    EXPECT_EQ(c.product_name, "Paceloom");
    EXPECT_EQ(c.identifier, kIdentifier);
    EXPECT_EQ(c.version, kVersion);
    EXPECT_EQ(c.description, "Offline macro training planner");
    EXPECT_EQ(c.window.label, "main");
    EXPECT_EQ(c.window.page, "index.html");
    EXPECT_EQ(c.window.title, "Paceloom");
    EXPECT_EQ(c.window.width, 1280);
    EXPECT_EQ(c.window.height, 820);
    EXPECT_FALSE(c.window.center);
    // The icon is raw pixels, 32 by 32 with four bytes each, so 4096 bytes in all.
    EXPECT_EQ(c.icon_rgba.size(), 32u * 32u * 4u);
    EXPECT_EQ(c.permissions.window, "main");
    ASSERT_EQ(c.updater.endpoints.size(), 2u);
    for (const auto& endpoint : c.updater.endpoints) {
        EXPECT_TRUE(endpoint.starts_with("https://")) << endpoint;
        // The placeholders in double braces are still unfilled here: the configuration keeps
        // templates, not finished addresses.
        EXPECT_TRUE(endpoint.ends_with("/releases/latest.json?v={{current_version}}&os={{target}}&arch={{arch}}"));
    }
    EXPECT_EQ(c.updater.public_key.size(), 152u);
}

// The valid pair is accepted first, so each refusal below comes from the one text that was
// changed: a version of two parts, an empty object, a cut-off permissions text, or permissions for
// a window other than the configured "main".
TEST(HostConfiguration, RefusesBrokenTexts) {
    const std::string permissions = R"({"window":"main","services":[],"openerScope":[]})";
    const std::string window =
        R"("window":{"label":"main","page":"index.html","title":"T","width":1.0,"height":1.0,)"
        R"("center":false,"resizable":true,"decorations":true})";
    const auto host = [&](const std::string& version) {
        return R"({"productName":"P","identifier":"i","version":")" + version +
               R"(","description":"d",)" + window + R"(,"updater":{"endpoints":[],"publicKey":""}})";
    };
    EXPECT_TRUE(parse_host_configuration(host("1.2.3"), permissions).ok());
    EXPECT_FALSE(parse_host_configuration(host("1.2"), permissions).ok());
    EXPECT_FALSE(parse_host_configuration("{}", permissions).ok());
    EXPECT_FALSE(parse_host_configuration(host("1.2.3"), "[").ok());
    EXPECT_FALSE(parse_host_configuration(host("1.2.3"), R"({"window":"other","services":[],"openerScope":[]})").ok());
}

// After the scheme and host the address must end or go on with a slash or a question mark. A plain
// prefix comparison would also let through hosts that merely begin with "localhost". The scheme is
// compared case-sensitively.
TEST(Bridge, KnowsTheAppsOwnOrigin) {
    const struct {
        const char* uri;
        bool app;
    } cases[] = {
        {"paceloom://localhost/", true},
        {"paceloom://localhost/index.html", true},
        {"paceloom://localhost", true},
        {"paceloom://localhost?x", true},
        {"paceloom://localhost.evil.example/", false},
        {"paceloom://localhostx/", false},
        {"paceloom://other/", false},
        {"file:///home/user/run.fit", false},
        {"https://localhost/", false},
        {"PACELOOM://localhost/", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri);
        EXPECT_EQ(is_app_url(c.uri), c.app);
    }
    // Just the leading slash is dropped; the inner ones stay, because they are part of a service's
    // name.
    EXPECT_EQ(command_name("/get_settings"), "get_settings");
    EXPECT_EQ(command_name("/shell/app/version"), "shell/app/version");
}

TEST(Bridge, FramesEachKindOfAnswer) {
    EXPECT_EQ(http_answer(lib::Answer::json("null")), (HttpAnswer{200, "application/json", "null"}));
    EXPECT_EQ(http_answer(lib::Answer::shared_json(json::AsciiJson("[\"\xC3\xA9\"]"))),
              (HttpAnswer{200, "application/json", "[\"\\u00e9\"]"}));
    // The length is passed explicitly because a string built from the literal alone would stop at
    // its first zero byte and be empty.
    EXPECT_EQ(http_answer(lib::Answer::bytes(std::string("\0\1", 2))),
              (HttpAnswer{200, "application/octet-stream", std::string("\0\1", 2)}));
    // An error is sent as a JSON string, so the quotes in its text have to be escaped.
    EXPECT_EQ(http_answer(lib::Answer::error("No file for \"x\" yet")),
              (HttpAnswer{400, "application/json", R"("No file for \"x\" yet")"}));
}

// Only large JSON answers go by ticket, written in ASCII that reads back as the same value: once, where
// the answer was made in ASCII and is shared (the kept activity list), the held text is that same text.
TEST(Bridge, LargeJsonAnswersTravelInAsciiByTicket) {
    // One bracket, kLargeAnswerBytes - 2 spaces and one bracket make exactly the limit, which
    // still travels directly. The single space added to `large` tips it over, and the text stays
    // valid JSON because the padding is white space.
    const std::string at_limit = "[" + std::string(kLargeAnswerBytes - 2, ' ') + "]";
    const std::string large = at_limit + " ";
    EXPECT_FALSE(travels_by_ticket(lib::Answer::json(at_limit)));
    EXPECT_TRUE(travels_by_ticket(lib::Answer::json(large)));
    EXPECT_FALSE(travels_by_ticket(lib::Answer::shared_json(json::AsciiJson(at_limit))));
    EXPECT_TRUE(travels_by_ticket(lib::Answer::shared_json(json::AsciiJson(large))));
    // Bytes and errors of the same size stay direct: size counts for JSON alone.
    EXPECT_FALSE(travels_by_ticket(lib::Answer::bytes(large)));
    EXPECT_FALSE(travels_by_ticket(lib::Answer::error(large)));

    const json::AsciiJson kept("[\"\xC3\xA9\"," + large + "]");
    const json::AsciiJson held = ticket_text(lib::Answer::shared_json(kept));
    // Compares addresses, not contents: the ticket has to share the kept text, and a copy with
    // equal contents would fail here.
    EXPECT_EQ(&held.text(), &kept.text());
    EXPECT_EQ(ticket_text(lib::Answer::json("[\"\xC3\xA9\"," + large + "]")), kept);
    EXPECT_TRUE(kept.text().starts_with("[\"\\u00e9\",")) << kept.text().substr(0, 20);

    const std::string text = R"([{"name":"Café – Zürich 🏃","tags":["négatif","\"q\""],"n":1.5}])";
    const std::string ascii = json::ascii_only(text);
    // The runner lies above U+FFFF and needs a surrogate pair: 0x1F3C3 - 0x10000 is 0xF3C3, whose
    // upper ten bits 0x3C give d83c and whose lower ten bits 0x3C3 give dfc3.
    EXPECT_EQ(ascii, R"([{"name":"Caf\u00e9 \u2013 Z\u00fcrich \ud83c\udfc3","tags":["n\u00e9gatif","\"q\""],"n":1.5}])");
    EXPECT_EQ(json::parse(ascii).value(), json::parse(text).value());
    // The byte 0xFF cannot occur in UTF-8, so it is written as the replacement character instead
    // of failing the whole text.
    EXPECT_EQ(json::ascii_only("[\"a\xff\"]"), "[\"a\\ufffd\"]");
    EXPECT_EQ(json::ascii_only("[1,2]"), "[1,2]");
    // A character beyond ASCII at every place within and across the scan's eight-byte steps.
    for (std::size_t at = 0; at < 20; ++at) {
        // The two-byte character starts at offset 2 + at, so offsets 2 to 21 are covered. With
        // `at` = 5 its bytes sit at offsets 7 and 8, on either side of an eight-byte boundary.
        const std::string before = "[\"" + std::string(at, 'a');
        const std::string after = std::string(20 - at, 'b') + "\"]";
        EXPECT_EQ(json::ascii_only(before + "\xC3\xA9" + after), before + "\\u00e9" + after) << at;
    }
}

TEST(Bridge, HeldAnswersAreCollectedOnceByTheirTicketAndDroppedWhenLeft) {
    HeldAnswers held;
    // The time is an argument of keep(), so the test can move a minute ahead without sleeping.
    const auto start = HeldAnswers::Clock::now();
    const std::string first = held.keep(json::AsciiJson("[1]"), start).value();
    const std::string second = held.keep(json::AsciiJson("[2]"), start).value();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_NE(first, second);
    EXPECT_EQ(held.take(second), json::AsciiJson("[2]"));
    EXPECT_EQ(held.take(second), std::nullopt);
    EXPECT_EQ(held.take("not a ticket"), std::nullopt);
    // A minute later the first, never collected, goes when the next answer is kept.
    const std::string third = held.keep(json::AsciiJson("[3]"), start + HeldAnswers::kUncollectedFor).value();
    EXPECT_EQ(held.take(first), std::nullopt);
    EXPECT_EQ(held.size(), 1u);
    held.clear();
    EXPECT_EQ(held.take(third), std::nullopt);
}

// Whatever the handler does, the request gets an answer and nothing unwinds into WebKit (the bridge's
// responder keeps only the first answer, so a handler that answered and then threw is not answered twice).
TEST(Bridge, AnswersANameNobodyTakesAndAHandlerThatThrows) {
    std::vector<lib::Answer> answers;
    const lib::Respond respond = [&](lib::Answer answer) { answers.push_back(std::move(answer)); };
    // Returning false means the name was not taken, and hand_over then answers in the handler's
    // place.
    hand_over([](lib::Request, const lib::Respond&) { return false; }, {"no_such", "{}"}, respond);
    hand_over([](lib::Request, const lib::Respond&) -> bool { throw std::runtime_error("boom"); }, {"get_plan", ""},
              respond);
    // A thrown int carries no text to pass on, so the answer falls back to "unknown failure".
    hand_over([](lib::Request, const lib::Respond&) -> bool { throw 7; }, {"shell/app/name", ""}, respond);
    hand_over([](lib::Request, const lib::Respond& r) { r(lib::Answer::json("null")); return true; }, {"x", ""},
              respond);
    // Four requests and exactly four answers: the last handler answered and returned true, so
    // hand_over adds nothing of its own.
    EXPECT_EQ(answers, (std::vector<lib::Answer>{
                           lib::Answer::error("command no_such not found"),
                           lib::Answer::error("the background task of command get_plan failed: boom"),
                           lib::Answer::error("the background task of command shell/app/name failed: unknown failure"),
                           lib::Answer::json("null"),
                       }));
}

}  // namespace
}  // namespace paceloom::shell
