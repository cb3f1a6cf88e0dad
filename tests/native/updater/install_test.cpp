#include <gtest/gtest.h>

#include <sys/stat.h>

#include <future>

#include "updater/release_host.h"

namespace paceloom::updater {
namespace {

using testing::HostAnswer;
using testing::ReleaseHosts;

constexpr const char* kPackagePath = "/download/Paceloom.AppImage";
constexpr const char* kOldAppImage = "the running program";

// Gives the same 300000 bytes on each call, enough for the body to reach the listener in more than
// one piece.
std::string package_bytes() {
    std::string bytes;
    // The unsigned factor makes the product wrap modulo 2^32 instead of overflowing an int. For i
    // = 1 the shift gives 324027, and the cast keeps its low byte, 0xBB.
    for (int i = 0; i < 300000; ++i) bytes.push_back(static_cast<char>((i * 2654435761u) >> 13));
    return bytes;
}

struct Recorded {
    std::vector<DownloadEvent> events;

    // The returned function holds a pointer to this object, so the Recorded must outlive the
    // install it listens to and must not move meanwhile.
    DownloadListener listener() {
        return [this](const DownloadEvent& event) { events.push_back(event); };
    }
    // Adds chunk_length over every kind of event, so a Started or Finished event that carried a
    // length would spoil the match with the package size.
    std::uint64_t received() const {
        std::uint64_t sum = 0;
        for (const auto& event : events) sum += event.chunk_length;
        return sum;
    }
};

class InstallTest : public ::testing::Test {
protected:
    // Runs after the member initialisers, so the folder for the AppImage exists by now. The 0755
    // mode lets a test check that the replacement is still executable.
    InstallTest() {
        testing::write_file(signed_file, bytes);
        testing::write_file(appimage, kOldAppImage);
        std::filesystem::permissions(appimage, std::filesystem::perms(0755));
    }

    // An empty url stands for the AppImage path on the main host. The signature goes in unchecked,
    // so tests can offer bad ones, and tests of system packages overwrite the kind afterwards.
    Update offer(const std::string& signature, std::string url = "") {
        Update update;
        update.version = "0.11.0";
        update.current_version = testing::kRunningVersion;
        update.package = {PackageKind::AppImage, url.empty() ? hosts.main.origin() + kPackagePath : url, signature};
        return update;
    }

    UpdaterOptions appimage_options() const {
        auto options = hosts.options();
        options.appimage = appimage;
        return options;
    }

    // Shows whether an install left a temporary file next to the program. The iterator's order is
    // unspecified, so the result is compared only with a list of one name.
    std::vector<std::string> files_beside_appimage() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(appimage.parent_path())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    // Declared first because the initialisers of signed_file and appimage below use hosts.dir.
    ReleaseHosts hosts;
    const std::string bytes = package_bytes();
    const std::filesystem::path signed_file = hosts.dir / "signed.bin";
    // The program gets a folder of its own; otherwise signed.bin and the other files in hosts.dir
    // would show up in files_beside_appimage().
    const std::filesystem::path appimage = [this] {
        std::filesystem::create_directory(hosts.dir / "apps");
        return hosts.dir / "apps" / "Paceloom.AppImage";
    }();
};

TEST_F(InstallTest, AGoodSignatureReplacesTheAppImage) {
    struct Case {
        const char* name;
        bool legacy;
        bool chunked;
    };
    for (const Case& c : {Case{"prehashed, sized", false, false}, Case{"legacy, sized", true, false},
                          Case{"prehashed, size unknown", false, true}}) {
        SCOPED_TRACE(c.name);
        // Puts the old program back for each case. Without this, the bytes installed in the round
        // before would satisfy the content check even if this round wrote nothing.
        testing::write_file(appimage, kOldAppImage);
        hosts.main.answer(kPackagePath, HostAnswer{200, bytes, c.chunked});
        Recorded recorded;
        Updater updater(appimage_options());
        const Status installed = updater.download_and_install(offer(hosts.key.sign(signed_file, c.legacy)),
                                                              recorded.listener());
        ASSERT_TRUE(installed.ok()) << installed.error();

        EXPECT_EQ(testing::read_file(appimage), bytes);
        EXPECT_EQ(std::filesystem::status(appimage).permissions(), std::filesystem::perms(0755));
        EXPECT_EQ(files_beside_appimage(), std::vector<std::string>{"Paceloom.AppImage"});

        const auto& events = recorded.events;
        // Four events mean Started, Finished and at least two Progress events between them.
        ASSERT_GE(events.size(), 4u);  // the package arrives in several chunks
        EXPECT_EQ(events.front().kind, DownloadEvent::Kind::Started);
        // A chunked answer announces no length, so the listener must be told that the size is
        // unknown rather than zero.
        EXPECT_EQ(events.front().content_length,
                  c.chunked ? std::nullopt : std::optional<std::uint64_t>(bytes.size()));
        EXPECT_EQ(events.back().kind, DownloadEvent::Kind::Finished);
        // Visits only the events between the first and the last; with five events, i runs from 1
        // to 3.
        for (std::size_t i = 1; i + 1 < events.size(); ++i) {
            EXPECT_EQ(events[i].kind, DownloadEvent::Kind::Progress);
            EXPECT_GT(events[i].chunk_length, 0u);
        }
        EXPECT_EQ(recorded.received(), bytes.size());
    }
}

TEST_F(InstallTest, RefusesAndChangesNothing) {
    const std::string good = hosts.key.sign(signed_file);
    testing::SigningKey other(hosts.dir.path(), "other");
    std::string changed = bytes;
    // Flipping one bit keeps the length the same, so the refusal has to come from the signature
    // and not from a size check.
    changed[123456] = static_cast<char>(changed[123456] ^ 0x40);
    struct Case {
        const char* name;
        int status;  // what the host serves: this status with `body`
        std::string body;
        std::string signature;
        std::string url;
        const char* error;
    };
    const Case cases[] = {
        {"changed byte", 200, changed, good, "", "The update package does not match its signature."},
        {"another key", 200, bytes, other.sign(signed_file), "", "The update was signed with another key."},
        {"edited trusted comment", 200, bytes,
         testing::edit_signature_line(good, 2, "trusted comment: timestamp:0\tfile:other"), "",
         "The trusted comment of the update signature was changed."},
        {"missing package", 404, "gone", good, "", "The update download failed (HTTP status 404)."},
        {"plain http address", 200, bytes, good, "http://127.0.0.1:1/Paceloom.AppImage",
         "The update package address does not use HTTPS; it was not downloaded."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hosts.main.answer(kPackagePath, HostAnswer{c.status, c.body});
        // The host's request list keeps growing across the cases, so the check below compares
        // against the count at this point instead of zero.
        const auto requests_before = hosts.main.requests().size();
        Updater updater(appimage_options());
        const Status installed = updater.download_and_install(offer(c.signature, c.url), [](const DownloadEvent&) {});
        ASSERT_FALSE(installed.ok());
        EXPECT_EQ(installed.error(), c.error);
        EXPECT_EQ(testing::read_file(appimage), kOldAppImage);
        EXPECT_EQ(files_beside_appimage(), std::vector<std::string>{"Paceloom.AppImage"});
        if (!c.url.empty()) {
            EXPECT_EQ(hosts.main.requests().size(), requests_before);
        }
    }
}

TEST_F(InstallTest, FollowsRedirectsOnlyToHttps) {
    const std::string signature = hosts.key.sign(signed_file);
    hosts.second.answer(kPackagePath, HostAnswer{200, bytes});

    // The first hop is HTTPS and only the redirect target is plain HTTP, so the rule has to hold
    // for each hop and not just for the offered address.
    hosts.main.answer(kPackagePath, HostAnswer{302, "", false, "http://127.0.0.1:1/Paceloom.AppImage"});
    const auto ignore = [](const DownloadEvent&) {};
    const Status refused = Updater(appimage_options()).download_and_install(offer(signature), ignore);
    ASSERT_FALSE(refused.ok());
    // rfind with position 0 can match only at the start, which makes this a prefix test; the rest
    // of the message is left open.
    EXPECT_EQ(refused.error().rfind("The update download failed: ", 0), 0u) << refused.error();
    EXPECT_EQ(testing::read_file(appimage), kOldAppImage);

    // The second host uses the same certificate as the main one, so the updater's ca_file covers
    // both ends of this redirect.
    hosts.main.answer(kPackagePath, HostAnswer{302, "", false, hosts.second.origin() + kPackagePath});
    const Status installed = Updater(appimage_options()).download_and_install(offer(signature), ignore);
    ASSERT_TRUE(installed.ok()) << installed.error();
    EXPECT_EQ(testing::read_file(appimage), bytes);
}

TEST_F(InstallTest, AListenerThatThrowsStopsTheDownload) {
    hosts.main.answer(kPackagePath, HostAnswer{200, bytes});
    Updater updater(appimage_options());
    const Status stopped = updater.download_and_install(offer(hosts.key.sign(signed_file)), [](const DownloadEvent& e) {
        // Throwing on Progress rather than on Started stops the install when part of the body has
        // already arrived. The exception must come back as the error text and not escape from
        // download_and_install.
        if (e.kind == DownloadEvent::Kind::Progress) throw std::runtime_error("the page went away");
    });
    ASSERT_FALSE(stopped.ok());
    EXPECT_EQ(stopped.error(), "the page went away");
    EXPECT_EQ(testing::read_file(appimage), kOldAppImage);
    EXPECT_EQ(files_beside_appimage(), std::vector<std::string>{"Paceloom.AppImage"});
}

TEST_F(InstallTest, ASecondInstallWhileOneRunsIsRefused) {
    hosts.main.answer(kPackagePath, HostAnswer{200, bytes});
    hosts.main.hold(kPackagePath);
    Updater updater(appimage_options());
    const Update update = offer(hosts.key.sign(signed_file));
    auto first = std::async(std::launch::async, [&] {
        return updater.download_and_install(update, [](const DownloadEvent&) {});
    });
    // Once the host has seen the request, the first install is certainly under way and stays held
    // there. Without this wait the second call could start first and be the one that is accepted.
    ASSERT_TRUE(hosts.main.wait_for_requests(1));

    // Runs on the test's own thread while the host still holds the path, so it has to return at
    // once instead of queuing behind the first install.
    const Status second = updater.download_and_install(update, [](const DownloadEvent&) {});
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.error(), "An update is already being installed.");

    hosts.main.release();
    const Status installed = first.get();
    EXPECT_TRUE(installed.ok()) << installed.error();
    EXPECT_EQ(testing::read_file(appimage), bytes);
    // A single request shows that the refused call did not reach the host.
    EXPECT_EQ(hosts.main.requests().size(), 1u);
}

// Adds installs that end in an external program. Shell scripts written into hosts.dir play that
// program and leave what they saw in files the tests read afterwards.
class SystemPackageTest : public InstallTest {
protected:
    // A stand-in for "pkexec dpkg -i": records its arguments and the package it was given, then exits.
    std::vector<std::string> recording_installer(int exit_status) {
        const auto script = hosts.dir / "installer";
        // The script writes each argument on its own line, so "-i" and a path become
        // "-i\n<path>\n". It copies "$2", the package, because the updater's own file is gone by
        // the time the test looks.
        testing::write_file(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + (hosts.dir / "args").string() +
                                        "\"\ncp \"$2\" \"" + (hosts.dir / "received").string() + "\"\nexit " +
                                        std::to_string(exit_status) + "\n");
        std::filesystem::permissions(script, std::filesystem::perms(0755));
        // The updater appends the package path to this command, which makes "-i" the first
        // argument and the package the second.
        return {script.string(), "-i"};
    }

    Status install_deb(int installer_exit_status) {
        hosts.main.answer("/download/paceloom.deb", HostAnswer{200, bytes});
        auto options = hosts.options();
        // A folder used for nothing else lets the tests prove the clean-up by finding it empty;
        // the script's own output goes to hosts.dir instead.
        options.temp_dir = hosts.dir / "tmp";
        std::filesystem::create_directory(options.temp_dir);
        options.installer = recording_installer(installer_exit_status);
        Update update = offer(hosts.key.sign(signed_file), hosts.main.origin() + "/download/paceloom.deb");
        // offer() marks the package as an AppImage; this sends the install through the installer
        // command.
        update.package.kind = PackageKind::Deb;
        return Updater(options).download_and_install(update, [](const DownloadEvent&) {});
    }
};

TEST_F(SystemPackageTest, RunsTheInstallerWithTheVerifiedPackage) {
    const Status installed = install_deb(0);
    ASSERT_TRUE(installed.ok()) << installed.error();
    const std::string args = testing::read_file(hosts.dir / "args");
    EXPECT_EQ(args.rfind("-i\n" + (hosts.dir / "tmp").string() + "/paceloom-update-", 0), 0u) << args;
    EXPECT_TRUE(args.ends_with(".deb\n")) << args;
    EXPECT_EQ(testing::read_file(hosts.dir / "received"), bytes);
    EXPECT_TRUE(std::filesystem::is_empty(hosts.dir / "tmp"));  // the download is removed afterwards
}

TEST_F(SystemPackageTest, AFailingInstallerFailsTheInstall) {
    const Status installed = install_deb(126);
    ASSERT_FALSE(installed.ok());
    // Looks for the phrase anywhere in the message, so the words around it may change but the exit
    // status has to be named.
    EXPECT_NE(installed.error().find("failed with exit status 126"), std::string::npos) << installed.error();
    EXPECT_TRUE(std::filesystem::is_empty(hosts.dir / "tmp"));
}

TEST_F(SystemPackageTest, NamesOperatingSystemErrorsWithTheirNumber) {
    hosts.main.answer("/download/paceloom.deb", HostAnswer{200, bytes});
    const auto missing = hosts.dir / "missing";
    struct Case {
        const char* name;
        std::filesystem::path temp_dir;
        std::string installer;
        std::string error;
    };
    // Both cases meet error 2, a missing path, at different stages. The first fails before there
    // is a file to download into, so its installer does not matter; the second has a usable folder
    // and fails when the program is started.
    const Case cases[] = {
        {"no folder for the download", missing, "true",
         "Could not create a file for the update in " + missing.string() + ": No such file or directory (os error 2)"},
        {"no installer", hosts.dir.path(), missing.string(),
         "Could not start the package installer (" + missing.string() + "): No such file or directory (os error 2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto options = hosts.options();
        options.temp_dir = c.temp_dir;
        options.installer = {c.installer};
        Update update = offer(hosts.key.sign(signed_file), hosts.main.origin() + "/download/paceloom.deb");
        update.package.kind = PackageKind::Deb;
        const Status installed = Updater(options).download_and_install(update, [](const DownloadEvent&) {});
        ASSERT_FALSE(installed.ok());
        EXPECT_EQ(installed.error(), c.error);
    }
}

TEST_F(SystemPackageTest, TheDownloadIsPrivateWhileItWaits) {
    hosts.main.answer("/download/paceloom.deb", HostAnswer{200, bytes});
    const auto script = hosts.dir / "installer";
    // This installer command has no "-i", so the package is "$1" here. The mode is read while the
    // installer runs, the only time the test can see the file; 600 means that only its owner can
    // read or write it.
    testing::write_file(script, "#!/bin/sh\nstat -c %a \"$1\" > \"" + (hosts.dir / "mode").string() + "\"\n");
    std::filesystem::permissions(script, std::filesystem::perms(0755));
    auto options = hosts.options();
    options.installer = {script.string()};
    Update update = offer(hosts.key.sign(signed_file), hosts.main.origin() + "/download/paceloom.deb");
    update.package.kind = PackageKind::Deb;
    const Status installed = Updater(options).download_and_install(update, [](const DownloadEvent&) {});
    ASSERT_TRUE(installed.ok()) << installed.error();
    EXPECT_EQ(testing::read_file(hosts.dir / "mode"), "600\n");
}

}  // namespace
}  // namespace paceloom::updater
