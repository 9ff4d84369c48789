#pragma once

// The running application against the stand-in server for the integrations'
// full-page screens: s1 signed in and current, its integrations set per test,
// the log lines kept, and finders for the widgets on screen.

#include "selvo_deroruda/src/integrations/tests/integration_app_base.h"
#include "testing/screenshot.h"

#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

namespace selvo::ui::testing {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using selvo::testing::spinEventLoop;
using selvo::testing::waitUntil;

class ScreenAppFixture : public IntegrationAppBase {
public:
    // Every visible label's text under `root` (the window when none), joined by line breaks.
    static QString textsOf(QWidget* root = nullptr)
    {
        QStringList texts;
        for (auto* label : (root ? root : win())->findChildren<QLabel*>())
            if (label->isVisible())
                texts << label->text();
        return texts.join('\n');
    }
    // A store on the server holding these integrations, found again by the holder.
    static void setIntegrations(const ordered_json& integrations, const std::string& id = "s1")
    {
        ordered_json store = *server->find("stores", id);
        store["integrations"] = integrations;
        putStoreAndFollow(store, sameIntegrations);
    }

    // A teammate's change of the store on the server, sent on its channel.
    static void teammateChanges(const std::string& member, const ordered_json& value, const std::string& id = "s1")
    {
        // Written as the platform writes: stamped as the store's newest write
        // and told on the store's channel.
        const auto written = server->writeStamped("stores", id, [&](ordered_json& store) {
            store["integrations"][member] = value;
            return true;
        });
        ASSERT_TRUE(written) << "no store " << id;
    }

    static bool go(const QString& location)
    {
        application->router()->go(location);
        return landsOn(location, 8000);
    }

protected:
    void restoreStore() override { setIntegrations(original()["integrations"]); }
};

}  // namespace selvo::ui::testing
