#include "selvo_deroruda/src/shell/stores/tests/stores_test_env.h"

#include "selvo/auth/selvo_storage.h"
#include "selvo/realtime/realtime.h"
#include "selvo/selvo.h"
#include "selvo/users/user_repository.h"
#include "selvo_deroruda/src/kit/core/platform/network_image.h"
#include "selvo_deroruda/src/shell/stores/stores_settings.h"
#include "testing/run_task.h"
#include "transmit_client/transmit.h"

#include <nlohmann/json.hpp>

#include <QImage>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace selvo::ui::testing {

using nlohmann::ordered_json;
using selvo::testing::runTask;

namespace {

void ensureInit()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    auto& server = selvo::testing::sharedServer();
    server.resetToSeed(SELVO_SEED_DIR);
    runTask(sv.init(QString::fromStdString(server.apiBase()), std::make_shared<SelvoConfig>(), {},
                    std::make_shared<InMemorySelvoStorage>()));
}

}  // namespace

void StoresTestEnv::reset()
{
    ensureInit();
    signOut();
    auto& server = selvo::testing::sharedServer();
    server.resetToSeed(SELVO_SEED_DIR);
}

void StoresTestEnv::signInDemo()
{
    ensureInit();
    runTask(sv.users->signin(QStringLiteral("demo@selvo.dz"), QStringLiteral("demo1234")));
}

void StoresTestEnv::signOut()
{
    ensureInit();
    if (sv.users->auth())
        runTask(sv.users->signout());
}

bool StoresTestEnv::followsChannel(const QString& channel)
{
    if (!sv.realtime.isSet())
        return false;
    const auto subscription = sv.realtime->find(channel);
    if (!subscription || subscription->status() != SubscriptionStatus::created)
        return false;
    const auto held = server().channelsOf(sv.realtime->hub().uid().toStdString());
    return std::find(held.begin(), held.end(), channel.toStdString()) != held.end();
}

void StoresTestEnv::installSeedPictures()
{
    std::ifstream in(std::string(SELVO_SEED_DIR) + "/__pictures.json");
    std::stringstream text;
    text << in.rdbuf();
    const auto pictures = ordered_json::parse(text.str());
    std::vector<QString> urls;
    for (const auto& photo : stores_settings::homePhotos())
        urls.push_back(photo.url);
    for (auto tile : {stores_settings::AiTile::generateImages, stores_settings::AiTile::voiceOver,
                      stores_settings::AiTile::landingPage})
        urls.push_back(stores_settings::aiTilePicture(tile));
    for (const auto& picture : pictures) {
        const QString id = QString::fromStdString(picture.value("id", ""));
        const QImage image = QImage::fromData(
            QByteArray::fromBase64(QByteArray::fromStdString(picture.value("base64", ""))));
        for (const auto& url : urls)
            if (url.section(QLatin1Char('?'), 0, 0).endsWith(id))
                NetworkImageCache::instance().insert(url, image);
    }
}

ordered_json storeJson(const std::string& id, const std::string& userId, const std::string& name,
                       const std::string& slug)
{
    return {{"id", id},
            {"createdAt", "2024-01-02T09:00:00.000Z"},
            {"updatedAt", "2024-01-02T09:00:00.000Z"},
            {"slug", slug.empty() ? id : slug},
            {"name", name.empty() ? "Store " + id : name},
            {"userId", userId}};
}

}  // namespace selvo::ui::testing
