// Large JSON answers waiting for the page to collect them over the script-message channel. The custom
// scheme moves a large body at a fraction of that channel's speed, so the bridge answers such a request
// with a ticket instead of the text, and the page hands the ticket back on the channel to receive the
// text. A ticket is 128 random bits, redeemed once; an answer left uncollected for a minute (the page
// collects at once) is dropped, and all are dropped when the page loads anew. Used on the main thread.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "json/ascii_json.h"

namespace paceloom::shell {

class HeldAnswers {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kUncollectedFor{60};

    // The ticket under which `text` waits; fails only when the system has no random bytes to give.
    Result<std::string> keep(json::AsciiJson text, Clock::time_point now = Clock::now());
    // The text of a ticket, once.
    std::optional<json::AsciiJson> take(std::string_view ticket);
    void clear() { held_.clear(); }
    std::size_t size() const { return held_.size(); }

private:
    struct Held {
        json::AsciiJson text;
        Clock::time_point since;
    };
    std::map<std::string, Held, std::less<>> held_;
};

}  // namespace paceloom::shell
