/*
 * Registers the services that show file and message dialogs for the page, and answers each request
 * from the dialog's response signal. A request is parsed into options, then a dialog is shown and
 * the handler returns at once, so the main loop keeps running while the dialog is open. The
 * responder travels in a heap record owned by the signal connection and is freed along with it. A
 * save name that gains an extension may lead to a second dialog, which takes over the responder.
 * Test scripts can answer the file dialogs before GTK is involved, but not the message dialogs.
 */
#include "shell/file_dialogs.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "json/writer.h"
#include "shell/dialog_script.h"
#include "shell/gobject_ptr.h"

namespace paceloom::shell {

namespace {

// Allocated when the response signal is connected and deleted by that connection's destroy
// notifier, so the handler must not delete it itself.
struct PendingChoice {
    lib::Respond respond;
    bool multiple;
    // Set for a save dialog: its filters complete a name typed without an extension.
    std::optional<std::vector<FileFilter>> save_filters;
    GtkWindow* window;
};

// A save name completed with its extension names a file the chooser's own overwrite check never saw: the
// same question is asked for it, answered from its response signal like every dialog here.
struct PendingReplace {
    lib::Respond respond;
    std::string path;
};

void on_replace_response(GtkDialog* question, gint response, gpointer data) noexcept {
    auto* pending = static_cast<PendingReplace*>(data);
    try {
        std::vector<std::string> paths;
        // Cancel and closing the window both leave the list empty, which the page receives as
        // null, the same as a cancelled file dialog.
        if (response == GTK_RESPONSE_ACCEPT) paths.push_back(pending->path);
        pending->respond(lib::Answer::json(json::dump(dialog_answer(paths, false))));
    } catch (...) {
        // The page's promise stays open; nothing may unwind into GLib.
    }
    // Destroying the question drops its signal connection and with it the pending record, so this
    // must come after the last use of `pending`.
    gtk_widget_destroy(GTK_WIDGET(question));
}

// Returns while the question is still open. The responder moves into the question's record, so
// from here on the question alone answers the page.
void ask_replace(GtkWindow* window, std::string path, lib::Respond respond) {
    const std::string name = std::filesystem::path(path).filename().string();
    GtkWidget* question = gtk_message_dialog_new(window, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                                 GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE,
                                                 "A file named “%s” already exists. Do you want to replace it?", name.c_str());
    gtk_dialog_add_buttons(GTK_DIALOG(question), "_Cancel", GTK_RESPONSE_CANCEL, "_Replace", GTK_RESPONSE_ACCEPT, nullptr);
    g_signal_connect_data(question, "response", G_CALLBACK(on_replace_response), new PendingReplace{std::move(respond), std::move(path)},
                          [](gpointer data, GClosure*) { delete static_cast<PendingReplace*>(data); }, GConnectFlags{});
    gtk_widget_show(question);
}

// True when the completed path must be confirmed first; the question then answers the page.
bool needs_replace_question(const std::string& chosen, const std::string& completed) {
    std::error_code error;
    // An unchanged name was already confirmed by the chooser. If "/data/run" was completed to
    // "/data/run.fit", the chooser asked about the former, so the latter is looked up here.
    return completed != chosen && std::filesystem::exists(completed, error);
}

std::vector<std::string> chosen_paths(GtkFileChooser* chooser) {
    std::vector<std::string> paths;
    GSList* names = gtk_file_chooser_get_filenames(chooser);
    for (GSList* item = names; item != nullptr; item = item->next) {
        paths.emplace_back(static_cast<const char*>(item->data));
    }
    // GTK passes ownership of the list and of its strings to the caller; the paths are copied out
    // above before both are freed.
    g_slist_free_full(names, g_free);
    return paths;
}

void on_file_response(GtkNativeDialog* dialog, gint response, gpointer data) noexcept {
    auto* pending = static_cast<PendingChoice*>(data);
    // Set just before the responder is moved away or called, so that an exception thrown from
    // there does not make the catch block use it a second time.
    bool answered = false;
    try {
        std::vector<std::string> paths;
        if (response == GTK_RESPONSE_ACCEPT) paths = chosen_paths(GTK_FILE_CHOOSER(dialog));
        // A cancelled dialog has no path and skips the completion. For an open dialog save_filters
        // is unset, so its chosen names are left as they are.
        if (pending->save_filters && paths.size() == 1) {
            std::string completed = with_filter_extension(paths.front(), *pending->save_filters);
            if (needs_replace_question(paths.front(), completed)) {
                answered = true;
                ask_replace(pending->window, std::move(completed), std::move(pending->respond));
            } else {
                paths.front() = std::move(completed);
            }
        }
        if (!answered) {
            answered = true;
            pending->respond(lib::Answer::json(json::dump(dialog_answer(paths, pending->multiple))));
        }
    } catch (...) {
        if (!answered) pending->respond(lib::Answer::error("the file dialog failed"));
    }
    // The dialog was kept alive for this answer; the pending choice goes with it.
    g_object_unref(dialog);
}

// For "/data/run.fit" the chooser starts in "/data", and a save dialog also proposes "run.fit". A
// bare "run.fit" has no parent, so the folder is left to GTK; "/data/" sets the folder and
// proposes no name.
void start_in(GtkFileChooser* chooser, const std::string& default_path, bool saving) {
    const std::filesystem::path path(default_path);
    if (path.has_parent_path()) {
        gtk_file_chooser_set_current_folder(chooser, path.parent_path().c_str());
    }
    if (saving && path.has_filename()) gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
}

void show_file_dialog(GtkWindow* window, GtkFileChooserAction action, const FileDialogOptions& options,
                      lib::Respond respond) {
    const char* accept = action == GTK_FILE_CHOOSER_ACTION_SAVE ? "_Save" : "_Open";
    // The reference created here is deliberately not released in this function: on_file_response
    // drops it once the dialog has been answered.
    GtkFileChooserNative* dialog =
        gtk_file_chooser_native_new(options.title.c_str(), window, action, accept, "_Cancel");
    auto* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    gtk_file_chooser_set_select_multiple(chooser, options.multiple);
    // Covers the name exactly as typed; a name completed afterwards is checked by
    // needs_replace_question.
    if (action == GTK_FILE_CHOOSER_ACTION_SAVE) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    // File patterns have no meaning when a folder is being chosen, so filters are accepted in the
    // options but not applied.
    if (!options.directory) {
        for (const auto& filter : options.filters) gtk_file_chooser_add_filter(chooser, file_filter(filter));
    }
    if (options.default_path) start_in(chooser, *options.default_path, action == GTK_FILE_CHOOSER_ACTION_SAVE);
    std::optional<std::vector<FileFilter>> save_filters;
    if (action == GTK_FILE_CHOOSER_ACTION_SAVE) save_filters = options.filters;
    // The record passes to the signal connection, whose notifier deletes it when the dialog goes
    // away. The connection is made before the dialog is shown, so no response can be missed.
    g_signal_connect_data(dialog, "response", G_CALLBACK(on_file_response),
                          new PendingChoice{std::move(respond), options.multiple, save_filters, window},
                          [](gpointer data, GClosure*) { delete static_cast<PendingChoice*>(data); },
                          GConnectFlags{});
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

void choose_file(GtkWindow* window, GtkFileChooserAction action, const FileDialogOptions& options,
                 lib::Respond respond) {
    // A scripted answer goes to the page as it stands: no extension is added and no replace
    // question is asked.
    if (auto scripted = next_scripted_answer()) {
        if (!scripted->ok()) respond(lib::Answer::error(scripted->error()));
        else respond(lib::Answer::json(json::dump(scripted->value())));
        return;
    }
    show_file_dialog(window, action, options, std::move(respond));
}

GtkMessageType message_type(MessageKind kind) {
    switch (kind) {
        case MessageKind::Warning: return GTK_MESSAGE_WARNING;
        case MessageKind::Error: return GTK_MESSAGE_ERROR;
        case MessageKind::Info: break;
    }
    return GTK_MESSAGE_INFO;
}

void on_message_response(GtkDialog* dialog, gint, gpointer data) noexcept {
    // The page gets null whichever way the message is closed, so it learns that the dialog is over
    // but not how.
    try {
        (*static_cast<lib::Respond*>(data))(lib::Answer::json("null"));
    } catch (...) {
        // The page's promise stays open; nothing may unwind into GLib.
    }
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

void show_message(GtkWindow* window, const MessageOptions& options, lib::Respond respond) {
    // The text goes through "%s" so that percent signs from the page are shown literally.
    // DESTROY_WITH_PARENT ties the dialog's life to the window.
    GtkWidget* dialog = gtk_message_dialog_new(window, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                               message_type(options.kind), GTK_BUTTONS_OK, "%s",
                                               options.message.c_str());
    if (!options.title.empty()) gtk_window_set_title(GTK_WINDOW(dialog), options.title.c_str());
    g_signal_connect_data(dialog, "response", G_CALLBACK(on_message_response), new lib::Respond(std::move(respond)),
                          [](gpointer data, GClosure*) { delete static_cast<lib::Respond*>(data); },
                          GConnectFlags{});
    gtk_widget_show(dialog);
}

// Joins a reader and a dialog into one service handler. Bad arguments are answered with the
// reader's error before a dialog appears; otherwise the responder moves on to `show`, which must
// see that it is answered.
template <class Options>
ServiceHandler with_options(Result<Options> (*read)(const json::Json&),
                            std::function<void(const Options&, lib::Respond)> show) {
    return [read, show = std::move(show)](const json::Json& args, lib::Respond respond) {
        auto options = read(args);
        if (!options.ok()) {
            respond(lib::Answer::error(options.error()));
            return;
        }
        show(options.value(), std::move(respond));
    };
}

}  // namespace

// The filter is returned with a floating reference, which the chooser takes over when the filter
// is added; a caller that does not add it has to release it.
GtkFileFilter* file_filter(const FileFilter& filter) {
    GtkFileFilter* gtk_filter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
    for (const auto& extension : filter.extensions) {
        gtk_file_filter_add_pattern(gtk_filter, extension_pattern(extension).c_str());
    }
    return gtk_filter;
}

// The handlers keep the plain window pointer, so the window must outlive every call made through
// these services.
void add_dialog_services(ShellServices& services, GtkWindow* window) {
    services.add("shell/dialog/open",
                 with_options<FileDialogOptions>(read_open_options, [window](const auto& options, lib::Respond r) {
                     const auto action =
                         options.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
                     choose_file(window, action, options, std::move(r));
                 }));
    services.add("shell/dialog/save",
                 with_options<FileDialogOptions>(read_save_options, [window](const auto& options, lib::Respond r) {
                     choose_file(window, GTK_FILE_CHOOSER_ACTION_SAVE, options, std::move(r));
                 }));
    services.add("shell/dialog/message",
                 with_options<MessageOptions>(read_message_options, [window](const auto& options, lib::Respond r) {
                     show_message(window, options, std::move(r));
                 }));
}

}  // namespace paceloom::shell
