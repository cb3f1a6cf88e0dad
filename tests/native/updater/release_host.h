// The shared set-up of the updater's end-to-end tests: two HTTPS release hosts on 127.0.0.1 trusted
// through a test certificate, a throw-away release key, and options pointing an updater at them.
#pragma once

#include <string>

#include "support/temp_dir.h"
#include "updater/https_server.h"
#include "updater/tools.h"
#include "updater/updater.h"

namespace paceloom::testing {

inline constexpr const char* kManifestPath = "/releases/latest.json";
inline constexpr const char* kRunningVersion = "0.10.6";

class ReleaseHosts {
public:
    ReleaseHosts();

    // A manifest offering `version` with the given package address and signature for every kind.
    static std::string manifest(const std::string& version, const std::string& url, const std::string& signature);

    // Options for an updater of version 0.10.6 asking `hosts` (main and second by default).
    updater::UpdaterOptions options(std::vector<std::string> hosts = {}) const;

    TempDir dir;
    Certificate certificate;
    HttpsServer main;
    HttpsServer second;
    SigningKey key;
};

}  // namespace paceloom::testing
