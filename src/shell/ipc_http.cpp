/*
 * Carries a call from its request path to the handler and frames the answer for HTTP, without
 * touching WebKit. command_name() yields the name and hand_over() runs the handler.
 * travels_by_ticket() then picks the way back: large JSON goes through ticket_text(), everything
 * else through http_answer().
 */
#include "shell/ipc_http.h"

#include <exception>

#include "json/writer.h"
#include "lib/errors.h"

namespace paceloom::shell {

void hand_over(const CommandHandler& handler, lib::Request request, const lib::Respond& respond) noexcept {
    // Copied before the request is moved into the handler, because the error texts below still
    // need it.
    const std::string name = request.command;
    try {
        if (!handler(std::move(request), respond)) respond(lib::Answer::error(lib::command_not_found(name).text));
    } catch (const std::exception& e) {
        respond(lib::Answer::error(lib::task_failed(name, e.what()).text));
    } catch (...) {
        respond(lib::Answer::error(lib::task_failed(name, "unknown failure").text));
    }
}

bool is_app_url(std::string_view uri) {
    if (!uri.starts_with(kAppOrigin)) return false;
    const auto rest = uri.substr(kAppOrigin.size());
    // The next character has to end the host; a prefix match alone would also accept "localhostx"
    // or "localhost:80".
    return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

std::string command_name(std::string_view path) {
    if (path.starts_with('/')) path.remove_prefix(1);
    return std::string(path);
}

bool travels_by_ticket(const lib::Answer& answer) {
    // Strictly greater: a text of exactly 196608 bytes still goes over the scheme.
    return answer.kind == lib::Answer::Kind::Json && answer.text().size() > kLargeAnswerBytes;
}

json::AsciiJson ticket_text(lib::Answer answer) {
    if (answer.ascii) return std::move(*answer.ascii);
    return json::AsciiJson(std::move(answer.body));
}

HttpAnswer http_answer(lib::Answer answer) {
    switch (answer.kind) {
        // Shared text comes here only when small (a large answer travels by ticket): its copy costs little.
        case lib::Answer::Kind::Json:
            return {200, "application/json", answer.ascii ? answer.text() : std::move(answer.body)};
        case lib::Answer::Kind::Bytes: return {200, "application/octet-stream", std::move(answer.body)};
        case lib::Answer::Kind::Error: break;
    }
    std::string text;
    json::append_string(text, answer.body);
    return {400, "application/json", std::move(text)};
}

}  // namespace paceloom::shell
