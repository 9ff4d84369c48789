#include "selvo_deroruda/src/shell/stores/stores_settings.h"

#include "selvo/core/endpoints.h"

#include <random>

#ifndef SELVO_HOME_PHOTO_BASE_URL
#define SELVO_HOME_PHOTO_BASE_URL "http://127.0.0.1:3333/api/v1/__pictures/"
#endif
#ifndef SELVO_AI_TILE_BASE_URL
#define SELVO_AI_TILE_BASE_URL "http://127.0.0.1:3333/api/v1/__pictures/"
#endif
#ifndef SELVO_SUPPORT_CHAT_URL
#define SELVO_SUPPORT_CHAT_URL "https://t.me/selvo_support"
#endif
#ifndef SELVO_COMMUNITY_CHAT_URL
#define SELVO_COMMUNITY_CHAT_URL "https://t.me/selvo_community"
#endif
#ifndef SELVO_TUTORIAL_VIDEO_URL
#define SELVO_TUTORIAL_VIDEO_URL "https://www.youtube.com/@selvo/videos"
#endif

namespace selvo::ui::stores_settings {

namespace {

QString homePhotoUrl(const char* file, int width)
{
    return QStringLiteral(SELVO_HOME_PHOTO_BASE_URL) + QString::fromLatin1(file)
           + QStringLiteral("?auto=format&fit=crop&q=80&w=%1").arg(width);
}

}  // namespace

const std::array<HomePhoto, 6>& homePhotos()
{
    static const std::array<HomePhoto, 6> photos{{
        {homePhotoUrl("u/stores-home/dunes.jpg", 1932), QStringLiteral("Selvo Studio"),
         QStringLiteral("Tassili n'Ajjer, Algeria"), QStringLiteral("June 18, 2020")},
        {homePhotoUrl("u/stores-home/casbah.jpg", 1740), QStringLiteral("Selvo Studio"), QStringLiteral("Algiers, Algeria"),
         QStringLiteral("March 3, 2021")},
        {homePhotoUrl("u/stores-home/coast.jpg", 1932), QStringLiteral("Selvo Studio"), QStringLiteral("Béjaïa, Algeria"),
         QStringLiteral("August 27, 2019")},
        {homePhotoUrl("u/stores-home/coast.jpg", 1932), QStringLiteral("Selvo Studio"), QStringLiteral("Béjaïa, Algeria"),
         QStringLiteral("August 27, 2019")},
        {homePhotoUrl("u/stores-home/coast.jpg", 1740), QStringLiteral("Selvo Studio"), QStringLiteral("Béjaïa, Algeria"),
         QStringLiteral("August 27, 2019")},
        {homePhotoUrl("u/stores-home/coast.jpg", 1740), QStringLiteral("Selvo Studio"), QStringLiteral("Béjaïa, Algeria"),
         QStringLiteral("August 27, 2019")},
    }};
    return photos;
}

const HomePhoto& randomHomePhoto(const std::function<double()>& random)
{
    double draw = 0;
    if (random) {
        draw = random();
    } else {
        std::mt19937 engine(std::random_device{}());
        draw = std::uniform_real_distribution<double>(0.0, 1.0)(engine);
    }
    const auto index = std::min<std::size_t>(5, static_cast<std::size_t>(draw * 6));
    return homePhotos()[index];
}

QString aiTilePicture(AiTile tile)
{
    const char* file = "u/ai-tools/generate-images.jpg";
    if (tile == AiTile::voiceOver)
        file = "u/ai-tools/voice-over.jpg";
    else if (tile == AiTile::landingPage)
        file = "u/ai-tools/landing-page.png";
    return QStringLiteral(SELVO_AI_TILE_BASE_URL) + QString::fromLatin1(file);
}

QString supportChatUrl()
{
    return QStringLiteral(SELVO_SUPPORT_CHAT_URL);
}

QString communityChatUrl()
{
    return QStringLiteral(SELVO_COMMUNITY_CHAT_URL);
}

QString tutorialVideoUrl()
{
    return QStringLiteral(SELVO_TUTORIAL_VIDEO_URL);
}

QString storefrontDomain()
{
    return QString::fromUtf8(kStorefrontDomain.data(), qsizetype(kStorefrontDomain.size()));
}

QString storefrontAddress(const QString& slug)
{
    return QStringLiteral("https://") + slug + QLatin1Char('.') + storefrontDomain();
}

}  // namespace selvo::ui::stores_settings
