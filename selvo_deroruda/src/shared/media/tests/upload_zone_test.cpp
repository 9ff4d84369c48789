#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/shared/media/image_picker_and_uploader.h"
#include "selvo_deroruda/src/shared/media/tests/media_test_env.h"
#include "selvo_deroruda/src/shared/media/upload_zone.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/animated_snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "testing/stand_in/logged_parts.h"

#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

namespace selvo::ui::testing {
namespace {

QByteArray encodedPicture(const char* format)
{
    QImage image(5, 5, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

std::string partData(const std::vector<selvo::testing::LoggedPart>& parts, const std::string& name)
{
    for (const auto& part : parts)
        if (part.name == name)
            return part.data;
    return "<none>";
}

class UploadZoneTest : public KitFixture {
public:
    void SetUp() override
    {
        server = &resetMediaServer();
        open(600, 400);
    }
    UploadZone* makeZone(UploadZoneOptions options)
    {
        auto* zone = new UploadZone(new QWidget, std::move(options), window.get());
        zone->resize(300, 200);
        zone->onFilesDropped = [this](std::vector<DroppedFile> files) -> QCoro::Task<> {
            dropped.push_back(std::move(files));
            co_return;
        };
        zone->onUploaded = [this](QStringList urls) -> QCoro::Task<> {
            uploaded.push_back(std::move(urls));
            co_return;
        };
        return zone;
    }
    [[nodiscard]] std::vector<std::vector<selvo::testing::LoggedPart>> uploads() const
    {
        std::vector<std::vector<selvo::testing::LoggedPart>> all;
        for (const auto& request : server->requests("POST", "/services/files"))
            all.push_back(selvo::testing::loggedParts(request.body));
        return all;
    }

    selvo::testing::StandInServer* server = nullptr;
    std::vector<std::vector<DroppedFile>> dropped;
    std::vector<QStringList> uploaded;
};

const QStringList kJpegPngWebp{QStringLiteral("image/jpeg"), QStringLiteral("image/png"), QStringLiteral("image/webp")};

TEST_F(UploadZoneTest, RefusesTypesOutsideTheAllowedOnes)
{
    UploadZoneOptions options;
    options.allowedMimeTypes = kJpegPngWebp;
    options.autoUpload = true;
    UploadZone* zone = makeZone(options);

    QTemporaryDir folder;
    const QString gifPath = folder.filePath(QStringLiteral("anim.gif"));
    QFile gif(gifPath);
    ASSERT_TRUE(gif.open(QIODevice::WriteOnly));
    gif.write(QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14));
    gif.close();
    QMimeData byUrl;
    byUrl.setUrls({QUrl::fromLocalFile(gifPath)});
    QMimeData byData;
    byData.setData(QStringLiteral("image/gif"), QByteArray("GIF89a"));
    for (const QMimeData* data : {&byUrl, &byData}) {
        EXPECT_FALSE(zone->accepts(*data));
        selvo::testing::runTask(zone->drop(*data));
    }
    EXPECT_TRUE(dropped.empty());
    EXPECT_TRUE(uploads().empty());
    EXPECT_EQ(droppedExtensionFor(QStringLiteral("text/plain")), QStringLiteral("bin"));
}

TEST_F(UploadZoneTest, DroppedPicturesAreStoredUnderDroppedNamesWithTheQualityAsked)
{
    struct Case {
        const char* name;
        bool compress;
        std::optional<int> quality;
        std::string sentQuality;
    };
    const Case cases[] = {
        {"compress without quality", true, std::nullopt, "80"},
        {"compress with quality", true, 85, "85"},
        {"no compression", false, 85, "<none>"},
    };
    QTemporaryDir folder;
    const QString jpegPath = folder.filePath(QStringLiteral("holiday photo.jpeg"));
    QFile jpeg(jpegPath);
    ASSERT_TRUE(jpeg.open(QIODevice::WriteOnly));
    jpeg.write(encodedPicture("JPEG"));
    jpeg.close();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearLog();
        dropped.clear();
        uploaded.clear();
        UploadZoneOptions options;
        options.allowedMimeTypes = kJpegPngWebp;
        options.autoUpload = true;
        options.compress = c.compress;
        options.quality = c.quality;
        options.width = 1600;
        options.folder = QStringLiteral("ai/refs");
        UploadZone* zone = makeZone(options);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(jpegPath)});
        EXPECT_TRUE(zone->accepts(data));
        selvo::testing::runTask(zone->drop(data));
        ASSERT_EQ(dropped.size(), 1u);
        EXPECT_EQ(dropped[0][0].mimeType, QStringLiteral("image/jpeg"));
        EXPECT_TRUE(dropped[0][0].path.isEmpty());
        const auto sent = uploads();
        ASSERT_EQ(sent.size(), 1u);
        std::string fileName;
        for (const auto& part : sent[0])
            if (!part.fileName.empty())
                fileName = part.fileName;
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^dropped_\\d{13}\\.jpg$")).match(QString::fromStdString(fileName)).hasMatch())
            << fileName;
        EXPECT_EQ(partData(sent[0], "quality"), c.sentQuality);
        EXPECT_EQ(partData(sent[0], "width"), "1600");
        EXPECT_EQ(partData(sent[0], "height"), "<none>");
        EXPECT_EQ(partData(sent[0], "folder"), "ai/refs");
        ASSERT_EQ(uploaded.size(), 1u);
        EXPECT_TRUE(uploaded[0].value(0).contains(QString::fromStdString(fileName))) << uploaded[0].value(0).toStdString();
        delete zone;
    }
}

// The owner hears the server's own message, else a reason in the window's
// language, never a bare "HTTP 500".
TEST_F(UploadZoneTest, AFailedUploadStopsTheRunAndReachesTheOwner)
{
    const struct {
        const char* name;
        Language language;
        nlohmann::ordered_json answer;
        QString told;
    } cases[] = {
        {"the server's message", Language::en, {{"message", "disk full"}}, QStringLiteral("disk full")},
        {"no message, in French", Language::fr, nlohmann::ordered_json::object(), QStringLiteral("sans raison donnée")},
        {"no message, in Arabic", Language::ar, nlohmann::ordered_json::object(), QStringLiteral("دون ذكر السبب")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        selvo::testing::runTask(scope->setLanguage(c.language));
        dropped.clear();
        server->clearLog();
        server->script("POST", "/services/files", selvo::testing::Answer::json(500, c.answer), 1);
        UploadZoneOptions options;
        options.allowMultiple = true;
        options.autoUpload = true;
        UploadZone* zone = makeZone(options);
        QSignalSpy failed(zone, &UploadZone::uploadFailed);
        QTemporaryDir folder;
        QList<QUrl> urls;
        for (const char* name : {"a.png", "b.png"}) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(encodedPicture("PNG"));
            urls << QUrl::fromLocalFile(file.fileName());
        }
        QMimeData data;
        data.setUrls(urls);
        selvo::testing::runTask(zone->drop(data));
        ASSERT_EQ(dropped.size(), 1u);
        EXPECT_EQ(dropped[0].size(), 2u);
        EXPECT_EQ(uploads().size(), 1u);
        EXPECT_TRUE(uploaded.empty());
        ASSERT_EQ(failed.count(), 1);
        EXPECT_EQ(failed.at(0).at(0).toString().toStdString(), c.told.toStdString());
        delete zone;
    }
}

TEST_F(UploadZoneTest, AnImageDroppedOnTheFieldBecomesItsImage)
{
    scope->addHolder<ImageCache>(new FakeImageCache);
    ImageFieldOptions options;
    options.maxWidth = 640;
    auto* field = new ImagePickerAndUploader(options, window.get());
    field->show();
    QSignalSpy uploadedSpy(field, &ImagePickerAndUploader::uploaded);
    QMimeData data;
    data.setData(QStringLiteral("image/webp"), encodedPicture("WEBP"));
    data.setData(QStringLiteral("image/png"), encodedPicture("PNG"));
    selvo::testing::runTask(field->dropZone()->drop(data));
    ASSERT_EQ(uploadedSpy.count(), 1);
    const auto sent = uploads();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(partData(sent[0], "folder"), "uploads");
    EXPECT_EQ(partData(sent[0], "width"), "640");
    EXPECT_EQ(partData(sent[0], "quality"), "80");
    EXPECT_TRUE(uploadedSpy.at(0).at(0).toString().endsWith(QStringLiteral(".png")));
    EXPECT_EQ(field->card()->objectName(), QStringLiteral("uploader-uploaded-") + uploadedSpy.at(0).at(0).toString());

    // A failed drop upload leaves the image and shows the failure.
    server->script("POST", "/services/files", selvo::testing::Answer::json(500, {{"message", "disk full"}}), 1);
    const QString before = field->card()->objectName();
    selvo::testing::runTask(field->dropZone()->drop(data));
    settle();
    EXPECT_EQ(uploadedSpy.count(), 1);
    EXPECT_EQ(field->card()->objectName(), before);
    // The error bar follows the first drop's success bar.
    auto shownText = [&] {
        QStringList texts;
        if (auto* bar = scope->snackBars()->current())
            for (QLabel* label : bar->findChildren<QLabel*>())
                texts << label->text();
        return texts.join(u'|');
    };
    for (int i = 0; i < 20 && !shownText().contains(QStringLiteral("disk full")); ++i)
        advance(500);
    EXPECT_TRUE(shownText().contains(QStringLiteral("disk full"))) << shownText().toStdString();
}

}  // namespace
}  // namespace selvo::ui::testing
