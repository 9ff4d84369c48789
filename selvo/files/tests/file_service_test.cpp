#include "selvo/core/errors.h"
#include "selvo/core/http_client.h"
#include "selvo/files/file_service.h"
#include "selvo/files/storage_service.h"
#include "selvo/selvo.h"

#include "testing/run_task.h"
#include "testing/stand_in/logged_parts.h"
#include "testing/stand_in/shared_server.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace selvo {

using selvo::testing::Pairs;
using selvo::testing::runTask;
using selvo::testing::sharedServer;

namespace {

constexpr const char* kListing = R"({"objects":[{"name":"a.png","path":"media/a.png"}],"paginationToken":"next"})";
constexpr const char* kStored = R"({"name":"a.png","path":"media/a.png","size":3})";

class FileServiceTest : public ::testing::Test {
protected:
    void SetUp() override { sharedServer().reset(); }

    HttpClient client{QString::fromStdString(sharedServer().apiBase())};
    FileService files{client};
    StorageService storage{client};
};

}  // namespace

TEST_F(FileServiceTest, RootClientHoldsBothServices)
{
    // Construction alone must not reach the network; the members exist once.
    EXPECT_NE(static_cast<void*>(&sv.files), static_cast<void*>(&sv.storage));
}

TEST_F(FileServiceTest, ListingsSendPathTokenAndLimit)
{
    sharedServer().script("GET", "/services/files", {200, kListing});
    sharedServer().script("GET", "/services/files/objects", {200, kListing});
    struct Case {
        bool objects;
        std::optional<QString> path;
        std::optional<QString> token;
        Pairs expected;
    } cases[] = {
        {false, QStringLiteral("media"), {}, {{"path", "media/"}, {"limit", "50"}}},
        {false, QStringLiteral("media/"), QStringLiteral("t2"), {{"path", "media/"}, {"paginationToken", "t2"}, {"limit", "50"}}},
        {false, {}, {}, {{"limit", "50"}}},
        {true, QStringLiteral("media"), {}, {{"path", "media"}, {"limit", "50"}}},
    };
    for (const auto& c : cases) {
        sharedServer().clearLog();
        const FileListResponse page = runTask(c.objects ? files.objects(c.path, c.token) : files.list(c.path, c.token));
        ASSERT_EQ(page.objects.size(), 1u);
        EXPECT_EQ(page.paginationToken, "next");
        const auto sent = sharedServer().requests("GET", c.objects ? "/services/files/objects" : "/services/files");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].query, c.expected) << c.path.value_or(QStringLiteral("(none)")).toStdString();
    }
}

TEST_F(FileServiceTest, MetadataAndDeletesSendTheirPaths)
{
    sharedServer().script("GET", "/services/files/metadata",
                          {200, R"({"exists":true,"path":"media/a.png","contentType":"image/png","size":3.9,)"
                                R"("lastModified":"2024-01-01T00:00:00Z"})"});
    sharedServer().script("DELETE", "/services/files", {200, "{}"});
    sharedServer().script("DELETE", "/services/files/many", {200, "{}"});

    const FileMetadata meta = runTask(files.metadata(QStringLiteral("media/a.png")));
    EXPECT_EQ(meta.size, 3);
    EXPECT_EQ(sharedServer().requests("GET", "/services/files/metadata")[0].query, (Pairs{{"path", "media/a.png"}}));

    runTask(files.remove(QStringLiteral("media/a b.png")));
    EXPECT_EQ(sharedServer().requests("DELETE", "/services/files")[0].query, (Pairs{{"path", "media/a b.png"}}));

    runTask(files.deleteMany({QStringLiteral("media/a.png"), QStringLiteral("media/b.png")}));
    EXPECT_EQ(sharedServer().requests("DELETE", "/services/files/many")[0].query,
              (Pairs{{"paths", "media/a.png"}, {"paths", "media/b.png"}}));
}

TEST_F(FileServiceTest, UploadSendsOnlyTheGivenFieldsAndReportsProgress)
{
    sharedServer().script("POST", "/services/files", {200, kStored});
    const SelvoUploadFile file{QStringLiteral("a.png"), 3, QByteArray("abc")};
    struct Case {
        std::optional<int> width, height, quality;
        std::vector<std::string> parts;
    } cases[] = {
        {{}, {}, {}, {"file", "folder"}},
        {1600, {}, 80, {"file", "folder", "width", "quality"}},
    };
    for (const auto& c : cases) {
        sharedServer().clearLog();
        qint64 lastSent = 0, lastTotal = 0;
        const FileObject stored = runTask(files.upload(file, QStringLiteral("media"), c.width, c.height, c.quality,
                                                       [&](qint64 sent, qint64 total) {
                                                           lastSent = sent;
                                                           lastTotal = total;
                                                       }));
        EXPECT_EQ(stored.path, "media/a.png");
        const auto sent = sharedServer().requests("POST", "/services/files");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(testing::loggedPartNames(sent[0].body), c.parts);
        EXPECT_EQ(testing::loggedPart(sent[0].body, "file").fileName, "a.png");
        EXPECT_EQ(testing::loggedPart(sent[0].body, "file").data, "abc");
        EXPECT_GT(lastTotal, 0);
        EXPECT_EQ(lastSent, lastTotal);
    }
}

TEST_F(FileServiceTest, StorageUploadTypesWavFilesAsAudio)
{
    sharedServer().script("POST", "/services/storage/upload", {200, R"({"url":"https://cdn/x"})"});
    struct Case {
        const char* name;
        bool audio;
    } cases[] = {{"Voice.WAV", true}, {"take.wav", true}, {"photo.png", false}, {"wav.mp3", false}};
    for (const auto& c : cases) {
        sharedServer().clearLog();
        const QString url = runTask(storage.upload(std::nullopt, {QString::fromLatin1(c.name), 3, QByteArray("abc")}));
        EXPECT_EQ(url, "https://cdn/x");
        const auto sent = sharedServer().requests("POST", "/services/storage/upload");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(testing::loggedPartNames(sent[0].body), (std::vector<std::string>{"file", "folder"}));
        EXPECT_EQ(testing::loggedPart(sent[0].body, "file").contentType, c.audio ? "audio/wav" : "") << c.name;
        EXPECT_EQ(testing::loggedPart(sent[0].body, "file").fileName, c.name);
        EXPECT_EQ(testing::loggedPart(sent[0].body, "folder").data, "stores");
    }
}

TEST_F(FileServiceTest, UploadBytesSendsTheFolderOnlyWhenGiven)
{
    sharedServer().script("POST", "/services/storage/upload", {200, R"({"url":"https://cdn/s"})"});
    runTask(storage.uploadBytes(QByteArray("png"), QStringLiteral("shot.png")));
    runTask(storage.uploadBytes(QByteArray("png"), QStringLiteral("shot.png"), QStringLiteral("feedback_screenshots")));
    const auto sent = sharedServer().requests("POST", "/services/storage/upload");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(testing::loggedPartNames(sent[0].body), (std::vector<std::string>{"file"}));
    EXPECT_EQ(testing::loggedPartNames(sent[1].body), (std::vector<std::string>{"file", "folder"}));
    EXPECT_EQ(testing::loggedPart(sent[1].body, "folder").data, "feedback_screenshots");
}

TEST_F(FileServiceTest, FailuresAndBadAnswersReachTheCaller)
{
    sharedServer().script("POST", "/services/storage/upload", {422, R"({"errors":[{"message":"too big"}]})"}, 1);
    EXPECT_THROW(runTask(storage.upload(std::nullopt, {QStringLiteral("a.png"), 1, QByteArray("a")})), HttpException);

    sharedServer().script("POST", "/services/storage/upload", {200, R"({"url":7})"}, 1);
    EXPECT_THROW(runTask(storage.upload(std::nullopt, {QStringLiteral("a.png"), 1, QByteArray("a")})), JsonReadError);

    sharedServer().script("GET", "/services/files", {200, R"({"objects":{}})"}, 1);
    EXPECT_THROW(runTask(files.list(QStringLiteral("media"))), JsonReadError);

    // The caller's token abandons a slow upload.
    sharedServer().script("POST", "/services/storage/upload",
                          {200, R"({"url":"https://cdn/late"})", "application/json", std::chrono::milliseconds(2000)});
    CancelToken token;
    QTimer::singleShot(50, [token] { token.cancel(); });
    EXPECT_THROW(runTask(storage.upload(token, {QStringLiteral("a.png"), 1, QByteArray("a")})), RequestCancelled);
}

}  // namespace selvo
