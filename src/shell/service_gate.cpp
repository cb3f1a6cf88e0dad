#include "shell/service_gate.h"

#include <algorithm>
#include <array>
#include <utility>

#include <fmt/format.h>

namespace paceloom::shell {

namespace {

// Operations granted through a wider permission than their own name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kWiderPermissions = {{
    {"app/version", "app:default"},
    {"app/name", "app:default"},
    {"opener/open", "opener:open-url"},
    {"updater/install", "updater:download-and-install"},
}};

// The query keys the feedback form fills in. Any other (attach, cc, bcc, to...) could make the mail
// program add a file of the user's or another recipient to the message.
constexpr std::array<std::string_view, 2> kQueryKeys = {"subject", "body"};

// "key=value" pairs joined by '&', every key one of kQueryKeys (values are percent-encoded text).
bool only_known_keys(std::string_view query) {
    while (true) {
        const auto end = query.find('&');
        const auto pair = query.substr(0, end);
        const auto key = pair.substr(0, pair.find('='));
        if (std::find(kQueryKeys.begin(), kQueryKeys.end(), key) == kQueryKeys.end()) return false;
        if (end == std::string_view::npos) return true;
        query.remove_prefix(end + 1);
    }
}

bool matches(std::string_view pattern, std::string_view url) {
    if (pattern.ends_with('*')) {
        pattern.remove_suffix(1);
        return url.size() > pattern.size() && url.starts_with(pattern);
    }
    if (!url.starts_with(pattern)) return false;
    if (url.size() == pattern.size()) return true;
    return url[pattern.size()] == '?' && only_known_keys(url.substr(pattern.size() + 1));
}

}  // namespace

bool is_service_name(std::string_view name) { return name.starts_with(kServicePrefix); }

std::string permission_of(std::string_view service) {
    if (!is_service_name(service)) return {};
    const std::string_view operation = service.substr(kServicePrefix.size());
    for (const auto& [name, permission] : kWiderPermissions) {
        if (operation == name) return std::string(permission);
    }
    const auto slash = operation.find('/');
    if (slash == 0 || slash == std::string_view::npos || slash + 1 == operation.size()) return {};
    std::string permission(operation);
    permission[slash] = ':';
    if (permission.find('/') != std::string::npos) return {};
    std::replace(permission.begin(), permission.end(), '_', '-');
    return permission;
}

Status ServiceGate::allow(std::string_view service) const {
    const std::string permission = permission_of(service);
    const auto& granted = permissions_.services;
    if (!permission.empty() && std::find(granted.begin(), granted.end(), permission) != granted.end()) return {};
    return Error{fmt::format("{} is not allowed for this page", service)};
}

Status ServiceGate::allow_url(std::string_view url) const {
    for (const auto& pattern : permissions_.opener_scope) {
        if (matches(pattern, url)) return {};
    }
    return Error{"This address is outside what the page may open."};
}

}  // namespace paceloom::shell
