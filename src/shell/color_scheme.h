// Following the desktop's light or dark preference: the portal setting color-scheme of
// org.freedesktop.appearance (0 no preference, 1 dark, 2 light), read once and then followed through the
// portal's SettingChanged signal on a thread of its own. Each value is handed to the main thread, where it
// sets GTK's gtk-application-prefer-dark-theme; the web view's prefers-color-scheme follows that, and with
// it the page's "system" theme. Without a session bus or a portal nothing changes.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>

namespace paceloom::shell {

enum class ColorScheme { NoPreference, Dark, Light };

// The portal's number as a scheme; none for a value the portal does not define.
std::optional<ColorScheme> color_scheme_from_portal(std::uint32_t value);

class ColorSchemeFollower {
public:
    // `apply` runs on the main thread, first with the current value, then with each change.
    explicit ColorSchemeFollower(std::function<void(ColorScheme)> apply);
    // Stops following; waits at most a fraction of a second for the thread.
    ~ColorSchemeFollower();
    ColorSchemeFollower(const ColorSchemeFollower&) = delete;
    ColorSchemeFollower& operator=(const ColorSchemeFollower&) = delete;

private:
    void follow() noexcept;

    std::function<void(ColorScheme)> apply_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// The GTK side: dark for Dark, light for Light, and the desktop's own GTK setting for NoPreference.
// Call on the main thread after GTK is initialised.
std::function<void(ColorScheme)> prefer_dark_theme_setter();

}  // namespace paceloom::shell
