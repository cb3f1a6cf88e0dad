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

bool matches(std::string_view pattern, std::string_view url) {
    if (pattern.ends_with('*')) {
        pattern.remove_suffix(1);
        return url.size() > pattern.size() && url.starts_with(pattern);
    }
    if (!url.starts_with(pattern)) return false;
    return url.size() == pattern.size() || url[pattern.size()] == '?';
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
