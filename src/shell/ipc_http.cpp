#include "shell/ipc_http.h"

#include "json/writer.h"

namespace paceloom::shell {

bool is_app_url(std::string_view uri) {
    if (!uri.starts_with(kAppOrigin)) return false;
    const auto rest = uri.substr(kAppOrigin.size());
    return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

std::string command_name(std::string_view path) {
    if (path.starts_with('/')) path.remove_prefix(1);
    return std::string(path);
}

HttpAnswer http_answer(lib::Answer answer) {
    switch (answer.kind) {
        case lib::Answer::Kind::Json: return {200, "application/json", std::move(answer.body)};
        case lib::Answer::Kind::Bytes: return {200, "application/octet-stream", std::move(answer.body)};
        case lib::Answer::Kind::Error: break;
    }
    std::string text;
    json::append_string(text, answer.body);
    return {400, "application/json", std::move(text)};
}

}  // namespace paceloom::shell
