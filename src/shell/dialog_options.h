// What the page asks of a file or message dialog, read from the service's arguments:
//   open:    {title?, multiple?, directory?, defaultPath?, filters?: [{name, extensions: ["fit", ...]}]}
//   save:    {title?, defaultPath?, filters?}
//   message: {message, title?, kind?: "info" | "warning" | "error"}
// and how an answer goes back: null when cancelled, else a path, or a list of paths for `multiple`.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "json/record.h"

namespace paceloom::shell {

struct FileFilter {
    std::string name;
    std::vector<std::string> extensions;  // without the dot
};

struct FileDialogOptions {
    std::string title;
    bool multiple = false;
    bool directory = false;
    std::optional<std::string> default_path;
    std::vector<FileFilter> filters;
};

enum class MessageKind { Info, Warning, Error };

struct MessageOptions {
    std::string message;
    std::string title;
    MessageKind kind = MessageKind::Info;
};

Result<FileDialogOptions> read_open_options(const json::Json& args);
Result<FileDialogOptions> read_save_options(const json::Json& args);
Result<MessageOptions> read_message_options(const json::Json& args);

// A glob that matches the extension in any letter case ("fit" → "*.[fF][iI][tT]"); glob characters in
// the extension match only themselves.
std::string extension_pattern(std::string_view extension);

// A typed save name without any of the filters' extensions (in any letter case) gets the first filter's
// first extension, so the overwrite check looks at the file that will really be written; unchanged
// without filters.
std::string with_filter_extension(const std::string& path, const std::vector<FileFilter>& filters);

// The page's answer for the chosen paths: null for none, one path, or the list when several were allowed.
json::Json dialog_answer(const std::vector<std::string>& paths, bool multiple);

}  // namespace paceloom::shell
