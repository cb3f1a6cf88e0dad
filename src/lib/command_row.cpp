#include "lib/command_row.h"

#include "json/writer.h"

namespace paceloom::lib {

Answer answer_value(JsonText value) { return Answer::json(std::move(value.text)); }
Answer answer_value(json::AsciiJson value) { return Answer::shared_json(std::move(value)); }
Answer answer_value(Bytes value) { return Answer::bytes(std::move(value.data)); }
Answer answer_value(const json::Json& value) { return Answer::json(json::dump(value)); }
Answer answer_value(bool value) { return Answer::json(value ? "true" : "false"); }

Answer answer_value(const std::string& value) {
    std::string text;
    json::append_string(text, value);
    return Answer::json(std::move(text));
}

Answer answer_value(const std::vector<std::string>& value) {
    return answer_value(json::text_list(value));
}

Answer answer_of(const Status& status) {
    if (!status.ok()) return Answer::error(status.error());
    return Answer::json("null");
}

namespace detail {

Result<json::Json> parse_arguments(const CommandRow& row, const Request& request) {
    if (json::nested_too_deeply(request.body)) return arguments_nested_too_deeply(row.name);
    auto parsed = json::parse(request.body.empty() ? std::string_view("{}") : request.body);
    if (!parsed.ok() || !parsed.value().is_object()) return arguments_not_an_object(row.name);
    return parsed;
}

// Cannot happen once start-up has succeeded: the setup hook registers the state before the page loads.
// An ordered command answers the bridge's own error, an asynchronous one the failure of its task.
Answer missing_state(const CommandRow& row) {
    const Error missing = state_not_managed(row.name);
    if (row.runs == Runs::Async) return Answer::error(task_failed(row.name, missing.text).text);
    return Answer::error(missing.text);
}

}  // namespace detail

}  // namespace paceloom::lib
