#include "garmin/key.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include <sys/stat.h>

#include <fmt/format.h>

#include "common/regular_file.h"
#include "files_import/replace_file.h"
#include "garmin/client.h"
#include "common/text.h"
#include "garmin/text.h"
#include "json/writer.h"

namespace paceloom::garmin {

namespace {

namespace fs = std::filesystem;

template <class Reason>
Error os_error(const Reason& reason) {
    return Error{os_error_text(reason)};
}

// A key is a few dozen characters; a larger file is no key file.
constexpr std::size_t kKeyFileLimit = 4096;

// The trimmed text of a key file; a missing, unreadable, non-UTF-8 or blank file holds no key, and so does
// anything but a regular file of at most kKeyFileLimit bytes: a FIFO or a device in its place must neither
// block the lookup nor fill memory.
std::optional<std::string> read_key_file(const fs::path& path, Links links) {
    auto file = RegularFile::open(path, links);
    if (!file.ok() || file.value().size() > kKeyFileLimit) return std::nullopt;
    auto text = file.value().read_at_most(kKeyFileLimit + 1);
    if (!text.ok() || text.value().size() > kKeyFileLimit || !text::valid_utf8(text.value())) return std::nullopt;
    const auto key = text::trim_white_space(text.value());
    if (key.empty()) return std::nullopt;
    return std::string(key);
}

}  // namespace

std::optional<FoundKey> load_key(const fs::path& data_dir, const std::optional<fs::path>& home) {
    // The program writes its key file itself, never as a link: a link there would have the key lookup send
    // whatever file it names to Garmin. The legacy file is the user's own and may well be a link.
    if (auto key = read_key_file(data_dir / kKeyFileName, Links::Refuse))
        return FoundKey{*key, std::string(kSourceSettings)};
    if (!home) return std::nullopt;
    auto legacy = read_key_file(*home / ".config" / "paceloom" / "garmin_token", Links::Follow);
    if (!legacy) return std::nullopt;
    // A failed copy is retried by the next lookup; the key is good either way.
    (void)save_key(data_dir, *legacy);
    return FoundKey{*legacy, std::string(kSourceLegacy)};
}

std::optional<FoundKey> load_key(const fs::path& data_dir) {
    const char* home = std::getenv("HOME");
    if (home == nullptr) return load_key(data_dir, std::nullopt);
    return load_key(data_dir, fs::path(home));
}

Status save_key(const fs::path& data_dir, std::string_view key) {
    std::error_code error;
    fs::create_directories(data_dir, error);
    if (error) return os_error(error);
    const fs::path path = data_dir / kKeyFileName;
    // A FIFO or a device in the key file's place is refused rather than replaced: something put it there.
    // A symbolic link is replaced itself by the rename below, so the key never lands in the file it names.
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode))
        return Error{"the key file is not a regular file"};
    // The key is for the user alone, also where an older version made the file readable by others.
    return files_import::replace_file(path, text::trim_white_space(key), {.create = 0600, .exact = 0600});
}

Status clear_key(const fs::path& data_dir) {
    std::error_code error;
    fs::remove(data_dir / kKeyFileName, error);
    if (error) return os_error(error);
    return {};
}

Result<Client> connect_with_saved_key(const fs::path& data_dir, std::string_view origin) {
    auto key = load_key(data_dir);
    if (!key) return Error{std::string(kNoKey)};
    return Client::connect(origin, key->key);
}

Status set_key(const fs::path& data_dir, std::string_view key, std::string_view origin) {
    const auto trimmed = text::trim_white_space(key);
    if (trimmed.empty()) return Error{"Paste your Garmin personal API key first."};
    auto client = Client::connect(origin, trimmed);
    if (!client.ok()) return client.failure();
    return save_key(data_dir, trimmed);
}

GarminStatus make_status(const std::optional<FoundKey>& key, const db::Settings& settings) {
    GarminStatus status;
    status.has_key = key.has_value();
    if (key) status.key_source = key->source;
    if (auto last = settings.find("garmin_last_sync"); last != settings.end())
        status.last_sync = last->second;
    auto on_start = settings.find("garmin_sync_on_start");
    status.sync_on_start = on_start == settings.end() || on_start->second != "0";
    return status;
}

std::string status_json(const GarminStatus& status) {
    json::Json out;
    out["hasKey"] = status.has_key;
    out["keySource"] = status.key_source ? json::Json(*status.key_source) : json::Json(nullptr);
    out["lastSync"] = status.last_sync ? json::Json(*status.last_sync) : json::Json(nullptr);
    out["syncOnStart"] = status.sync_on_start;
    return json::dump(out);
}

}  // namespace paceloom::garmin
