// What the page may ask of the shell's services, with the permissions compiled into the program: which
// service names are granted, and which addresses the opener takes. No window is needed.
#include <string>

#include <gtest/gtest.h>

#include "shell/host_config.h"
#include "shell/service_gate.h"

namespace paceloom::shell {
namespace {

// Exercises the gate with the permissions that ship in the program, so a change to the compiled-in
// configuration shows up here as well as a change to the gate's code. A service name is first
// mapped to a permission, the gate then looks for that permission among the granted ones, and
// addresses for the opener pass a separate check of their own. Each table pairs an input with its
// expected verdict.
ServiceGate product_gate() {
    auto config = host_configuration();
    // EXPECT is used because Google Test's ASSERT macros work only in functions that return void.
    EXPECT_TRUE(config.ok()) << config.error();
    return ServiceGate(config.value().permissions);
}

// A name needs exactly three non-empty parts, the first being "shell"; anything else gives the
// empty permission. Underscores turn into hyphens, as in set_title to set-title, but some services
// map to a permission of another name: "open" to open-url, "install" to download-and-install, and
// the app's version to app:default.
TEST(ServiceGate, NamesEachServicesPermission) {
    const struct {
        const char* service;
        const char* permission;
    } cases[] = {
        {"shell/dialog/open", "dialog:open"},
        {"shell/dialog/ask", "dialog:ask"},
        {"shell/window/set_title", "window:set-title"},
        {"shell/app/version", "app:default"},
        {"shell/opener/open", "opener:open-url"},
        {"shell/opener/reveal_item_in_dir", "opener:reveal-item-in-dir"},
        {"shell/updater/install", "updater:download-and-install"},
        {"shell/process/restart", "process:restart"},
        {"get_settings", ""},
        {"shell/", ""},
        {"shell/dialog", ""},
        {"shell/dialog/", ""},
        {"shell//open", ""},
        {"shell/dialog/open/more", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.service);
        EXPECT_EQ(permission_of(c.service), c.permission);
    }
}

// Services that nobody granted and names that do not exist are refused alike, so a new service
// stays closed until the configuration grants it. Case matters: "Dialog" is not "dialog".
TEST(ServiceGate, GrantsOnlyWhatThePageIsAllowed) {
    const ServiceGate gate = product_gate();
    const struct {
        const char* service;
        bool allowed;
    } cases[] = {
        {"shell/dialog/open", true},
        {"shell/dialog/save", true},
        {"shell/dialog/message", true},
        {"shell/dialog/ask", false},
        {"shell/dialog/confirm", false},
        {"shell/opener/open", true},
        {"shell/opener/reveal_item_in_dir", false},
        {"shell/app/version", true},
        {"shell/app/name", true},
        {"shell/process/restart", true},
        {"shell/process/exit", false},
        {"shell/updater/check", true},
        {"shell/updater/install", true},
        {"shell/window/set_title", false},
        {"shell/window/close", false},
        {"shell/window/set_size", false},
        {"shell/fs/read_file", false},
        {"shell/shell/execute", false},
        {"shell/Dialog/open", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.service);
        const Status allowed = gate.allow(c.service);
        EXPECT_EQ(allowed.ok(), c.allowed);
        // The error text is read for refusals alone, since a granted service has none.
        if (!c.allowed) {
            EXPECT_EQ(allowed.error(), std::string(c.service) + " is not allowed for this page");
        }
    }
}

// An https address needs something after its scheme, in lower case and without leading space. A
// mail address must be the feedback one exactly, up to the end or a question mark, and what
// follows may hold just the fields "subject" and "body", at least one of them. One other field
// spoils the whole address: "subject=x&cc=..." fails although its first field is fine.
TEST(ServiceGate, OpensOnlyHttpsAndTheFeedbackAddress) {
    const ServiceGate gate = product_gate();
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://paceloom.app/support", true},
        {"https://example.org/a?b=c#d", true},
        {"https://", false},
        {"http://paceloom.app/support", false},
        {"HTTPS://paceloom.app/", false},
        {"tel:+4930123456", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:feedback@paceloom.app", true},
        {"mailto:feedback@paceloom.app?subject=%5BPaceloom%20bug%5D%20x&body=Kind%3A%20Bug", true},
        {"mailto:feedback@paceloom.app?body=only", true},
        {"mailto:feedback@paceloom.app?subject=x&attach=/home/u/.ssh/id_rsa", false},
        {"mailto:feedback@paceloom.app?attach=%2Fetc%2Fpasswd&body=x", false},
        {"mailto:feedback@paceloom.app?subject=x&cc=someone@evil.example", false},
        {"mailto:feedback@paceloom.app?to=someone@evil.example", false},
        {"mailto:feedback@paceloom.app?Subject=x", false},
        {"mailto:feedback@paceloom.app?", false},
        {"mailto:feedback@paceloom.app.evil.example", false},
        {"mailto:feedback@paceloom.app.evil.example?subject=x", false},
        {"mailto:feedback@paceloom.appx", false},
        {"mailto:feedback@paceloom.app,someone@evil.example", false},
        {"mailto:someone@example.org", false},
        {"mailto:", false},
        {"", false},
        {" https://paceloom.app/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const Status allowed = gate.allow_url(c.url);
        EXPECT_EQ(allowed.ok(), c.allowed);
        if (!c.allowed) {
            // The text is the same for every refused address and does not repeat it, unlike a
            // refused service, which is named in its error.
            EXPECT_EQ(allowed.error(), "This address is outside what the page may open.");
        }
    }
}

}  // namespace
}  // namespace paceloom::shell
