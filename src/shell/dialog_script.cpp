/*
 * Hands out prepared dialog answers one at a time in builds with PACELOOM_E2E defined; in other
 * builds the same function answers none, so callers need no conditional code. The script is loaded
 * on the first call and consumed from the front.
 */
#include "shell/dialog_script.h"

#ifdef PACELOOM_E2E
#include <cstdlib>
#include <deque>
#include <mutex>
#endif

namespace paceloom::shell {

#ifdef PACELOOM_E2E

namespace {

struct Script {
    std::optional<Error> broken;
    std::deque<json::Json> answers;
};

std::optional<Script> load_script() {
    const char* text = std::getenv("PACELOOM_E2E_DIALOG_ANSWERS");
    if (text == nullptr) return std::nullopt;
    Script script;
    auto parsed = json::parse(text);
    if (!parsed.ok() || !parsed.value().is_array()) {
        // The error is kept in the script so that every later call reports it, instead of falling
        // through to a real dialog that nobody would answer.
        script.broken = Error{"the scripted dialog answers are not a JSON array"};
        return script;
    }
    for (auto& answer : parsed.value()) script.answers.push_back(std::move(answer));
    return script;
}

}  // namespace

std::optional<Result<json::Json>> next_scripted_answer() {
    static std::mutex mutex;
    // Loaded once, so changing the variable after the first call has no effect. The lock below
    // guards the queue, which is shared between callers.
    static std::optional<Script> script = load_script();
    std::lock_guard<std::mutex> hold(mutex);
    if (!script) return std::nullopt;
    if (script->broken) return Result<json::Json>(*script->broken);
    if (script->answers.empty()) return Result<json::Json>(Error{"no scripted dialog answer is left"});
    json::Json answer = std::move(script->answers.front());
    script->answers.pop_front();
    return Result<json::Json>(std::move(answer));
}

#else

std::optional<Result<json::Json>> next_scripted_answer() { return std::nullopt; }

#endif

}  // namespace paceloom::shell
