/*
 * Reads the desktop's colour scheme over D-Bus on a background thread and passes each recognised
 * value to a callback on the main thread. The follower's thread opens its own bus connection,
 * subscribes to the change signal, asks for the current value and then polls until it is told to
 * stop or the bus goes away. Both the first reply and the later signals go through the same
 * variant reader and number mapping. A failure along the way ends in no value or a finished
 * thread, so the last applied scheme stays. The GTK setter is separate and is meant to be passed
 * in as the callback.
 */
#include "shell/color_scheme.h"

#include <dbus/dbus.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "shell/main_thread.h"

namespace paceloom::shell {

namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettingsInterface = "org.freedesktop.portal.Settings";
constexpr const char* kNamespace = "org.freedesktop.appearance";
constexpr const char* kKey = "color-scheme";
constexpr int kReadTimeoutMs = 2000;
constexpr int kPollMs = 200;

// A private connection must be closed explicitly before its last reference is dropped; libdbus
// does not do it on unref.
struct ConnectionClose {
    void operator()(DBusConnection* c) const noexcept {
        dbus_connection_close(c);
        dbus_connection_unref(c);
    }
};
using ConnectionPtr = std::unique_ptr<DBusConnection, ConnectionClose>;

struct MessageUnref {
    void operator()(DBusMessage* m) const noexcept { dbus_message_unref(m); }
};
using MessagePtr = std::unique_ptr<DBusMessage, MessageUnref>;

// Pairs the initialisation libdbus requires before an error is used with the release of its
// message. Copying is forbidden because two holders would free the same message.
class DBusErrorHolder {
public:
    DBusErrorHolder() { dbus_error_init(&error_); }
    ~DBusErrorHolder() { dbus_error_free(&error_); }
    DBusErrorHolder(const DBusErrorHolder&) = delete;
    DBusErrorHolder& operator=(const DBusErrorHolder&) = delete;
    DBusError* get() { return &error_; }
    bool set() const { return dbus_error_is_set(&error_) != 0; }

private:
    DBusError error_;
};

// The session bus named by the environment, or the user bus socket; never an autolaunched bus.
std::optional<std::string> session_bus_address() {
    // An empty variable counts as unset and falls through to the socket in the runtime directory.
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr && *address != '\0') {
        return std::string(address);
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr) return std::nullopt;
    const std::filesystem::path socket = std::filesystem::path(runtime) / "bus";
    std::error_code error;
    if (!std::filesystem::exists(socket, error)) return std::nullopt;
    return "unix:path=" + socket.string();
}

ConnectionPtr connect_session_bus() {
    const auto address = session_bus_address();
    if (!address) return nullptr;
    DBusErrorHolder error;
    // The connection is private, so closing it in the deleter cannot pull a shared connection from
    // under other D-Bus users in the process.
    ConnectionPtr connection(dbus_connection_open_private(address->c_str(), error.get()));
    if (!connection) return nullptr;
    // Losing the bus must not end the process; follow() notices it as a failed read and returns.
    dbus_connection_set_exit_on_disconnect(connection.get(), FALSE);
    // The bus accepts no other traffic from a client before this registration, so it comes ahead
    // of the match rule and the read.
    if (!dbus_bus_register(connection.get(), error.get())) return nullptr;
    return connection;
}

// The value sits in a variant, which the portal's Read wraps in one more variant.
std::optional<std::uint32_t> read_variant_uint(DBusMessageIter* iter) {
    // Three rounds are enough for the deepest expected value: variant, variant, then the number. A
    // signal carries one variant, so its number is found in the second round. The caller's
    // iterator is moved inwards on the way.
    for (int depth = 0; depth < 3; ++depth) {
        const int type = dbus_message_iter_get_arg_type(iter);
        if (type == DBUS_TYPE_UINT32) {
            dbus_uint32_t value = 0;
            dbus_message_iter_get_basic(iter, &value);
            return value;
        }
        if (type != DBUS_TYPE_VARIANT) return std::nullopt;
        DBusMessageIter inner;
        dbus_message_iter_recurse(iter, &inner);
        *iter = inner;
    }
    return std::nullopt;
}

std::optional<ColorScheme> read_current(DBusConnection* connection) {
    MessagePtr call(dbus_message_new_method_call(kPortalName, kPortalPath, kSettingsInterface, "Read"));
    if (!call) return std::nullopt;
    const char* name_space = kNamespace;
    const char* key = kKey;
    if (!dbus_message_append_args(call.get(), DBUS_TYPE_STRING, &name_space, DBUS_TYPE_STRING, &key,
                                  DBUS_TYPE_INVALID)) {
        return std::nullopt;
    }
    DBusErrorHolder error;
    // Blocks the follower's thread for up to two seconds. An error reply or a timeout gives null
    // and thus no value. Signals that arrive during the wait stay queued on the connection, and
    // follow() pops them afterwards.
    MessagePtr reply(dbus_connection_send_with_reply_and_block(connection, call.get(), kReadTimeoutMs, error.get()));
    if (!reply) return std::nullopt;
    DBusMessageIter iter;
    if (!dbus_message_iter_init(reply.get(), &iter)) return std::nullopt;
    const auto value = read_variant_uint(&iter);
    return value ? color_scheme_from_portal(*value) : std::nullopt;
}

std::optional<ColorScheme> read_change(DBusMessage* message) {
    if (!dbus_message_is_signal(message, kSettingsInterface, "SettingChanged")) return std::nullopt;
    DBusMessageIter iter;
    if (!dbus_message_iter_init(message, &iter)) return std::nullopt;
    // The signal's arguments are namespace, key and value. Each round checks one string and steps
    // past it, so after the loop the iterator stands on the value; a message that ends early is
    // rejected by the failed step.
    for (const char* expected : {kNamespace, kKey}) {
        if (dbus_message_iter_get_arg_type(&iter) != DBUS_TYPE_STRING) return std::nullopt;
        const char* text = nullptr;
        dbus_message_iter_get_basic(&iter, &text);
        if (std::string_view(text) != expected || !dbus_message_iter_next(&iter)) return std::nullopt;
    }
    const auto value = read_variant_uint(&iter);
    return value ? color_scheme_from_portal(*value) : std::nullopt;
}

// The rule narrows signals to the appearance namespace, but other keys in it still arrive and are
// dropped by read_change. Passing an error makes libdbus wait for the bus's answer, so the rule is
// in force on return.
bool watch_changes(DBusConnection* connection) {
    const std::string rule = std::string("type='signal',interface='") + kSettingsInterface +
                             "',member='SettingChanged',path='" + kPortalPath + "',arg0='" + kNamespace + "'";
    DBusErrorHolder error;
    dbus_bus_add_match(connection, rule.c_str(), error.get());
    return !error.set();
}

}  // namespace

// An unknown number such as 3 gives none, and follow() then hands nothing over instead of
// resetting the scheme.
std::optional<ColorScheme> color_scheme_from_portal(std::uint32_t value) {
    switch (value) {
        case 0: return ColorScheme::NoPreference;
        case 1: return ColorScheme::Dark;
        case 2: return ColorScheme::Light;
        default: return std::nullopt;
    }
}

// The thread starts inside the initialiser list and uses the other members at once, so thread_
// must stay the last member declared.
ColorSchemeFollower::ColorSchemeFollower(std::function<void(ColorScheme)> apply)
    : apply_(std::move(apply)), thread_([this] { follow(); }) {}

ColorSchemeFollower::~ColorSchemeFollower() {
    // The flag must be set before the join, since the polling loop ends on it. The join keeps the
    // members alive until the thread is done with them.
    stopping_.store(true);
    thread_.join();
}

void ColorSchemeFollower::follow() noexcept {
    try {
        ConnectionPtr connection = connect_session_bus();
        // Changes are watched before the first read, so none falls between the two.
        if (!connection || !watch_changes(connection.get())) return;
        const auto hand_over = [this](ColorScheme scheme) {
            // The closure takes its own copy of the callback, so it does not depend on the
            // follower still existing when the main thread runs it.
            on_main_thread([apply = apply_, scheme] { apply(scheme); });
        };
        if (const auto current = read_current(connection.get())) hand_over(*current);
        while (!stopping_.load()) {
            // Waits up to 200 ms for traffic, which also sets how soon the loop looks at the stop
            // flag again.
            if (!dbus_connection_read_write(connection.get(), kPollMs)) return;  // the bus went away
            // One read can queue several messages, so the queue is emptied before the next wait. A
            // popped message belongs to the caller, hence the owning pointer.
            while (DBusMessage* raw = dbus_connection_pop_message(connection.get())) {
                MessagePtr message(raw);
                if (const auto changed = read_change(message.get())) hand_over(*changed);
            }
        }
    } catch (...) {
        // Following the desktop is a nicety; the window keeps its current scheme.
    }
}

std::function<void(ColorScheme)> prefer_dark_theme_setter() {
    GtkSettings* settings = gtk_settings_get_default();
    // The desktop's own value is captured here, before the setter overwrites it. With a default of
    // TRUE, Light sets FALSE and a later NoPreference puts TRUE back. Calling this function again
    // after a change would capture the changed value.
    gboolean desktop_default = FALSE;
    if (settings != nullptr) g_object_get(settings, "gtk-application-prefer-dark-theme", &desktop_default, nullptr);
    return [settings, desktop_default](ColorScheme scheme) {
        if (settings == nullptr) return;
        const gboolean dark = scheme == ColorScheme::Dark   ? TRUE
                              : scheme == ColorScheme::Light ? FALSE
                                                             : desktop_default;
        g_object_set(settings, "gtk-application-prefer-dark-theme", dark, nullptr);
    };
}

}  // namespace paceloom::shell
