// What travels between the page's bridge and the command layer, whatever carries it: a request is a
// command name and the JSON text of its arguments; an answer is JSON text (its own or shared), raw bytes or
// one error text. The bridge decides how an answer reaches the page; the command layer never sees the
// transport.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "json/ascii_json.h"

namespace paceloom::lib {

struct Request {
    std::string command;
    std::string body;  // the arguments as JSON text; empty when the page sent no body
};

struct Answer {
    enum class Kind { Json, Bytes, Error };
    Kind kind;
    std::string body;  // compact JSON text, the raw bytes, or the error text itself (not yet quoted)
    // JSON text in ASCII shared with whoever keeps it (the activity list kept between reloads), held here
    // in place of `body`: handed on by reference, never copied or checked again.
    std::optional<json::AsciiJson> ascii;

    static Answer json(std::string text) { return {Kind::Json, std::move(text), std::nullopt}; }
    static Answer shared_json(json::AsciiJson text) { return {Kind::Json, {}, std::move(text)}; }
    static Answer bytes(std::string data) { return {Kind::Bytes, std::move(data), std::nullopt}; }
    static Answer error(std::string text) { return {Kind::Error, std::move(text), std::nullopt}; }

    // The answer's text, wherever it is held.
    const std::string& text() const { return ascii ? ascii->text() : body; }
    // Equal when the page is handed the same: the same kind and the same text.
    bool operator==(const Answer& other) const { return kind == other.kind && text() == other.text(); }
};

// Called exactly once per request, from any thread; the bridge finishes the answer on the main thread.
using Respond = std::function<void(Answer)>;

}  // namespace paceloom::lib
