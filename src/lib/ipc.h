// What travels between the page's bridge and the command layer, whatever carries it: a request is a
// command name and the JSON text of its arguments; an answer is JSON text, raw bytes or one error text.
// The bridge decides how an answer reaches the page; the command layer never sees the transport.
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace paceloom::lib {

struct Request {
    std::string command;
    std::string body;  // the arguments as JSON text; empty when the page sent no body
};

struct Answer {
    enum class Kind { Json, Bytes, Error };
    Kind kind;
    std::string body;  // compact JSON text, the raw bytes, or the error text itself (not yet quoted)

    static Answer json(std::string text) { return {Kind::Json, std::move(text)}; }
    static Answer bytes(std::string data) { return {Kind::Bytes, std::move(data)}; }
    static Answer error(std::string text) { return {Kind::Error, std::move(text)}; }
    bool operator==(const Answer&) const = default;
};

// Called exactly once per request, from any thread; the bridge finishes the answer on the main thread.
using Respond = std::function<void(Answer)>;

}  // namespace paceloom::lib
