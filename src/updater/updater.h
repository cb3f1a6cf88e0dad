// The self-updater: asks the release hosts whether a newer release exists, then downloads its package,
// verifies the minisign signature against the release key and installs it in the way this installation
// was installed. Both calls block; the shell runs them on a worker thread and forwards the download
// events to the page in order.
//
//   Updater updater(product_options(appimage_from_environment, temp_dir));
//   auto found = updater.check(std::chrono::milliseconds(15000));
//   if (found.ok() && found.value()) {
//       Status installed = updater.download_and_install(*found.value(), [](const DownloadEvent& e) { ... });
//   }
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "updater/https_fetch.h"
#include "updater/manifest.h"

namespace paceloom::updater {

struct UpdaterOptions {
    // Tried in order: https origins ("https://releases.paceloom.app"), or whole manifest URL templates with
    // {{current_version}}, {{target}} and {{arch}} as the host configuration writes them.
    std::vector<std::string> endpoints;
    std::string public_key;          // base64 of the minisign public-key text
    std::string current_version;     // a semantic version
    // The running AppImage ($APPIMAGE), when the program runs as one; it is then what an update replaces.
    std::optional<std::filesystem::path> appimage;
    PackageKind system_package = PackageKind::Deb;  // the kind installed when not an AppImage
    // The command that installs a deb or rpm, before the package path; empty for the kind's default
    // (pkexec dpkg -i, pkexec rpm -U).
    std::vector<std::string> installer;
    std::filesystem::path temp_dir;  // where a deb or rpm waits until it is installed
    std::string ca_file;             // an extra trusted certificate authority (tests); empty in the product
};

// The options of this build (release hosts, key, version, package kind and installer from the build
// settings). The caller passes $APPIMAGE (when set) and the temporary folder.
UpdaterOptions product_options(std::optional<std::filesystem::path> appimage, std::filesystem::path temp_dir);

// The installer command for a deb or rpm when none is configured.
std::vector<std::string> default_installer(PackageKind kind);

class Updater {
public:
    explicit Updater(UpdaterOptions options);

    // The newer release for this installation, or none (the server answered 204, or its release is not
    // newer). `timeout` bounds each host's request; a failing host is followed by the next one. When none
    // answers, the error names each host with its reason in a short lower-case phrase ("releases.example
    // and mirror.example: HTTP status 500"), for the page to place inside its own sentence.
    Result<std::optional<Update>> check(std::chrono::milliseconds timeout) const;

    // Downloads `update`'s package to a private file, verifies it and installs it. Nothing is installed
    // or changed unless the signature verifies. Refused while another install of this updater runs.
    Status download_and_install(const Update& update, const DownloadListener& listener);

private:
    Status install(const Update& update, const DownloadListener& listener) const;

    UpdaterOptions options_;
    std::atomic<bool> installing_{false};
};

}  // namespace paceloom::updater
