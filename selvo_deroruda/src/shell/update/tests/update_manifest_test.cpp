#include "selvo_deroruda/src/shell/update/update_dialog.h"
#include "selvo_deroruda/src/shell/update/update_manifest.h"

#include <gtest/gtest.h>

namespace selvo::ui {
namespace {

TEST(UpdateManifestTest, PathsMustStayInsideTheProgramFolder)
{
    const struct {
        const char* path;
        bool safe;
    } cases[] = {
        {"selvo.exe", true},
        {"data/app.dll", true},
        {"data/..hidden/x", true},
        {"../x", false},
        {"data/../../x", false},
        {"./x", false},
        {"/etc/passwd", false},
        {"C:/Windows/x.dll", false},
        {"data\\app.dll", false},
        {"data//app.dll", false},
        {"", false},
        {".selvo-update/staging/x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isSafeUpdatePath(QString::fromUtf8(c.path)), c.safe) << c.path;
}

TEST(UpdateManifestTest, OriginCheckComparesSchemeHostAndPort)
{
    const QUrl origin(QStringLiteral("http://127.0.0.1:3333"));
    const struct {
        const char* url;
        bool same;
    } cases[] = {
        {"http://127.0.0.1:3333/storage/a.json", true},
        {"HTTP://127.0.0.1:3333/x", true},
        {"http://127.0.0.1:4444/storage/a.json", false},
        {"https://127.0.0.1:3333/storage/a.json", false},
        {"http://evil.example/storage/a.json", false},
        {"http://user@127.0.0.1:3333/x", false},
        {"file:///storage/a.json", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isOnOrigin(QUrl(QString::fromUtf8(c.url)), origin), c.same) << c.url;
}

TEST(UpdateManifestTest, LatestEntryIsTheHighestBuildOfThePlatform)
{
    const auto entries = readManifest(R"({"items": [
        {"shortVersion": 305, "platform": "windows", "url": "a"},
        {"shortVersion": 310, "platform": "windows", "url": "b"},
        {"shortVersion": 400, "platform": "macos", "url": "c"},
        {"shortVersion": "x", "platform": "windows", "url": "d"},
        7]})");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(latestEntry(entries, QStringLiteral("windows"))->url, QStringLiteral("b"));
    EXPECT_FALSE(latestEntry(entries, QStringLiteral("linux")));
    EXPECT_THROW((void)readManifest("{\"items\": 3}"), UpdateError);
}

TEST(UpdateManifestTest, HashListFailuresNameTheHashList)
{
    for (const char* document : {"not json", R"({"path": "a"})", R"([{"path": "../a", "calculatedHash": "x", "length": 1}])",
                                 R"([{"path": "a", "length": 1}])",
                                 R"([{"path": "a", "calculatedHash": "x", "length": 1}, {"path": "A", "calculatedHash": "y", "length": 2}])"}) {
        try {
            (void)readHashList(document);
            ADD_FAILURE() << document;
        } catch (const UpdateError& error) {
            EXPECT_NE(std::string(error.what()).find("hashes.json"), std::string::npos) << error.what();
        }
    }
    const auto files = readHashList(R"([{"path": "data/app.dll", "calculatedHash": "abc=", "length": 12}])");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].length, 12);
}

TEST(UpdateManifestTest, PercentIsClampedAndRounded)
{
    EXPECT_EQ(updatePercent(0.734), 73);
    EXPECT_EQ(updatePercent(0.456), 46);
    EXPECT_EQ(updatePercent(-0.2), 0);
    EXPECT_EQ(updatePercent(1.7), 100);
}

}  // namespace
}  // namespace selvo::ui
