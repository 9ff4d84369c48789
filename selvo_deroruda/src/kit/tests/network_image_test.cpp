#include "selvo_deroruda/src/kit/core/platform/network_image.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace selvo::ui
