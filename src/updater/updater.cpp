/*
 * Finds a newer release and installs it. check asks the endpoints one after another, lets
 * read_manifest judge each answer, and gathers the reasons of failing hosts into one error.
 * download_and_install takes the Update that check produced and lets one install run at a time;
 * install then downloads into a PrivateFile, verifies the signature and hands the file over
 * according to its package kind. The options are fixed at construction, and the atomic flag is the
 * only state that changes afterwards.
 */
#include "updater/updater.h"

#include <cctype>
#include <utility>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "common/version.h"
#include "updater/installer.h"
#include "updater/minisign.h"
#include "updater/private_file.h"
#include "updater/release_channel.h"

namespace paceloom::updater {

namespace {

constexpr const char* kManifestPath = "/releases/latest.json";

// Empty pieces are dropped, so "a;;b;" gives "a" and "b", and an empty setting gives an empty
// list.
std::vector<std::string> split_setting(std::string_view text) {
    std::vector<std::string> parts;
    while (!text.empty()) {
        const auto end = text.find(';');
        if (end != 0) parts.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return parts;
}

// Percent-encodes all but the unreserved characters, so a version with '+' metadata stays one value.
std::string query_value(std::string_view text) {
    std::string out;
    for (const unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) out.push_back(static_cast<char>(c));
        else out += fmt::format("%{:02X}", c);
    }
    return out;
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes behind the inserted text, so a replacement that contains the placeholder
    // is not expanded again. `from` must not be empty, since an empty text is found at every
    // position.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// An endpoint is either a host origin, which gets the standard manifest path and query, or a whole URL
// template in the host configuration's form ("…/latest.json?v={{current_version}}&os={{target}}&arch={{arch}}").
std::string manifest_url(std::string_view endpoint, std::string_view version) {
    if (endpoint.find("{{") == std::string_view::npos) {
        while (endpoint.ends_with('/')) endpoint.remove_suffix(1);
        return fmt::format("{}{}?v={}&os=linux&arch=x86_64", endpoint, kManifestPath, query_value(version));
    }
    std::string url(endpoint);
    replace_all(url, "{{current_version}}", query_value(version));
    replace_all(url, "{{target}}", "linux");
    replace_all(url, "{{arch}}", "x86_64");
    return url;
}

// The host (with any port) of an address: what a failure names, so the person reads which server failed
// (as the Updates card names it), not the path and query that were asked.
std::string_view host_of(std::string_view url) {
    const auto scheme = url.find("://");
    if (scheme != std::string_view::npos) url.remove_prefix(scheme + 3);
    const auto end = url.find_first_of("/?#");
    return end == std::string_view::npos ? url : url.substr(0, end);
}

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The last name is joined with " and ", earlier ones with a comma.
        if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
        out += names[i];
    }
    return out;
}

// Why each host gave no answer, one phrase per reason with the hosts that gave it: "a and b: HTTP status
// 500", or "a: no answer in time; b: HTTP status 500".
class Failures {
public:
    void add(std::string_view host, std::string reason) {
        // Reasons are grouped by identical text and stay in the order they first occurred, so
        // hosts that fail alike share one phrase.
        for (auto& [known, hosts] : reasons_) {
            if (known == reason) {
                hosts.emplace_back(host);
                return;
            }
        }
        reasons_.push_back({std::move(reason), {std::string(host)}});
    }

    bool empty() const { return reasons_.empty(); }

    std::string text() const {
        std::vector<std::string> parts;
        for (const auto& [reason, hosts] : reasons_) parts.push_back(fmt::format("{}: {}", listed(hosts), reason));
        return fmt::format("{}", fmt::join(parts, "; "));
    }

private:
    // Pairs of a reason and its hosts; a vector rather than a map, to keep the order of the
    // attempts.
    std::vector<std::pair<std::string, std::vector<std::string>>> reasons_;
};

bool is_https(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    // The bare scheme with nothing behind it is refused too.
    if (url.size() <= kScheme.size()) return false;
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    }
    return true;
}

// Clears the running flag when an install ends, however it ends.
class RunningGuard {
public:
    explicit RunningGuard(std::atomic<bool>& flag) : flag_(flag) {}
    ~RunningGuard() { flag_.store(false); }
    RunningGuard(const RunningGuard&) = delete;
    RunningGuard& operator=(const RunningGuard&) = delete;

private:
    // A reference to the updater's flag, which has to outlive the guard.
    std::atomic<bool>& flag_;
};

}  // namespace

UpdaterOptions product_options(std::optional<std::filesystem::path> appimage, std::filesystem::path temp_dir) {
    UpdaterOptions options;
    options.endpoints = split_setting(kReleaseHosts);
    options.public_key = kUpdatePublicKey;
    options.current_version = kVersion;
    options.appimage = std::move(appimage);
    // Any setting other than "rpm" selects deb.
    options.system_package = std::string_view(kSystemPackage) == "rpm" ? PackageKind::Rpm : PackageKind::Deb;
    options.installer = split_setting(kPackageInstaller);
    options.temp_dir = std::move(temp_dir);
    return options;
}

std::vector<std::string> default_installer(PackageKind kind) {
    if (kind == PackageKind::Rpm) return {"pkexec", "rpm", "-U"};
    return {"pkexec", "dpkg", "-i"};
}

Updater::Updater(UpdaterOptions options) : options_(std::move(options)) {}

Result<std::optional<Update>> Updater::check(std::chrono::milliseconds timeout) const {
    // Running as an AppImage takes precedence over the system package kind, so the manifest is
    // read for the form that is actually running.
    const PackageKind kind = options_.appimage ? PackageKind::AppImage : options_.system_package;
    Failures failures;
    for (const auto& endpoint : options_.endpoints) {
        const std::string url = manifest_url(endpoint, options_.current_version);
        // A view into this iteration's url; Failures copies the name, so it may outlast the loop
        // step.
        const std::string_view host = host_of(url);
        const auto answer = fetch_text(url, timeout, options_.ca_file);
        if (!answer.ok()) {
            failures.add(host, answer.error());
            continue;
        }
        // A 204 is a full answer, not a failure: it ends the search without asking the remaining
        // hosts.
        if (answer.value().status == 204) return std::optional<Update>{};
        if (answer.value().status != 200) {
            failures.add(host, fmt::format("HTTP status {}", answer.value().status));
            continue;
        }
        auto update = read_manifest(answer.value().body, options_.current_version, kind);
        // An ok result may hold no update, and that also ends the search. An unreadable manifest,
        // or a newer release without this package kind, counts as this host's failure and the next
        // one is tried.
        if (update.ok()) return update;
        failures.add(host, update.error());
    }
    // Each pass through the loop either returns or records a failure, so an empty list means there
    // were no endpoints.
    if (failures.empty()) return Error{"no update server is configured"};
    return Error{failures.text()};
}

Status Updater::download_and_install(const Update& update, const DownloadListener& listener) {
    // The exchange sets the flag and tells whether it was already set in one atomic step, so of
    // two simultaneous calls only one goes on. The guard is created after this test; created
    // earlier, a refused call would clear the flag of the install still running.
    if (installing_.exchange(true)) return Error{"An update is already being installed."};
    RunningGuard guard(installing_);
    return install(update, listener);
}

// The address, key and package kind are checked before anything is created or downloaded, so these
// errors cost no transfer. From then on each early return destroys the PrivateFile, which deletes
// the partial or rejected download.
Status Updater::install(const Update& update, const DownloadListener& listener) const {
    const Package& package = update.package;
    if (!is_https(package.url)) return Error{"The update package address does not use HTTPS; it was not downloaded."};
    const auto key = parse_public_key(options_.public_key);
    if (!key.ok()) return key.failure();
    const bool appimage = package.kind == PackageKind::AppImage;
    if (appimage && !options_.appimage) {
        return Error{"This update is for the AppImage, but Paceloom is not running as one."};
    }
    // An AppImage is downloaded next to the old one, so the final rename stays on one file system.
    auto file = appimage ? PrivateFile::create(options_.appimage->parent_path(), ".paceloom-update-", "")
                         : PrivateFile::create(options_.temp_dir, "paceloom-update-",
                                               package.kind == PackageKind::Rpm ? ".rpm" : ".deb");
    if (!file.ok()) return file.failure();
    // Ownership moves out of the result, leaving this one object to close and delete the file.
    PrivateFile downloaded = std::move(file).value();
    if (Status got = download_to_file(package.url, downloaded.fd(), options_.ca_file, listener); !got.ok()) return got;
    // Verification must stay between the download and both ways of installing, since neither call
    // below is given the signature.
    if (Status verified = verify_file(downloaded.path(), package.signature, key.value()); !verified.ok()) {
        return verified;
    }
    if (appimage) return replace_appimage(downloaded, *options_.appimage);
    // The file is deleted when this function returns, which works because run_installer waits for
    // the command to finish. A configured command replaces the default entirely.
    return run_installer(options_.installer.empty() ? default_installer(package.kind) : options_.installer,
                         downloaded.path());
}

}  // namespace paceloom::updater
