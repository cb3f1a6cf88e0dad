/*
 * Sets up the hosts, key and options that the end-to-end tests share, and writes manifests that
 * name one package for all three kinds.
 */
#include "updater/release_host.h"

#include <nlohmann/json.hpp>

namespace paceloom::testing {

// Relies on the declaration order in the class: dir exists before the certificate is made in it,
// and the certificate before the hosts that use it.
ReleaseHosts::ReleaseHosts()
    : certificate(make_loopback_certificate(dir.path())), main(certificate), second(certificate),
      key(dir.path(), "release") {}

std::string ReleaseHosts::manifest(const std::string& version, const std::string& url, const std::string& signature) {
    nlohmann::ordered_json document = {{"version", version}, {"pub_date", "2026-12-20T10:00:00Z"},
                                       {"notes", "## " + version + " · 2026-12-20\n- Faster"}};
    for (const char* platform : {"linux-x86_64-appimage", "linux-x86_64-deb", "linux-x86_64-rpm"}) {
        // The query shows in the recorded requests which kind was chosen; the host ignores it when
        // matching paths.
        document["platforms"][platform] = {{"url", url + "?for=" + platform}, {"signature", signature}};
    }
    return document.dump();
}

updater::UpdaterOptions ReleaseHosts::options(std::vector<std::string> hosts) const {
    updater::UpdaterOptions options;
    options.endpoints = hosts.empty() ? std::vector<std::string>{main.origin(), second.origin()} : std::move(hosts);
    options.public_key = key.public_key();
    options.current_version = kRunningVersion;
    options.temp_dir = dir.path();
    options.ca_file = certificate.cert.string();
    return options;
}

}  // namespace paceloom::testing
