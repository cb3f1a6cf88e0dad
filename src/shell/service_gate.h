// What the page may ask of the shell's own services: every service name ("shell/dialog/open") maps to the
// permission that grants it ("dialog:open"), and the opener's URLs must fit its scope. Names of services
// live under "shell/", which no command name can ever start with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "shell/host_config.h"

namespace paceloom::shell {

inline constexpr std::string_view kServicePrefix = "shell/";

bool is_service_name(std::string_view name);

// "shell/dialog/open" → "dialog:open"; a few operations belong to a wider permission ("shell/app/version"
// → "app:default", "shell/opener/open" → "opener:open-url"). Empty for a name of no service's form.
std::string permission_of(std::string_view service);

class ServiceGate {
public:
    explicit ServiceGate(Permissions permissions) : permissions_(std::move(permissions)) {}

    // A refusal names the service; the page shows it as any failed call.
    Status allow(std::string_view service) const;

    // Patterns of the opener scope: "https://*" takes any text after the prefix (at least one character);
    // a pattern without '*' ("mailto:feedback@paceloom.app") takes itself, or itself followed by '?' and a
    // query of only the keys "subject" and "body", so no look-alike address that merely begins with it
    // passes, and no query can attach a file or add a recipient.
    Status allow_url(std::string_view url) const;

private:
    Permissions permissions_;
};

}  // namespace paceloom::shell
