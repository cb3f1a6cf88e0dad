// The release manifest the update server answers with:
//   {"version", "pub_date", "notes", "platforms": {"linux-x86_64-appimage" | "linux-x86_64-deb" |
//    "linux-x86_64-rpm": {"url", "signature"}}}
// read into the update this installation would take: the package of its own kind, or none when the
// release is not newer than the running version.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace paceloom::updater {

enum class PackageKind { AppImage, Deb, Rpm };

// "linux-x86_64-appimage", "linux-x86_64-deb" or "linux-x86_64-rpm".
std::string_view platform_key(PackageKind kind);

struct Package {
    PackageKind kind = PackageKind::Deb;
    std::string url;
    std::string signature;  // base64 of the whole minisign signature text
};

struct Update {
    std::string version;
    std::optional<std::string> date;  // the manifest's pub_date, as written
    std::optional<std::string> body;  // the release notes in the changelog format
    std::string current_version;
    Package package;
};

// The longest version text a manifest may offer; room for a pre-release and build metadata.
inline constexpr std::size_t kMaxVersionLength = 64;

// `current_version` must be a semantic version. Fails when the answer is not a manifest, its version is
// not a semantic version of at most kMaxVersionLength characters, or a newer release offers no package of
// `kind`. Error texts are short lower-case phrases, for the caller to place after a host's name.
Result<std::optional<Update>> read_manifest(std::string_view body, std::string_view current_version,
                                            PackageKind kind);

}  // namespace paceloom::updater
