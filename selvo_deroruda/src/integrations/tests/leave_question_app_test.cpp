// The integrations' panels and dialogs with a typed edit ask before Escape
// closes them; Cancel on the question keeps the panel, the edit and the
// focus, Confirm closes it, and the panel's own save closes it unasked.
#include "selvo_deroruda/src/integrations/carriers/carrier_calls.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_cards.h"
#include "selvo_deroruda/src/integrations/clarity/clarity_forms.h"
#include "selvo_deroruda/src/integrations/dispatcher/dispatcher_integration_card.h"
#include "selvo_deroruda/src/integrations/forms/ai_integration_dialog_content.h"
#include "selvo_deroruda/src/integrations/tests/integrations_app_fixture.h"
#include "selvo_deroruda/src/integrations/webhooks/webhook_dialogs.h"

#include <QApplication>
#include <QCheckBox>

namespace selvo::ui::testing {
namespace {

QPushButton* questionButton(const char* name)
{
    return shown<QPushButton>(QString::fromLatin1(name));
}

bool noQuestion()
{
    return !questionButton("confirmAccept");
}

// The line the keys type in; the window active and the focus in it, as a
// merchant's click would leave them.
QLineEdit* focusedLine(const QString& name)
{
    auto* line = waitShown<QLineEdit>(name);
    if (!line)
        return nullptr;
    // In place, as the merchant sees it before typing.
    waitUntil([line] { return Route::of(line) && Route::of(line)->transition() >= 1.0; });
    win()->activateWindow();
    line->setFocus(Qt::MouseFocusReason);
    waitUntil([line] { return QApplication::focusWidget() == line; });
    return line;
}

TEST_F(IntegrationsApp, AnEditedPanelAsksBeforeEscapeClosesItAndItsSaveDoesNot)
{
    const struct Case {
        const char* name;
        std::function<void()> open;
        QString field;  // the line the edit is typed in
        std::function<void()> unlock;  // what makes the line take keys, when it is off at first
        std::function<void()> edit;  // beyond the typed letter, when the save needs more
        std::function<void()> save;
    } cases[] = {
        {"Meta pixel entry",
         [] {
             integrations::showMetaPixelSettingsPanel(win(), *stores().state().store, integrations::sdkIntegrationsCalls());
             click(waitShown(QStringLiteral("metaPixelAddPixel")));
         },
         QStringLiteral("pixelPanelName"), nullptr, [] { shown<QLineEdit>(QStringLiteral("pixelPanelId"))->setText(QStringLiteral("7001")); },
         [] { click(shown(QStringLiteral("pixelPanelAccept"))); }},
        {"Clarity", [] { integrations::showClaritySettingsPanel(win(), *stores().state().store); },
         QStringLiteral("clarityProjectId"), nullptr, nullptr, [] { click(shown(QStringLiteral("claritySave"))); }},
        {"Google Analytics", [] { integrations::showGoogleAnalyticsSettingsPanel(win(), *stores().state().store); },
         QStringLiteral("googleAnalyticsMeasurementId"), nullptr,
         [] { shown<QLineEdit>(QStringLiteral("googleAnalyticsMeasurementId"))->setText(QStringLiteral("G-NEW22")); },
         [] { click(shown(QStringLiteral("googleAnalyticsSave"))); }},
        {"AI", [] { integrations::showAiSettingsPanel(win(), *stores().state().store); }, QStringLiteral("aiApiKey"),
         [] { click(shown(QStringLiteral("aiActive"))); }, nullptr, [] { click(shown(QStringLiteral("aiSave"))); }},
        {"webhook", [] { webhooks::openWebhookDialog(win(), std::nullopt, [](const auto&, const auto&) {}); },
         QStringLiteral("webhookName"), nullptr,
         [] {
             shown<QLineEdit>(QStringLiteral("webhookUrl"))->setText(QStringLiteral("https://hooks.example.net/a"));
             shown<QCheckBox>(QStringLiteral("webhookEvent-orderCreated"))->setChecked(true);
         },
         [] { click(shown(QStringLiteral("webhookDialogConfirm"))); }},
        {"Noest", [] { integrations::showNoestDialog(win(), *stores().state().store); }, QStringLiteral("noestToken"),
         nullptr, nullptr, [] { click(shown(QStringLiteral("formDialogSubmit"))); }},
        {"Maystro", [] { integrations::showMaystroDialog(win(), *stores().state().store); },
         QStringLiteral("maystroToken"), nullptr, nullptr, [] { click(shown(QStringLiteral("formDialogSubmit"))); }},
        {"Ecotrack settings",
         [] { integrations::showEcotrackSettingsPanel(win(), *stores().state().store, integrations::sdkCarrierCalls()); },
         QStringLiteral("ecotrackToken"), nullptr, nullptr, [] { click(shown(QStringLiteral("ecotrackSettingsSave"))); }},
    };
    openHub();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restoreStore();
        dismissRoutes();
        // Opened and left alone, Escape closes it unasked.
        c.open();
        QPointer<QLineEdit> line = waitShown<QLineEdit>(c.field);
        ASSERT_TRUE(line);
        win()->activateWindow();
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() && Route::of(QApplication::focusWidget()) == Route::of(line); }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return !line || !line->isVisible(); }, 8000));
        EXPECT_TRUE(noQuestion());
        dismissRoutes();

        c.open();
        if (c.unlock)
            c.unlock();
        line = focusedLine(c.field);
        ASSERT_TRUE(line);
        QTest::keyClicks(line, QStringLiteral("X"));
        const QString typed = line->text();
        QTest::keyClick(line, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([] { return !noQuestion(); }, 8000)) << "Escape closed an edited panel unasked";
        click(questionButton("confirmCancel"));
        ASSERT_TRUE(waitUntil([&] { return noQuestion() && line && !Route::of(line)->isAskingToDismiss(); }, 8000));
        ASSERT_TRUE(line && line->isVisible());
        EXPECT_EQ(line->text(), typed);
        EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == line; }))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "no focus");

        QTest::keyClick(line, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([] { return !noQuestion(); }, 8000));
        click(questionButton("confirmAccept"));
        EXPECT_TRUE(waitUntil([&] { return !line || !line->isVisible(); }, 8000));
        dismissRoutes();

        // The save closes it without a question.
        c.open();
        if (c.unlock)
            c.unlock();
        line = focusedLine(c.field);
        ASSERT_TRUE(line);
        QTest::keyClicks(line, QStringLiteral("X"));
        if (c.edit)
            c.edit();
        c.save();
        bool asked = false;
        EXPECT_TRUE(waitUntil([&] {
            asked = asked || !noQuestion();
            return !line || !line->isVisible();
        }, 8000)) << "the save did not close it";
        EXPECT_FALSE(asked);
        dismissRoutes();
        clearSnackBars();
    }
}

}  // namespace
}  // namespace selvo::ui::testing
