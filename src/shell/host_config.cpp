/*
 * Turns the embedded JSON texts, icon and assets into one HostConfig, or into an error saying what
 * is wrong. host_configuration() passes the two texts to parse_host_configuration(), which parses
 * both, reads the fields and then checks the version and the window label. Only after that are the
 * icon and the assets checked and attached. These two are views in the result, so a HostConfig
 * does not own their data.
 */
#include "shell/host_config.h"

#include <regex>

#include <fmt/format.h>

#include "json/record.h"

namespace paceloom::shell {

namespace {

// Four bytes a pixel: 32 × 32 × 4 = 4096.
constexpr std::size_t kIconBytes = kIconSide * kIconSide * 4;

using Json = json::Json;

// The whole string has to match: "1.2.3-beta.1" passes, while "1.2" and "01.2.3" fail. The pattern
// is compiled once, on the first call.
bool is_semantic_version(const std::string& version) {
    static const std::regex pattern(
        R"((0|[1-9]\d*)\.(0|[1-9]\d*)\.(0|[1-9]\d*)(-[0-9A-Za-z.-]+)?(\+[0-9A-Za-z.-]+)?)");
    return std::regex_match(version, pattern);
}

WindowConfig read_window(const Json& w) {
    WindowConfig window;
    window.label = w.at("label").get<std::string>();
    window.page = w.at("page").get<std::string>();
    window.title = w.at("title").get<std::string>();
    // Read as a double and then cast, so a fraction is cut off: 800.5 becomes 800.
    window.width = static_cast<int>(w.at("width").get<double>());
    window.height = static_cast<int>(w.at("height").get<double>());
    window.center = w.at("center").get<bool>();
    window.resizable = w.at("resizable").get<bool>();
    window.decorations = w.at("decorations").get<bool>();
    return window;
}

// The config texts are written by us and checked here once; nlohmann's throwing accessors keep this
// short, and every exception becomes the one failure text.
HostConfig read_config(const Json& host, const Json& permissions) {
    // at() throws on a missing key and get() on a wrong type, so the member defaults in the header
    // never stand in for an absent field.
    HostConfig config;
    config.product_name = host.at("productName").get<std::string>();
    config.identifier = host.at("identifier").get<std::string>();
    config.version = host.at("version").get<std::string>();
    config.description = host.at("description").get<std::string>();
    config.window = read_window(host.at("window"));
    config.updater.endpoints = host.at("updater").at("endpoints").get<std::vector<std::string>>();
    config.updater.public_key = host.at("updater").at("publicKey").get<std::string>();
    config.permissions.window = permissions.at("window").get<std::string>();
    config.permissions.services = permissions.at("services").get<std::vector<std::string>>();
    config.permissions.opener_scope = permissions.at("openerScope").get<std::vector<std::string>>();
    return config;
}

}  // namespace

Result<HostConfig> parse_host_configuration(std::string_view host_json, std::string_view permissions_json) {
    auto host = json::parse(host_json);
    if (!host.ok()) return Error{fmt::format("host configuration: {}", host.error())};
    auto permissions = json::parse(permissions_json);
    if (!permissions.ok()) return Error{fmt::format("page permissions: {}", permissions.error())};
    HostConfig config;
    try {
        config = read_config(host.value(), permissions.value());
    } catch (const Json::exception& e) {
        return Error{fmt::format("host configuration: {}", e.what())};
    }
    if (!is_semantic_version(config.version)) {
        return Error{fmt::format("host configuration: version {} is not a semantic version", config.version)};
    }
    // The permissions text names the window it applies to, and the label is the only tie between
    // the two texts.
    if (config.permissions.window != config.window.label) {
        return Error{"page permissions: they name a window that does not exist"};
    }
    return config;
}

Result<HostConfig> host_configuration() {
    auto config = parse_host_configuration(embedded_host_json(), embedded_permissions_json());
    if (!config.ok()) return config;
    // The window code describes these pixels to GdkPixbuf with fixed dimensions, so the byte count
    // has to agree with them.
    if (embedded_icon_rgba().size() != kIconBytes) return Error{"the window icon is not 32 × 32 RGBA"};
    config.value().icon_rgba = embedded_icon_rgba();
    config.value().assets = embedded_assets();
    const std::string entry = "/" + config.value().window.page;
    const Asset* found = find_asset(config.value().assets, entry);
    // Comparing the key as well accepts only an asset stored under exactly this path, such as
    // "/index.html" for the page "index.html".
    if (found == nullptr || found->key != entry) return Error{"the embedded page has no entry document"};
    return config;
}

}  // namespace paceloom::shell
