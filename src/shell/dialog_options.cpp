/*
 * Turns the page's JSON arguments into typed dialog options, and helps turn the dialog's result
 * back into an answer. The three readers open the arguments against a fixed list of field names,
 * collect the fields and return either complete options or an error; open and save share one
 * reader. The extension helpers serve both ends: one builds the glob shown in the chooser, the
 * other completes a typed save name. Nothing here touches GTK or keeps state.
 */
#include "shell/dialog_options.h"

#include <array>
#include <cctype>
#include <filesystem>

namespace paceloom::shell {

namespace {

constexpr std::array<std::string_view, 5> kOpenFields = {"title", "multiple", "directory", "defaultPath", "filters"};
constexpr std::array<std::string_view, 3> kSaveFields = {"title", "defaultPath", "filters"};
constexpr std::array<std::string_view, 3> kMessageFields = {"message", "title", "kind"};
constexpr std::array<std::string_view, 2> kFilterFields = {"name", "extensions"};

// A filter needs a name and at least one extension; a missing list and an empty one are refused
// alike. with_filter_extension can therefore count on a first extension in filters read here.
Result<FileFilter> read_filter(const json::Json& value) {
    auto reader = json::RecordReader::open(value, "FileFilter", kFilterFields, json::ArrayForm::Refused);
    if (!reader.ok()) return reader.failure();
    FileFilter filter;
    FirstError first;
    first.take(reader.value().text("name"), filter.name);
    std::optional<std::vector<std::string>> extensions;
    first.take(reader.value().optional_text_list("extensions"), extensions);
    if (first.failed()) return first.error();
    if (!extensions || extensions->empty()) return Error{"a file filter names no extension"};
    filter.extensions = std::move(*extensions);
    return filter;
}

// A missing field means no filters and is not an error. One bad entry fails the whole list, so a
// dialog is not shown with part of its filters.
Result<std::vector<FileFilter>> read_filters(const json::RecordReader& reader) {
    std::vector<FileFilter> filters;
    const json::Json* list = reader.find("filters");
    if (list == nullptr) return filters;
    if (!list->is_array()) return json::invalid_type(*list, "a sequence");
    for (const auto& item : *list) {
        auto filter = read_filter(item);
        if (!filter.ok()) return filter.failure();
        filters.push_back(std::move(filter).value());
    }
    return filters;
}

// The length is a template parameter because the open and save field lists differ in size.
template <std::size_t N>
Result<FileDialogOptions> read_file_options(const json::Json& args, const std::array<std::string_view, N>& fields,
                                            bool can_choose_several) {
    auto reader = json::RecordReader::open(args, "dialog options", fields, json::ArrayForm::Refused);
    if (!reader.ok()) return reader.failure();
    const auto& r = reader.value();
    FileDialogOptions options;
    FirstError first;
    std::optional<std::string> title;
    first.take(r.optional_text("title"), title);
    first.take(r.optional_text("defaultPath"), options.default_path);
    std::optional<bool> multiple, directory;
    // The save list does not contain these two fields, so they are not looked up for it and both
    // fall back to false below.
    if (can_choose_several) {
        first.take(r.optional_boolean("multiple"), multiple);
        first.take(r.optional_boolean("directory"), directory);
    }
    first.take(read_filters(r), options.filters);
    if (first.failed()) return first.error();
    options.title = title.value_or("");
    options.multiple = multiple.value_or(false);
    options.directory = directory.value_or(false);
    return options;
}

}  // namespace

Result<FileDialogOptions> read_open_options(const json::Json& args) { return read_file_options(args, kOpenFields, true); }

Result<FileDialogOptions> read_save_options(const json::Json& args) { return read_file_options(args, kSaveFields, false); }

Result<MessageOptions> read_message_options(const json::Json& args) {
    auto reader = json::RecordReader::open(args, "message options", kMessageFields, json::ArrayForm::Refused);
    if (!reader.ok()) return reader.failure();
    MessageOptions options;
    FirstError first;
    std::optional<std::string> title, kind;
    first.take(reader.value().text("message"), options.message);
    first.take(reader.value().optional_text("title"), title);
    first.take(reader.value().optional_text("kind"), kind);
    if (first.failed()) return first.error();
    options.title = title.value_or("");
    // A missing kind means "info". The comparison is exact, so "Warning" with a capital is
    // refused.
    const std::string k = kind.value_or("info");
    if (k == "info") options.kind = MessageKind::Info;
    else if (k == "warning") options.kind = MessageKind::Warning;
    else if (k == "error") options.kind = MessageKind::Error;
    else return Error{"the message kind is not info, warning or error"};
    return options;
}

// "mp3" becomes "*.[mM][pP]3" and "tar.g?" becomes "*.[tT][aA][rR].[gG][?]": letters turn into
// pairs, glob characters are bracketed, and digits and dots stay as they are.
std::string extension_pattern(std::string_view extension) {
    std::string pattern = "*.";
    for (const char c : extension) {
        const unsigned char u = static_cast<unsigned char>(c);
        // The limit to ASCII keeps the bytes of a multi-byte UTF-8 character together; a locale
        // that took one of them for a letter would otherwise split the character with brackets.
        if (std::isalpha(u) != 0 && u < 0x80) {
            pattern += '[';
            pattern += static_cast<char>(std::tolower(u));
            pattern += static_cast<char>(std::toupper(u));
            pattern += ']';
        } else if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\') {
            pattern += '[';
            pattern += c;
            pattern += ']';
        } else {
            pattern += c;
        }
    }
    return pattern;
}

namespace {

// For "a.FIT" and "fit" the dot is expected at index 5 - 3 - 1 = 1, and the last three characters
// are then compared without case. The size test comes first because the index would wrap around
// for a name no longer than the extension.
bool ends_with_extension(const std::string& name, std::string_view extension) {
    if (name.size() <= extension.size() || name[name.size() - extension.size() - 1] != '.') return false;
    for (std::size_t i = 0; i < extension.size(); ++i) {
        const auto a = static_cast<unsigned char>(name[name.size() - extension.size() + i]);
        const auto b = static_cast<unsigned char>(extension[i]);
        if (std::tolower(a) != std::tolower(b)) return false;
    }
    return true;
}

}  // namespace

// With "fit" as the only extension, "/data/run.v2" becomes "/data/run.v2.fit", while
// "/data/run.FIT" is returned unchanged. An extension of a later filter is accepted too, whichever
// filter was selected in the dialog.
std::string with_filter_extension(const std::string& path, const std::vector<FileFilter>& filters) {
    if (filters.empty() || filters.front().extensions.empty()) return path;
    const std::string name = std::filesystem::path(path).filename().string();
    for (const auto& filter : filters) {
        for (const auto& extension : filter.extensions) {
            if (ends_with_extension(name, extension)) return path;
        }
    }
    return path + "." + filters.front().extensions.front();
}

json::Json dialog_answer(const std::vector<std::string>& paths, bool multiple) {
    // Tested before `multiple`, so a cancelled multiple choice answers null and not an empty list.
    if (paths.empty()) return nullptr;
    if (!multiple) return paths.front();
    return json::text_list(paths);
}

}  // namespace paceloom::shell
