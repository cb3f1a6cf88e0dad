/*
 * Turns a release server's JSON answer into the update this installation could take. read_manifest
 * checks the running version first, then the document, then the offered version, and calls
 * read_package only once the offer is known to be newer. A result therefore has three outcomes: an
 * error, an empty optional for nothing newer, or a filled Update. platform_key ties a package kind
 * to its entry in the manifest.
 */
#include "updater/manifest.h"

#include <array>

#include <fmt/format.h>

#include "json/record.h"
#include "updater/semver.h"

namespace paceloom::updater {

namespace {

// Each name here is spelled again in a read below, so a renamed field has to change in both
// places.
constexpr std::array<std::string_view, 4> kManifestFields = {"version", "pub_date", "notes", "platforms"};
constexpr std::array<std::string_view, 2> kPackageFields = {"url", "signature"};

// The reader's own text (a line and column, the field the reader expected) helps nobody who reads it in
// the Updates card: any answer that is not a manifest of this form gets the one text.
Error unreadable() { return Error{"the answer is not a readable release manifest"}; }

std::string_view package_name(PackageKind kind) {
    switch (kind) {
        case PackageKind::AppImage: return "AppImage";
        case PackageKind::Deb: return "deb package";
        case PackageKind::Rpm: return "rpm package";
    }
    return "package";
}

// A missing or non-object "platforms" makes the whole manifest unreadable, while a missing entry
// for this kind gets its own message, because the release may still serve other kinds. Entries for
// other kinds are not looked at, so a malformed one does not matter here.
Result<Package> read_package(const json::RecordReader& manifest, PackageKind kind) {
    const auto platforms = manifest.value("platforms");
    if (!platforms.ok() || !platforms.value().is_object()) return unreadable();
    const auto key = std::string(platform_key(kind));
    const auto entry = platforms.value().find(key);
    if (entry == platforms.value().end()) {
        return Error{fmt::format("the new release has no {} for this installation", package_name(kind))};
    }
    auto reader = json::RecordReader::open(*entry, key, kPackageFields, json::ArrayForm::Refused);
    if (!reader.ok()) return unreadable();
    Package package{kind, {}, {}};
    FirstError first;
    // Both fields are taken before the single check below, so either one failing rejects the
    // package.
    first.take(reader.value().text("url"), package.url);
    first.take(reader.value().text("signature"), package.signature);
    if (first.failed()) return unreadable();
    return package;
}

}  // namespace

// These strings are the manifest's own keys, so changing one here makes read_package miss the
// entry that servers publish.
std::string_view platform_key(PackageKind kind) {
    switch (kind) {
        case PackageKind::AppImage: return "linux-x86_64-appimage";
        case PackageKind::Deb: return "linux-x86_64-deb";
        case PackageKind::Rpm: return "linux-x86_64-rpm";
    }
    return "";
}

Result<std::optional<Update>> read_manifest(std::string_view body, std::string_view current_version,
                                            PackageKind kind) {
    const auto current = parse_semver(current_version);
    if (!current) return Error{fmt::format("the running version \"{}\" is not a semantic version", current_version)};
    const auto document = json::parse(body);
    if (!document.ok()) return unreadable();
    auto reader = json::RecordReader::open(document.value(), "manifest", kManifestFields, json::ArrayForm::Refused);
    if (!reader.ok()) return unreadable();
    Update update;
    update.current_version = std::string(current_version);
    FirstError first;
    first.take(reader.value().text("version"), update.version);
    first.take(reader.value().optional_text("pub_date"), update.date);
    first.take(reader.value().optional_text("notes"), update.body);
    if (first.failed()) return unreadable();
    // The version is shown in the offer and on its Install button: a longer text is no release's version.
    const auto offered = update.version.size() <= kMaxVersionLength ? parse_semver(update.version) : std::nullopt;
    if (!offered) return Error{"the offered version is not a version number"};
    // Equality counts as not newer, and build metadata does not take part: running "1.2.0" and
    // offered "1.2.0+5" compare as 0 and yield no update. Returning before read_package means an
    // old release without this kind of package is no error.
    if (compare(*offered, *current) <= 0) return std::optional<Update>{};
    auto package = read_package(reader.value(), kind);
    if (!package.ok()) return package.failure();
    update.package = std::move(package).value();
    return std::optional<Update>{std::move(update)};
}

}  // namespace paceloom::updater
