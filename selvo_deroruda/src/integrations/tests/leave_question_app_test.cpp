// The integrations' panels and dialogs with a typed edit ask before Escape
// closes them; Cancel on the question keeps the panel, the edit and the
// focus, Confirm closes it, and the panel's own save closes it unasked.
#include "selvo_deroruda/src/integrations/carriers/carrier_calls.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_cards.h"
#include "selvo_deroruda/src/integrations/clarity/clarity_forms.h"
#include "selvo_deroruda/src/integrations/dispatcher/dispatcher_integration_card.h"
#include "selvo_deroruda/src/integrations/forms/ai_integration_dialog_content.h"
#include "selvo_deroruda/src/integrations/forms/custom_fields_dialog_content.h"
#include "selvo_deroruda/src/integrations/forms/payment_methods_dialog_content.h"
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

// The control the keys go to; the window active and the focus in it, as a
// merchant's click would leave them.
QWidget* focusedField(const QString& name)
{
    QWidget* field = waitShown<QWidget>(name);
    if (!field)
        return nullptr;
    // In place, as the merchant sees it before typing.
    waitUntil([field] { return Route::of(field) && Route::of(field)->transition() >= 1.0; });
    win()->activateWindow();
    field->setFocus(Qt::MouseFocusReason);
    waitUntil([field] { return QApplication::focusWidget() == field; });
    return field;
}

// The merchant's edit of the control: a letter typed in a line, Space on a switch.
void editByKeys(QWidget* field)
{
    if (qobject_cast<QLineEdit*>(field))
        QTest::keyClicks(field, QStringLiteral("X"));
    else
        QTest::keyClick(field, Qt::Key_Space);
}

// What the control holds.
QVariant held(const QWidget* field)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(field))
        return line->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(field))
        return button->isChecked();
    return {};
}

TEST_F(IntegrationsApp, AnEditedPanelAsksBeforeEscapeClosesItAndItsSaveDoesNot)
{
    const struct Case {
        const char* name;
        std::function<void()> open;
        QString field;  // the line the edit is typed in, or the switch it flips
        std::function<void()> unlock;  // what makes the field take keys, when it is off at first
        std::function<void()> edit;  // beyond the typed key, when the save needs more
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
        {"webhook", [] { webhooks::openWebhookDialog(win(), std::nullopt, [](QWidget*, const auto&, const auto&) -> QCoro::Task<std::optional<Wording>> {
                      co_return std::nullopt;
                  });
              },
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
        {"Ecotrack wizard",
         [] { integrations::showEcotrackSetupWizard(win(), *stores().state().store, integrations::sdkCarrierCalls()); },
         QStringLiteral("ecotrackWizardBaseUrl"), nullptr,
         [] { shown<QLineEdit>(QStringLiteral("ecotrackWizardBaseUrl"))->setText(QStringLiteral("https://x.example.dz")); },
         [] {
             click(shown(QStringLiteral("ecotrackWizardMain")));
             click(waitShown(QStringLiteral("ecotrackAuthToken")));
             click(shown(QStringLiteral("ecotrackWizardMain")));
             waitShown<QLineEdit>(QStringLiteral("ecotrackWizardToken"))->setText(QString(60, QLatin1Char('t')));
             click(shown(QStringLiteral("ecotrackWizardMain")));
         }},
        {"custom fields", [] { integrations::showCustomFieldsSettingsPanel(win(), *stores().state().store); },
         QStringLiteral("customFieldsActive"), nullptr, nullptr, [] { click(shown(QStringLiteral("customFieldsSave"))); }},
        {"payment methods",
         [] { integrations::showPaymentSettingsPanel(win(), *stores().state().store, integrations::sdkIntegrationsCalls()); },
         QStringLiteral("paymentActive"), nullptr, nullptr, [] { click(shown(QStringLiteral("paymentSave"))); }},
        {"dispatcher", [] { integrations::showDispatcherPanel(win(), *stores().state().store); },
         QStringLiteral("dispatcherActive"), nullptr, nullptr, [] { click(shown(QStringLiteral("dispatcherSave"))); }},
    };
    // The panel opened, its field taking keys and holding the focus, and one edit typed in it.
    const auto openEdited = [](const Case& c) -> QPointer<QWidget> {
        c.open();
        if (c.unlock)
            c.unlock();
        QWidget* field = focusedField(c.field);
        if (field)
            editByKeys(field);
        return field;
    };
    openHub();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restoreStore();
        dismissRoutes();
        // Opened and left alone, Escape closes it unasked.
        c.open();
        QPointer<QWidget> line = waitShown<QWidget>(c.field);
        ASSERT_TRUE(line);
        win()->activateWindow();
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() && Route::of(QApplication::focusWidget()) == Route::of(line); }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return !line || !line->isVisible(); }, 8000));
        EXPECT_TRUE(noQuestion());
        dismissRoutes();

        line = openEdited(c);
        ASSERT_TRUE(line);
        const QVariant typed = held(line);
        QTest::keyClick(line, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([] { return !noQuestion(); }, 8000)) << "Escape closed an edited panel unasked";
        click(questionButton("confirmCancel"));
        ASSERT_TRUE(waitUntil([&] { return noQuestion() && line && !Route::of(line)->isAskingToDismiss(); }, 8000));
        ASSERT_TRUE(line && line->isVisible());
        EXPECT_EQ(held(line), typed);
        EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == line; }))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "no focus");

        QTest::keyClick(line, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([] { return !noQuestion(); }, 8000));
        click(questionButton("confirmAccept"));
        EXPECT_TRUE(waitUntil([&] { return !line || !line->isVisible(); }, 8000));
        dismissRoutes();

        // The save closes it without a question.
        line = openEdited(c);
        ASSERT_TRUE(line);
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
