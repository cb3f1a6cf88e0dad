// The user's Garmin personal API key: kept only in the file `garmin_key` of the data directory (mode
// 0600), never in the database or an answer. A key left by older versions under
// ~/.config/paceloom/garmin_token is copied in on the first lookup that finds no key of its own.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "db/settings.h"

namespace paceloom::garmin {

inline constexpr std::string_view kKeyFileName = "garmin_key";
inline constexpr std::string_view kSourceSettings = "settings";
inline constexpr std::string_view kSourceLegacy = "imported from ~/.config/paceloom";
inline constexpr std::string_view kNoKey = "No Garmin key yet: add it in Settings.";

class Client;

struct FoundKey {
    std::string key;
    std::string source;
};

// The saved key, else the legacy key under `home` (copied into the data directory), else nothing.
std::optional<FoundKey> load_key(const std::filesystem::path& data_dir,
                                 const std::optional<std::filesystem::path>& home);
// The same, with the home directory named by $HOME.
std::optional<FoundKey> load_key(const std::filesystem::path& data_dir);

// Writes the trimmed key whole into `garmin_key`, creating the directory; the file ends up mode 0600.
Status save_key(const std::filesystem::path& data_dir, std::string_view key);
// Removes `garmin_key`; a missing file is no error.
Status clear_key(const std::filesystem::path& data_dir);

// The saved key (as load_key finds it) exchanged for a token at `origin`; kNoKey when there is none.
Result<Client> connect_with_saved_key(const std::filesystem::path& data_dir, std::string_view origin);

// The garmin_set_key command: checks the key with Garmin at `origin`, then saves it. A refused key leaves
// the saved one in place.
Status set_key(const std::filesystem::path& data_dir, std::string_view key, std::string_view origin);

struct GarminStatus {
    bool has_key = false;
    std::optional<std::string> key_source;
    std::optional<std::string> last_sync;
    bool sync_on_start = true;
};

GarminStatus make_status(const std::optional<FoundKey>& key, const db::Settings& settings);
// {"hasKey","keySource","lastSync","syncOnStart"}.
std::string status_json(const GarminStatus& status);

}  // namespace paceloom::garmin
