// How the bridge speaks to the page over its custom schemes, without the web view: the app's origin, the
// command name in an `ipc://localhost/<command>` path, the hand-over to the handler, and an answer framed
// as an HTTP response.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "json/ascii_json.h"
#include "lib/ipc.h"

namespace paceloom::shell {

inline constexpr const char* kAssetScheme = "paceloom";
inline constexpr const char* kIpcScheme = "ipc";
inline constexpr std::string_view kAppOrigin = "paceloom://localhost";

// false when no command has the request's name; the shell then answers with its not-found error.
using CommandHandler = std::function<bool(lib::Request request, const lib::Respond& respond)>;

// Hands the request to `handler` and sees that it is answered: a name nobody takes gets the not-found
// error, and a handler that throws gets its failure as the answer instead of unwinding into the caller.
void hand_over(const CommandHandler& handler, lib::Request request, const lib::Respond& respond) noexcept;

// true for the app's own origin and anything below it; never for another scheme or host.
bool is_app_url(std::string_view uri);

// The command of an ipc request path: "/get_settings" → "get_settings".
std::string command_name(std::string_view path);

// JSON answers longer than this travel over the script-message channel: the scheme answers them with a
// ticket (status 200, this content type, the ticket as the body) that the page redeems on the channel for
// the text, written in ASCII (the channel moves a text of one-byte characters fastest). Measured in the
// real window: up to about 200 KB the ticket's second round trip costs what the faster channel saves;
// beyond, the channel wins more with every kilobyte (470 KB: 49 ms against 89 ms over the scheme).
// Errors and raw bytes never go that way.
inline constexpr std::size_t kLargeAnswerBytes = 192 * 1024;
inline constexpr const char* kTicketType = "application/x-paceloom-ticket";
inline constexpr const char* kAnswerChannel = "paceloomAnswer";

bool travels_by_ticket(const lib::Answer& answer);
// The text a large answer is held as: shared as it is when the answer is in ASCII already, otherwise
// written in ASCII here, once.
json::AsciiJson ticket_text(lib::Answer answer);

struct HttpAnswer {
    int status;
    std::string_view content_type;
    std::string body;
    bool operator==(const HttpAnswer&) const = default;
};

// 200 application/json, 200 application/octet-stream, or 400 with the error text as a JSON string.
HttpAnswer http_answer(lib::Answer answer);

}  // namespace paceloom::shell
