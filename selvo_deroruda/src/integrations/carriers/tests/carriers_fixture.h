#pragma once

// The application fixture of the carrier tests: s1 reset before each test, the
// hub opened on demand, the helpers that find, press and read its widgets.
#include "selvo_deroruda/src/integrations/carriers/carrier_cards.h"
#include "selvo_deroruda/src/integrations/carriers/rates_copy.h"
#include "selvo_deroruda/src/integrations/tests/integration_app_base.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/integrations/integration_card.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "testing/raw_http_host.h"
#include "testing/screenshot.h"

#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

namespace selvo::ui::testing::carriers {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using selvo::testing::RawHttpHost;
using selvo::testing::spinEventLoop;
using selvo::testing::waitUntil;
namespace ev = reraviri_stores_event;
namespace ig = integrations;

inline void type(const QString& field, const QString& text)
{
    auto* line = shown<QLineEdit>(field);
    ASSERT_TRUE(line) << field.toStdString();
    line->setText(text);
}

inline QString fieldMessage(const QString& field)
{
    auto* label = shown<QLabel>(field + QStringLiteral("Message"));
    return label ? label->text() : QString();
}

// Waits for a snack bar holding `text`; bars before it are sent off, since
// they show one at a time.
inline bool snackShows(const QString& text)
{
    SnackBarQueue* bars = AppFixture::application->scope()->snackBars();
    return waitUntil([&] {
        if (snackTexts().contains(text))
            return true;
        if (auto* current = bars->current(); current && !current->isExiting())
            current->startExit();
        return false;
    }, 8000);
}

class CarriersApp : public IntegrationAppBase {
protected:
    static void SetUpTestSuite()
    {
        IntegrationAppBase::SetUpTestSuite();
        ig::ratesCopyToday() = [] { return QDate(2026, 3, 7); };
    }
    static void TearDownTestSuite()
    {
        ig::ratesCopyNoestBaseUrl().clear();
        IntegrationAppBase::TearDownTestSuite();
    }
    void restoreStore() override { setStore(original()); }

    // s1 on the server as given, and the holder following it.
    static void setStore(const ordered_json& store)
    {
        putStoreAndFollow(store, [](const Store& current, const Store& expected) {
            return current.integrations == expected.integrations && current.configs == expected.configs;
        });
    }
    static void setIntegrations(const ordered_json& integrations)
    {
        ordered_json store = original();
        store["integrations"] = integrations;
        setStore(store);
    }
    static ordered_json member(const char* key) { return original()["integrations"][key]; }

    void openHub()
    {
        if (application->router()->location() != QStringLiteral("/stores/s1/integrations")) {
            EXPECT_TRUE(goLeavingEdits(QStringLiteral("/stores/s1/integrations")));
        }
        waitShown(QStringLiteral("integrationsView"));
        spinEventLoop(150);
        dismissRoutes();
    }

    // A field of the form a card's Settings opens; none when the form did not show.
    QLineEdit* openSettingsField(const char* card, const char* form, const char* field)
    {
        pressOnCard(QLatin1String(card), QStringLiteral("Settings"));
        if (!waitShown(QLatin1String(form)))
            return nullptr;
        return waitShown<QLineEdit>(QLatin1String(field));
    }

    // Presses a card's primary button, or one of its trailing buttons.
    void pressOnCard(const QString& card, const QString& button = {})
    {
        openHub();
        QWidget* frame = waitShown(card + QStringLiteral("Card"));
        ASSERT_TRUE(frame);
        if (button.isEmpty()) {
            QWidget* action = nullptr;
            ASSERT_TRUE(waitUntil([&] {
                for (auto* candidate : frame->findChildren<QWidget*>(QStringLiteral("integrationCardAction")))
                    if (candidate->isVisible())
                        action = candidate;
                return action != nullptr;
            }));
            click(action);
            return;
        }
        QWidget* target = waitShown(card + QStringLiteral("Card") + button);
        ASSERT_TRUE(target) << (card + button).toStdString();
        click(target);
    }

    void tapCard(const QString& card)
    {
        openHub();
        QWidget* frame = waitShown(card + QStringLiteral("Card"));
        ASSERT_TRUE(frame);
        auto* selvoCard = frame->findChild<SelvoCard*>();
        ASSERT_TRUE(selvoCard);
        QTest::mouseClick(selvoCard, Qt::LeftButton, {}, QPoint(selvoCard->width() / 2, selvoCard->height() - 10));
    }

    // The card's panel opened by a tap, then its button reading `text` pressed;
    // false when the panel or the button does not show.
    [[nodiscard]] bool pressInCardPanel(const QString& card, const QString& text)
    {
        tapCard(card);
        const QString panel = card + QStringLiteral("Panel");
        if (!waitShown(panel))
            return false;
        QPushButton* chip = nullptr;
        for (auto* candidate : shown(panel)->findChildren<QPushButton*>())
            if (candidate->text() == text)
                chip = candidate;
        if (!chip)
            return false;
        click(chip);
        return true;
    }

    FormDialog* dialog(const QString& name) { return waitShown<FormDialog>(name); }

    // s1 without the member `key`; the card's connect button opens `wizard`.
    void connectWithout(const char* key, const QString& card, const QString& wizard)
    {
        ordered_json integrations = original()["integrations"];
        integrations.erase(key);
        setIntegrations(integrations);
        pressOnCard(card);
        ASSERT_TRUE(waitShown(wizard));
    }

    // The connection wizards opened from a card without their member, walked to
    // their save with credentials that pass.
    void walkMdmWizardToSave();
    void walkEcotrackWizardToSave();
    void walkZrWizardToSave();
};

inline void press(const QString& name)
{
    click(shown(name));
}

inline void CarriersApp::walkMdmWizardToSave()
{
    connectWithout("mdmExpress", QStringLiteral("mdmExpress"), QStringLiteral("mdmExpressSetupWizard"));
    press(QStringLiteral("mdmWizardManual"));
    press(QStringLiteral("mdmWizardMain"));
    type(QStringLiteral("mdmSellerId"), QStringLiteral("SLR-1"));
    type(QStringLiteral("mdmStoreId"), QStringLiteral("STR-1"));
    type(QStringLiteral("mdmBearer"), QString(20, QLatin1Char('b')));
    press(QStringLiteral("mdmWizardMain"));
}

inline void CarriersApp::walkEcotrackWizardToSave()
{
    connectWithout("ecotrack", QStringLiteral("ecotrack"), QStringLiteral("ecotrackSetupWizard"));
    type(QStringLiteral("ecotrackWizardBaseUrl"), QStringLiteral("https://x.example.dz"));
    press(QStringLiteral("ecotrackWizardMain"));
    press(QStringLiteral("ecotrackWizardMain"));
    type(QStringLiteral("ecotrackWizardToken"), QString(60, QLatin1Char('t')));
}

inline void CarriersApp::walkZrWizardToSave()
{
    connectWithout("zrexpress", QStringLiteral("zrexpress"), QStringLiteral("zrexpressSetupWizard"));
    press(QStringLiteral("zrWizardMain"));
    type(QStringLiteral("zrWizardApiKey"), QString(24, QLatin1Char('z')));
    type(QStringLiteral("zrWizardTenant"), QStringLiteral("3f2b8c1e-7a4d-4e9b-a6c2-5d1e8f0b9a37"));
    press(QStringLiteral("zrWizardMain"));
}

// The "n/3" pill of a wizard.
inline QString pillOf(const QString& wizard)
{
    auto* label = shown<QLabel>(wizard + QStringLiteral("Step"));
    return label ? label->text() : QString();
}

}  // namespace selvo::ui::testing::carriers
