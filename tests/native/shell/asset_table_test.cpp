// Serving the page from the asset table: lookup with its fallbacks, content types, and the real table
// that this build embedded.
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/asset_table.h"

namespace paceloom::shell {
namespace {

TEST(FindAsset, TriesExactThenHtmlThenIndexThenTheEntryDocument) {
    const Asset table[] = {
        {"/index.html", "entry"},
        {"/about.html", "about"},
        {"/docs/index.html", "docs"},
        {"/assets/app.js", "script"},
    };
    const struct {
        const char* path;
        std::string_view served;
    } cases[] = {
        {"/assets/app.js", "script"},
        {"/index.html", "entry"},
        {"/", "entry"},
        {"/about", "about"},
        {"/docs", "docs"},
        {"/docs/", "docs"},
        {"/assets/missing.js", "entry"},
        {"/ASSETS/APP.JS", "entry"},  // no case folding
        {"", "entry"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const Asset* found = find_asset(table, c.path);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->brotli, c.served);
    }
    const Asset no_entry[] = {{"/a.js", "a"}};
    EXPECT_EQ(find_asset(no_entry, "/b.js"), nullptr);
}

TEST(ContentType, FollowsTheExtension) {
    const struct {
        const char* key;
        std::string_view type;
    } cases[] = {
        {"/index.html", "text/html"},
        {"/assets/index-BfBSVouz.js", "text/javascript"},
        {"/assets/index-CWjZGCoF.css", "text/css"},
        {"/assets/inter-latin-wght-normal-Dx4kXJAl.woff2", "font/woff2"},
        {"/icon.svg", "image/svg+xml"},
        {"/assets.d/noextension", "application/octet-stream"},
        {"/data.bin", "application/octet-stream"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(content_type(c.key), c.type);
    }
}

TEST(Decompress, RefusesDamagedData) {
    EXPECT_FALSE(decompress("not brotli at all").ok());
    EXPECT_FALSE(decompress("").ok());
}

std::string served(std::string_view path) {
    const Asset* asset = find_asset(embedded_assets(), path);
    if (asset == nullptr) return {};
    auto body = decompress(asset->brotli);
    EXPECT_TRUE(body.ok()) << path;
    return body.ok() ? body.value() : std::string();
}

// The entry document and the table come from one build: every script and stylesheet it names is there.
// Its first frame is the loading screen in the theme's colours, drawn before the script runs.
TEST(EmbeddedAssets, EntryDocumentNamesOnlyFilesOfTheSameBuild) {
    const std::string document = served("/index.html");
    ASSERT_NE(document.find("<div id=\"root\"><div class=\"empty\">"), std::string::npos) << document;
    EXPECT_NE(document.find("Loading your training…"), std::string::npos);
    EXPECT_NE(document.find("style=\"background: #090D11\""), std::string::npos);
    EXPECT_LT(document.find("<link rel=\"stylesheet\""), document.find("<script type=\"module\""));
    // Nothing on the loading screen looks pressable: the page's own buttons come with the page.
    const std::string root = document.substr(document.find("<div id=\"root\">"));
    EXPECT_EQ(root.find("<button"), std::string::npos);
    EXPECT_EQ(root.find("<a "), std::string::npos);

    std::set<std::string_view> keys;
    for (const auto& asset : embedded_assets()) keys.insert(asset.key);
    const std::regex reference(R"re((?:src|href)="(/assets/[^"]+)")re");
    std::vector<std::string> referenced;
    for (auto it = std::sregex_iterator(document.begin(), document.end(), reference); it != std::sregex_iterator();
         ++it) {
        referenced.push_back((*it)[1]);
    }
    ASSERT_FALSE(referenced.empty());
    for (const auto& key : referenced) EXPECT_TRUE(keys.contains(key)) << key;

    EXPECT_EQ(served("/no/such/page"), document);
    EXPECT_EQ(served("/"), document);
}

}  // namespace
}  // namespace paceloom::shell
