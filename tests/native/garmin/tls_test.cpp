// Certificate checks stay on: a Garmin origin served over TLS with a certificate nobody vouches for is not
// reached, and the key never travels.
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "garmin/client.h"
#include "support/temp_dir.h"

namespace paceloom::garmin {
namespace {

// Makes a one-day certificate with the openssl command line, serves a token answer behind it on a
// local port and lets Client::connect try that port. The handler would give a token to whoever
// completes the handshake, so the connect error and the zero request count together show that the
// exchange ended before any HTTP request.
TEST(GarminTls, SelfSignedCertificateIsRefused) {
    testing::TempDir dir;
    const auto cert = dir / "cert.pem";
    const auto key = dir / "key.pem";
    const std::string make_cert = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                                  "-addext subjectAltName=IP:127.0.0.1 -keyout " +
                                  key.string() + " -out " + cert.string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(make_cert.c_str()), 0);

    httplib::SSLServer server(cert.c_str(), key.c_str());
    ASSERT_TRUE(server.is_valid());
    int requests = 0;
    server.Post(".*", [&](const httplib::Request&, httplib::Response& res) {
        ++requests;
        res.set_content(R"({"access_token":"t"})", "application/json");
    });
    // Binding before the thread starts makes the port known here.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    auto client = Client::connect("https://127.0.0.1:" + std::to_string(port), "key-SECRET");
    server.stop();
    // The counter is a plain int, so it is read only after the join.
    thread.join();
    ASSERT_FALSE(client.ok());
    EXPECT_TRUE(client.error().starts_with("Could not reach Garmin: ")) << client.error();
    EXPECT_NE(client.error().find("certificate"), std::string::npos) << client.error();
    EXPECT_EQ(client.error().find("key-SECRET"), std::string::npos);
    EXPECT_EQ(requests, 0);
}

}  // namespace
}  // namespace paceloom::garmin
