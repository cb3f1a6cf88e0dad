// The host configuration: the program's identity, its one main window, the page's permissions, the
// update channel and the embedded page, fixed at build time (config/ holds the sources) and read once at
// start-up.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "shell/asset_table.h"

namespace paceloom::shell {

struct WindowConfig {
    std::string label;
    std::string page;  // the entry document of the embedded assets
    std::string title;
    int width = 0;     // inner size in logical pixels
    int height = 0;
    bool center = false;
    bool resizable = true;
    bool decorations = true;
};

// What the page may ask of the shell's own services; the program's commands are all allowed.
struct Permissions {
    std::string window;
    std::vector<std::string> services;     // "dialog:open", "updater:check", ...
    std::vector<std::string> opener_scope;  // URL patterns the opener accepts
};

struct UpdaterConfig {
    std::vector<std::string> endpoints;  // tried in order
    std::string public_key;              // base64 of the minisign public-key text
};

inline constexpr int kIconSide = 32;  // the window icon is square

struct HostConfig {
    std::string product_name;
    std::string identifier;
    std::string version;
    std::string description;
    WindowConfig window;
    Permissions permissions;
    UpdaterConfig updater;
    std::string_view icon_rgba;  // 32 × 32 RGBA pixels, row by row
    std::span<const Asset> assets;
};

// Reads the configuration compiled into the program.
Result<HostConfig> host_configuration();

// The texts the build generated from config/ (defined in the generated source).
std::string_view embedded_host_json();
std::string_view embedded_permissions_json();
std::string_view embedded_icon_rgba();

// Parses the two configuration texts; exposed for tests.
Result<HostConfig> parse_host_configuration(std::string_view host_json, std::string_view permissions_json);

}  // namespace paceloom::shell
