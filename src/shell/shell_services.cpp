/*
 * Routes the page's service calls to the handlers registered by name. A request goes through the
 * name's prefix, the permission gate, the lookup and the reading of its arguments, in that order,
 * and a failure after the prefix check is answered as an error text.
 */
#include "shell/shell_services.h"

#include <exception>

#include <fmt/format.h>

namespace paceloom::shell {

// Names are not checked for duplicates: the lookup takes the first match, so a second handler
// under the same name is never reached.
void ShellServices::add(std::string name, ServiceHandler handler) {
    services_.push_back({std::move(name), std::move(handler)});
}

bool ShellServices::handle(const lib::Request& request, const lib::Respond& respond) const {
    if (!is_service_name(request.command)) return false;
    // The gate comes before the lookup, so a name without permission gets the same refusal whether
    // or not a service is registered under it.
    if (Status allowed = gate_.allow(request.command); !allowed.ok()) {
        respond(lib::Answer::error(allowed.error()));
        return true;
    }
    for (const auto& service : services_) {
        if (service.name == request.command) {
            run(service, request, respond);
            return true;
        }
    }
    respond(lib::Answer::error(fmt::format("shell service {} not found", request.command)));
    return true;
}

void ShellServices::run(const Service& service, const lib::Request& request, const lib::Respond& respond) const {
    auto args = service_arguments(request);
    if (!args.ok()) {
        respond(lib::Answer::error(fmt::format("{}: {}", service.name, args.error())));
        return;
    }
    try {
        // The handler receives a copy of `respond`, which leaves this one usable in the catch
        // below. Only what is thrown during this call is caught, so work a handler passes on must
        // answer for its own failures, and a handler must not throw once it has answered.
        service.handler(args.value(), respond);
    } catch (const std::exception& e) {
        respond(lib::Answer::error(fmt::format("{} failed: {}", service.name, e.what())));
    }
}

// An empty body gives {}, while "[]" or "3" is valid JSON and still refused.
Result<json::Json> service_arguments(const lib::Request& request) {
    if (request.body.empty()) return json::Json::object();
    auto parsed = json::parse(request.body);
    // The parser's message quotes the text it read, and that text is the page's.
    if (!parsed.ok()) return Error{"the arguments are not valid JSON"};
    if (!parsed.value().is_object()) return Error{"the arguments are not an object"};
    return parsed;
}

}  // namespace paceloom::shell
