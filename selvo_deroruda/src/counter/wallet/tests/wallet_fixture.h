#pragma once

#include "selvo/auth/selvo_storage.h"
#include "selvo/config/app_config.h"
#include "selvo/config/config_repository.h"
#include "selvo/selvo.h"
#include "selvo/users/user_repository.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/counter/wallet/wallet_settings.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "testing/stand_in/shared_server.h"
#include "testing/stand_in/stand_in_server.h"
#include "testing/stand_in/stand_in_wallet.h"

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <QVBoxLayout>

namespace selvo::ui::testing {

// The SDK against the shared stand-in (demo seed), a signed-in user, a
// recording URL launcher and the wallet settings pointing at the stand-in's
// card-payment provider with its token.
class WalletFixture : public KitFixture {
public:
    static selvo::testing::StandInServer& server() { return selvo::testing::sharedServer(); }

    static void ensureSdk()
    {
        static bool done = false;
        if (done)
            return;
        done = true;
        server().resetToSeed(SELVO_SEED_DIR);
        selvo::testing::runTask(sv.init(QString::fromStdString(server().apiBase()), std::make_shared<SelvoConfig>(), {},
                                        std::make_shared<InMemorySelvoStorage>()));
    }

    static void signIn(const QString& email, const QString& password = QStringLiteral("demo1234"))
    {
        if (sv.users->auth())
            selvo::testing::runTask(sv.users->signout());
        selvo::testing::runTask(sv.users->signin(email, password));
    }

    void SetUp() override
    {
        ensureSdk();
        server().resetToSeed(SELVO_SEED_DIR);
        signIn(QStringLiteral("demo@selvo.dz"));
        server().clearLog();
        openRoot(900, 800, Language::en);
    }

    void TearDown() override
    {
        KitFixture::TearDown();
        if (sv.users->auth())
            selvo::testing::runTask(sv.users->signout());
    }

    void openRoot(int width, int height, Language language)
    {
        open(width, height, language);
        launcher = new RecordingUrlLauncher;
        scope->addHolder<UrlLauncher>(launcher);
        scope->addHolder(new WalletSettingsHolder(WalletSettings{
            .providerApiBase = QString::fromStdString(server().origin()) + QStringLiteral("/card-provider/api/v2"),
            .providerToken = QString::fromLatin1(selvo::testing::kStandInCardProviderToken),
            .supportChatUrl = QStringLiteral("https://t.me/selvo_support")}));
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        settle();
    }

    static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 3000)
    {
        return selvo::testing::waitUntil(condition, timeoutMs);
    }

    // A remote configuration read from JSON text (the seed's when empty).
    static std::shared_ptr<const AppConfig> configFrom(const std::string& json)
    {
        static simdjson::dom::parser parser;
        return std::make_shared<const AppConfig>(AppConfig::fromJson(parser.parse(json)));
    }

    // A picture once the overlay's transitions have run.
    void snap(const QString& name)
    {
        advance(400);
        shot(name);
    }

    RecordingUrlLauncher* launcher = nullptr;
};

}  // namespace selvo::ui::testing
