// The signed-in application against the stand-in server with s1 current, for
// the integrations hub's tests: finding shown widgets, snack bar texts, the
// log, and a fixture that resets s1's integrations around each test.
#pragma once

#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/integrations/dialogs/google_analytics_dialog_content.h"
#include "selvo_deroruda/src/integrations/dialogs/meta_pixel_dialog_content.h"
#include "selvo_deroruda/src/integrations/dialogs/tiktok_pixel_dialog_content.h"
#include "selvo_deroruda/src/integrations/hub_sections.h"
#include "selvo_deroruda/src/integrations/integrations_page.h"
#include "selvo_deroruda/src/integrations/panels/pixel_status_rules_panel.h"
#include "selvo_deroruda/src/integrations/save/integration_save.h"
#include "selvo_deroruda/src/integrations/tests/integration_app_base.h"
#include "selvo_deroruda/src/integrations/widgets/catalog_csv_dialog.h"
#include "selvo_deroruda/src/integrations/widgets/pixel_status_rules_editor.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_editor_parts.h"
#include "selvo_deroruda/src/kit/widgets/integrations/integration_header.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "testing/screenshot.h"

#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QComboBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using selvo::testing::spinEventLoop;
using selvo::testing::waitUntil;
namespace ev = reraviri_stores_event;
using integrations::GoogleAnalyticsDialogContent;
using integrations::IntegrationSection;
using integrations::PixelStatusRulesEditor;

// Taps a card's frame (the standard card inside it), which opens its overview.
[[maybe_unused]] void tapCard(QWidget* card)
{
    ASSERT_TRUE(card);
    auto* frame = card->findChild<SelvoCard*>();
    ASSERT_TRUE(frame);
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(frame->width() / 2, frame->height() - 10));
}

class IntegrationsApp : public IntegrationAppBase {
protected:
    void restoreStore() override { setIntegrations(original()["integrations"]); }

    // s1 on the server holding these integrations, and the holder following it.
    static void setIntegrations(const ordered_json& integrations)
    {
        ordered_json store = *server->find("stores", "s1");
        store["integrations"] = integrations;
        putStoreAndFollow(store, sameIntegrations);
    }

    // Opens the hub of s1 and waits for its cards.
    QWidget* openHub(int width = 1280)
    {
        win()->resize(width, 860);
        if (AppFixture::application->router()->location() != QStringLiteral("/stores/s1/integrations")) {
            AppFixture::application->router()->go(QStringLiteral("/stores/s1/integrations"));
            EXPECT_TRUE(landsOn(QStringLiteral("/stores/s1/integrations"), 8000));
        }
        QWidget* view = waitShown(QStringLiteral("integrationsView"));
        spinEventLoop(150);
        dismissRoutes();
        return view;
    }

    // The status rules panel of s1's Meta pixel, its rules emptied first.
    PixelStatusRulesEditor* openMetaRulesPanelWithoutRules()
    {
        ordered_json withoutRules = original()["integrations"];
        withoutRules["metaPixel"].erase("statusRules");
        setIntegrations(withoutRules);
        openHub();
        integrations::showMetaPixelStatusRulesPanel(win(), *stores().state().store);
        PixelStatusRulesEditor* editor = nullptr;
        waitUntil([&] { return (editor = win()->findChild<PixelStatusRulesEditor*>()) && editor->isVisible(); });
        return editor;
    }

    GoogleAnalyticsDialogContent* openGoogleAnalyticsPanel()
    {
        openHub();
        QWidget* card = waitShown(QStringLiteral("googleAnalyticsCard"));
        EXPECT_TRUE(card);
        if (!card)
            return nullptr;
        QWidget* connect = nullptr;
        for (auto* button : card->findChildren<QWidget*>(QStringLiteral("integrationCardAction")))
            if (button->isVisible())
                connect = button;
        if (connect)
            click(connect);
        else
            click(shown(QStringLiteral("googleAnalyticsSettings")));
        return waitShown<GoogleAnalyticsDialogContent>(QStringLiteral("googleAnalyticsDialogContent"));
    }
};

}  // namespace
}  // namespace selvo::ui::testing
