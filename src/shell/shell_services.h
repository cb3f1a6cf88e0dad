// The shell's own services as the page reaches them: the same bridge as the commands, under names that
// start with "shell/" and so never match a command. Every call is checked against the page's permissions
// first; a refusal, like any failure, is an error text for the page.
//
//   ShellServices services(config.permissions);
//   services.add("shell/app/version", [](const json::Json&, lib::Respond respond) { ... });
//   if (!services.handle(request, respond)) command_handler(request, respond);
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "json/record.h"
#include "lib/ipc.h"
#include "shell/service_gate.h"

namespace paceloom::shell {

// Runs on the main thread; must answer through `respond` exactly once, now or later, from any thread.
using ServiceHandler = std::function<void(const json::Json& args, lib::Respond respond)>;

class ShellServices {
public:
    explicit ShellServices(Permissions permissions) : gate_(std::move(permissions)) {}

    void add(std::string name, ServiceHandler handler);
    const ServiceGate& gate() const noexcept { return gate_; }

    // false when the request is not for a service (a command's name); otherwise the request is answered.
    bool handle(const lib::Request& request, const lib::Respond& respond) const;

private:
    struct Service {
        std::string name;
        ServiceHandler handler;
    };
    void run(const Service& service, const lib::Request& request, const lib::Respond& respond) const;

    ServiceGate gate_;
    std::vector<Service> services_;
};

// The arguments of a service call: an object; an empty body counts as {}.
Result<json::Json> service_arguments(const lib::Request& request);

}  // namespace paceloom::shell
