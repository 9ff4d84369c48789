#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/platform/network_image.h"
#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace selvo::ui {
namespace {

QImage square(int side)
{
    QImage picture(side, side, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    return picture;
}

class NetworkImageBoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kept = cache.maxBytes();
        cache.clear();
    }
    void TearDown() override
    {
        cache.clear();
        cache.setMaxBytes(kept);
    }
    NetworkImageCache& cache = NetworkImageCache::instance();
    qint64 kept = 0;
};

TEST_F(NetworkImageBoundTest, HoldsPicturesUnderItsBoundDroppingTheLeastRecentlyUsed)
{
    const qint64 one = square(100).sizeInBytes();  // 40,000 bytes
    cache.setMaxBytes(3 * one + 1024);
    for (const char* url : {"https://a.example/1.png", "https://a.example/2.png", "https://a.example/3.png"})
        cache.insert(QString::fromLatin1(url), square(100));
    EXPECT_TRUE(cache.image(QStringLiteral("https://a.example/1.png")));  // used: the second is now the oldest
    cache.insert(QStringLiteral("https://a.example/4.png"), square(100));
    EXPECT_TRUE(cache.image(QStringLiteral("https://a.example/1.png")));
    EXPECT_FALSE(cache.image(QStringLiteral("https://a.example/2.png")));
    EXPECT_TRUE(cache.image(QStringLiteral("https://a.example/3.png")));
    EXPECT_TRUE(cache.image(QStringLiteral("https://a.example/4.png")));
    EXPECT_LE(cache.heldBytes(), cache.maxBytes());

    // One picture larger than the whole bound is held, alone.
    cache.insert(QStringLiteral("https://a.example/big.png"), square(400));
    EXPECT_TRUE(cache.image(QStringLiteral("https://a.example/big.png")));
    for (const char* url : {"https://a.example/1.png", "https://a.example/3.png", "https://a.example/4.png"})
        EXPECT_FALSE(cache.image(QString::fromLatin1(url))) << url;
    EXPECT_LE(cache.heldBytes(), cache.maxBytes());
}

QByteArray pngOf(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// A fetched picture is decoded on a worker: each waiting view is called once it
// is kept (or failed), a view gone meanwhile is not.
TEST_F(NetworkImageBoundTest, AFetchedPictureIsKeptBeforeItsViewsAreCalled)
{
    const QString picture = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(pngOf(square(30)).toBase64());
    const QString broken = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(QByteArray("not a picture").toBase64());
    for (const QString& url : {picture, broken}) {
        QObject view;
        auto gone = std::make_unique<QObject>();
        int called = 0, calledGone = 0;
        std::optional<QImage> seen;
        cache.load(url, &view, [&] {
            ++called;
            seen = cache.image(url);
        });
        cache.load(url, gone.get(), [&] { ++calledGone; });
        gone.reset();
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return called > 0; })) << url.left(30).toStdString();
        EXPECT_EQ(called, 1);
        EXPECT_EQ(calledGone, 0);
        if (url == picture) {
            ASSERT_TRUE(seen.has_value());
            EXPECT_EQ(seen->size(), QSize(30, 30));
            EXPECT_EQ(seen->pixelColor(15, 15), QColor(Qt::red));
        } else {
            EXPECT_FALSE(seen.has_value());
            EXPECT_TRUE(cache.hasFailed(url));
        }
    }
}

// The painting path: decoded on a worker at the size and pixel ratio asked,
// the fetch asked once however often a view paints meanwhile.
TEST(ImageCacheReadyTest, DecodesOnceAtTheAskedSizeAfterTheAnswer)
{
    FakeImageCache cache;
    QSignalSpy loaded(&cache, &ImageCache::loaded);
    const QString url = QStringLiteral("https://a.example/shot.png");
    QImage picture(512, 256, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    cache.insertImage(url, picture);
    loaded.clear();

    EXPECT_FALSE(cache.ready(url, QSize(100, 40), 2));
    EXPECT_TRUE(cache.isDecoding(url));
    EXPECT_FALSE(cache.ready(url, QSize(100, 40), 2));  // a second paint meanwhile starts nothing more
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return !cache.isDecoding(url); }));
    EXPECT_EQ(loaded.count(), 1);
    const auto shown = cache.ready(url, QSize(100, 40), 2);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->size(), QSize(200, 100));  // covers 200 × 80 pixels, keeping the aspect
    EXPECT_EQ(shown->devicePixelRatio(), 2);
    EXPECT_EQ(shown->pixelColor(100, 50), QColor(Qt::blue));
    EXPECT_TRUE(cache.fetched.isEmpty());
}

// New bytes for an address already shown (a picture saved over its original):
// both paths answer the new picture, also when a decode of the old one was on
// its way.
TEST(ImageCacheReadyTest, NewBytesForAnAddressReplaceWhatWasDecodedOfTheOld)
{
    const QString url = QStringLiteral("https://a.example/edited.png");
    QImage before(64, 64, QImage::Format_RGB32);
    before.fill(Qt::red);
    QImage after(64, 64, QImage::Format_RGB32);
    after.fill(Qt::green);
    for (const bool midDecode : {false, true}) {
        SCOPED_TRACE(midDecode);
        FakeImageCache cache;
        cache.insertImage(url, before);
        ASSERT_EQ(cache.image(url, QSize(16, 16))->pixelColor(8, 8), QColor(Qt::red));
        EXPECT_FALSE(cache.ready(url, QSize(32, 32)));
        if (!midDecode) {
            ASSERT_TRUE(selvo::testing::waitUntil([&] { return cache.ready(url, QSize(32, 32)).has_value(); }));
        }
        cache.insertImage(url, after);
        EXPECT_EQ(cache.image(url, QSize(16, 16))->pixelColor(8, 8), QColor(Qt::green));
        std::optional<QImage> shown;
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return (shown = cache.ready(url, QSize(32, 32))).has_value(); }));
        EXPECT_EQ(shown->pixelColor(8, 8), QColor(Qt::green));
    }
}

TEST(ImageCacheReadyTest, BrokenBytesEndFailedAndAreNotAskedAgain)
{
    FakeImageCache cache;
    QSignalSpy loaded(&cache, &ImageCache::loaded);
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QByteArray whole = pngOf(picture);
    // A readable header over a cut body: taken as a picture until its decode fails.
    const struct {
        const char* url;
        QByteArray bytes;
    } cases[] = {{"https://a.example/cut.png", whole.left(whole.size() / 2)}, {"https://a.example/text.png", "not a picture"}};
    for (const auto& c : cases) {
        const QString url = QString::fromLatin1(c.url);
        cache.insertBytes(url, c.bytes);
        (void)cache.ready(url, QSize(32, 32));
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return cache.hasFailed(url); })) << c.url;
        EXPECT_FALSE(cache.ready(url, QSize(32, 32))) << c.url;
        EXPECT_FALSE(cache.isDecoding(url)) << c.url;
    }
    EXPECT_TRUE(cache.fetched.isEmpty());
}

// A cache gone while its worker decodes: the answer goes with it.
TEST(ImageCacheReadyTest, ACacheDeletedMidDecodeTakesItsAnswerAlong)
{
    QImage picture(2000, 1000, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const QByteArray bytes = pngOf(picture);
    for (int i = 0; i < 4; ++i) {
        auto cache = std::make_unique<FakeImageCache>();
        const QString url = QStringLiteral("https://a.example/%1.png").arg(i);
        cache->insertBytes(url, bytes);
        EXPECT_FALSE(cache->ready(url, QSize(300, 150)));
        EXPECT_TRUE(cache->isDecoding(url));
        cache.reset();
    }
    QCoreApplication::processEvents();
}

// Over the network with a disk cache: a lasting address is fetched once,
// and a new cache on the same folder (the next start) takes it from the disk.
TEST(ImageCacheReadyTest, ALastingAddressIsTakenFromTheDiskOnTheNextStart)
{
    auto& server = selvo::testing::sharedServer();
    const QString service = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
    const QString lasting = service + QStringLiteral("/v1/screenshot?url=https%3A%2F%2Fa.example%2Fplp%2Flp1&width=1024");
    const QString plain = service + QStringLiteral("/v1/screenshot?url=https%3A%2F%2Fa.example%2Fplp%2Flp2&width=1024");
    const auto asked = [&server](const QString& url) {
        const std::string target = url.mid(url.indexOf(QStringLiteral("/v1/"))).toStdString();
        int count = 0;
        for (const auto& request : server.requests())
            count += request.target == target;
        return count;
    };
    QTemporaryDir folder;
    for (int start = 0; start < 2; ++start) {
        NetworkImageDiskCache cache(folder.path());
        cache.addLastingAddresses(service + QStringLiteral("/v1/screenshot?url=https%3A%2F%2Fa.example%2Fplp%2Flp1"));
        for (const QString& url : {lasting, plain}) {
            ASSERT_TRUE(selvo::testing::waitUntil([&] { return cache.ready(url, QSize(64, 32)).has_value(); }, 8000));
        }
        EXPECT_EQ(cache.times(lasting)->fromDisk, start == 1);
    }
    EXPECT_EQ(asked(lasting), 1);
    EXPECT_EQ(asked(plain), 2);  // answered without a lifetime: asked again
}

// The formats read from a picture's first bytes, each decoded through its own
// handler; what none of them starts as is left to the readers to work out.
TEST(ImageFormatOfTest, NamesTheFormatPicturesStartAsAndTheyDecode)
{
    const auto encoded = [](const char* format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        square(16).save(&buffer, format);
        return bytes;
    };
    const QByteArray svg = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 8 8\">"
                           "<rect width=\"8\" height=\"8\" fill=\"red\"/></svg>";
    const struct {
        QByteArray bytes;
        const char* format;
    } cases[] = {
        {encoded("PNG"), "png"},
        {encoded("JPEG"), "jpeg"},
        {encoded("BMP"), "bmp"},
        {encoded("WEBP"), "webp"},
        {QByteArray("GIF89a\x01\0\x01\0\x80\0\0\xff\0\0\0\0\0!\xf9\x04\x01\0\0\0\0,\0\0\0\0\x01\0\x01\0\0\x02\x02D\x01\0;", 43),
         "gif"},
        {svg, "svg"},
        {"  " + svg.mid(svg.indexOf("<svg")), "svg"},
        {QByteArray("<?xml version=\"1.0\"?><feed/>"), nullptr},
        {QByteArray("not a picture"), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format ? c.format : "none");
        ASSERT_FALSE(c.bytes.isEmpty());
        EXPECT_STREQ(imageFormatOf(c.bytes), c.format);
        if (c.format) {
            EXPECT_FALSE(decodeImageAtSize(c.bytes, QSize(8, 8)).isNull());
        }
    }
}

}  // namespace
}  // namespace selvo::ui
