// The custom-fields, AI and payment forms and the dispatch panel in the
// running application against the stand-in server: what their saves send,
// what they refuse, and that secrets stay out of the log; pictures in three
// languages with SCREENSHOT_DIR.
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/integrations/dispatcher/dispatcher_integration_card.h"
#include "selvo_deroruda/src/integrations/forms/ai_integration_dialog_content.h"
#include "selvo_deroruda/src/integrations/forms/custom_fields_dialog_content.h"
#include "selvo_deroruda/src/integrations/forms/model_menu_button.h"
#include "selvo_deroruda/src/integrations/forms/payment_methods_dialog_content.h"
#include "selvo_deroruda/src/integrations/forms/tests/forms_fixture.h"
#include "selvo_deroruda/src/shell/remote_config/config_provider.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/reorder/reorderable_column.h"
#include "selvo/config/app_config.h"
#include "selvo/core/http_client.h"
#include "selvo/selvo.h"
#include "testing/screenshot.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTest>

namespace selvo::ui::testing {
namespace {

using integrations::AiIntegrationDialogContent;
using integrations::CustomFieldsDialogContent;
using integrations::DispatcherPanelBody;
using integrations::ModelMenuButton;
using integrations::PaymentMethodsDialogContent;

FormDialog* dialogNamed(const char* name)
{
    return waitShown<FormDialog>(QString::fromLatin1(name));
}

void type(QWidget* root, const char* name, const QString& text)
{
    QLineEdit* input = nullptr;
    for (auto* candidate : root->findChildren<QLineEdit*>(QString::fromLatin1(name)))
        if (candidate->isVisible())
            input = candidate;
    ASSERT_TRUE(input) << name;
    input->setText(text);
}

void submitDialog(FormDialog* dialog)
{
    ASSERT_TRUE(dialog);
    click(dialog->findChild<QAbstractButton*>(QStringLiteral("formDialogSubmit")));
}

// --- custom fields ---

CustomFieldsDialogContent* openCustomFields()
{
    integrations::showCustomFieldsSettingsPanel(win(), *stores().state().store);
    return waitShown<CustomFieldsDialogContent>(QStringLiteral("customFieldsDialogContent"));
}

void addField(CustomFieldsDialogContent* form, const QString& label)
{
    const auto before = form->fields().size();
    click(form->findChild<QAbstractButton*>(QStringLiteral("customFieldsAdd")));
    FormDialog* dialog = dialogNamed("customFieldAddDialog");
    ASSERT_TRUE(dialog);
    type(dialog, "customFieldLabel", label);
    submitDialog(dialog);
    ASSERT_TRUE(waitUntil([&] { return form->fields().size() == before + 1; }));
}

TEST_F(FormsApp, CustomFieldOrdersRefusalsAndTheSavedRecord)
{
    CustomFieldsDialogContent* form = openCustomFields();
    ASSERT_TRUE(form);
    EXPECT_TRUE(windowShows(QStringLiteral("No custom fields")));
    for (const char* label : {"A", "B", "C"})
        addField(form, QString::fromLatin1(label));
    auto orders = [&] {
        std::vector<std::int64_t> list;
        for (const CustomField& field : form->fields())
            list.push_back(field.order);
        return list;
    };
    EXPECT_EQ(orders(), (std::vector<std::int64_t>{0, 1, 2}));
    form->removeField(0);
    addField(form, QStringLiteral("D"));
    EXPECT_EQ(orders(), (std::vector<std::int64_t>{1, 2, 3}));

    // Refused with a message under the input; the dialog stays.
    click(form->findChild<QAbstractButton*>(QStringLiteral("customFieldsAdd")));
    FormDialog* dialog = dialogNamed("customFieldAddDialog");
    ASSERT_TRUE(dialog);
    const auto refuses = [&](const char* error) {
        submitDialog(dialog);
        spinEventLoop(100);
        auto* line = dialog->findChild<QLabel*>(QString::fromLatin1(error));
        return line && line->isVisible() && shown<FormDialog>(QStringLiteral("customFieldAddDialog"));
    };
    type(dialog, "customFieldLabel", QString(65, QLatin1Char('n')));
    EXPECT_TRUE(refuses("customFieldLabelError"));
    type(dialog, "customFieldLabel", QStringLiteral("Sizes"));
    dialog->findChild<QAbstractButton*>(QStringLiteral("customFieldMultiple"))->setChecked(true);
    type(dialog, "customFieldMinCount", QStringLiteral("5"));
    type(dialog, "customFieldMaxCount", QStringLiteral("2"));
    EXPECT_TRUE(refuses("customFieldCountError"));
    type(dialog, "customFieldMinCount", QStringLiteral("2.5"));
    type(dialog, "customFieldPattern", QStringLiteral("([a-z"));
    EXPECT_TRUE(refuses("customFieldPatternError"));
    type(dialog, "customFieldPattern", QStringLiteral("^[a-z]+$"));
    submitDialog(dialog);
    ASSERT_TRUE(waitUntil([&] { return form->fields().size() == 4; }));

    click(form->findChild<QAbstractButton*>(QStringLiteral("customFieldsSave")));
    ASSERT_TRUE(waitUntil([] { return !puts().empty(); }, 8000));
    const ordered_json saved = lastPut("customFields");
    EXPECT_EQ(saved["metadata"], ordered_json::object());
    EXPECT_EQ(saved["active"], true);
    ASSERT_EQ(saved["fields"].size(), 4u);
    for (const auto& field : saved["fields"])
        EXPECT_EQ(field.size(), 14u) << field.dump();
    EXPECT_TRUE(saved["fields"][3]["minCount"].is_null());
    EXPECT_EQ(saved["fields"][3]["maxCount"], 2);
    EXPECT_EQ(saved["fields"][3]["order"], 4);
    // The other members went as the holder had them.
    EXPECT_EQ(modelFromJson<PaymentIntegration>(Json(puts().back().json()["integrations"]["payment"])),
              *current().integrations.payment);
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("customFieldsDialogContent")); }, 8000));
}

// --- AI ---

AiIntegrationDialogContent* openAi()
{
    integrations::showAiSettingsPanel(win(), *stores().state().store);
    return waitShown<AiIntegrationDialogContent>(QStringLiteral("aiIntegrationDialogContent"));
}

TEST_F(FormsApp, AiSaveTrimsTheKeyAndKeepsTheModels)
{
    // The seed catalogue has two text rows and two image rows.
    AiIntegrationDialogContent* form = openAi();
    ASSERT_TRUE(form);
    auto* key = form->findChild<QLineEdit*>(QStringLiteral("aiApiKey"));
    EXPECT_EQ(key->echoMode(), QLineEdit::Password);
    auto* reveal = key->findChild<QAction*>(QStringLiteral("aiApiKeyReveal"));
    ASSERT_TRUE(reveal);
    reveal->trigger();
    EXPECT_EQ(key->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(reveal->toolTip(), QStringLiteral("Hide"));
    reveal->trigger();
    EXPECT_EQ(key->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(key->isEnabled());
    EXPECT_FALSE(windowShows(QStringLiteral("No picture models available")));
    auto* image = shown<ModelMenuButton>(QStringLiteral("aiImageModelButton"));
    ASSERT_TRUE(image);
    QStringList images;
    for (const auto& group : image->plan().groups)
        for (const auto& item : group.items)
            images << item.id;
    EXPECT_EQ(images.join(','), QStringLiteral("gemini-3-pro-image-preview,tall-pages-image"));
    auto* planning = shown<ModelMenuButton>(QStringLiteral("aiPlanningModelButton"));
    ASSERT_TRUE(planning);
    // Off and without a key the menus are disabled, and say what they wait for.
    auto* offReason = form->findChild<QLabel*>(QStringLiteral("aiModelsOffReason"));
    ASSERT_TRUE(offReason);
    EXPECT_FALSE(planning->isInteractive());
    EXPECT_FALSE(planning->isEnabled());
    EXPECT_NE(planning->graphicsEffect(), nullptr);
    EXPECT_EQ(planning->toolTip(), QStringLiteral("Turn on the AI integration to choose its models"));
    EXPECT_TRUE(offReason->isVisible());
    EXPECT_EQ(offReason->text(), planning->toolTip());
    QStringList offered;
    for (const auto& group : planning->plan().groups)
        for (const auto& item : group.items)
            offered << item.id;
    EXPECT_EQ(offered.join(','), QStringLiteral("gemini-3-flash-preview,gpt-x"));

    // On without a key: refused, nothing sent.
    form->findChild<QAbstractButton*>(QStringLiteral("aiActive"))->setChecked(true);
    ASSERT_TRUE(waitUntil([&] { return (planning = shown<ModelMenuButton>(QStringLiteral("aiPlanningModelButton"))); }));
    EXPECT_FALSE(planning->isEnabled());
    EXPECT_EQ(planning->toolTip(), QStringLiteral("Enter your API key to choose the models"));
    EXPECT_EQ(offReason->text(), planning->toolTip());
    click(form->findChild<QAbstractButton*>(QStringLiteral("aiSave")));
    EXPECT_TRUE(waitUntil([] { return windowShows(QStringLiteral("An API key is required to enable the integration")); }));
    spinEventLoop(200);
    EXPECT_TRUE(puts().empty());

    key->setText(QStringLiteral("  sk-ai-77  "));
    planning = shown<ModelMenuButton>(QStringLiteral("aiPlanningModelButton"));
    EXPECT_TRUE(planning->isInteractive());
    EXPECT_TRUE(planning->isEnabled());
    EXPECT_EQ(planning->graphicsEffect(), nullptr);
    EXPECT_TRUE(planning->toolTip().isEmpty());
    EXPECT_FALSE(offReason->isVisible());
    click(form->findChild<QAbstractButton*>(QStringLiteral("aiSave")));
    ASSERT_TRUE(waitUntil([] { return !puts().empty(); }, 8000));
    EXPECT_EQ(lastPut("ai").dump(),
              R"({"active":true,"apiKey":"sk-ai-77","planningModel":"gemini-flash-lite-latest",)"
              R"("textModel":"gemini-flash-lite-latest","imageModel":"gemini-3.1-flash-image-preview","metadata":{}})");
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("aiIntegrationDialogContent")); }, 8000));

    // Off, a key of blanks goes as an empty text.
    server->clearLog();
    form = openAi();
    ASSERT_TRUE(form);
    form->findChild<QAbstractButton*>(QStringLiteral("aiActive"))->setChecked(false);
    form->findChild<QLineEdit*>(QStringLiteral("aiApiKey"))->setText(QStringLiteral("   "));
    click(form->findChild<QAbstractButton*>(QStringLiteral("aiSave")));
    ASSERT_TRUE(waitUntil([] { return !puts().empty(); }, 8000));
    EXPECT_EQ(lastPut("ai")["apiKey"], "");
    EXPECT_EQ(lastPut("ai")["active"], false);
}

std::shared_ptr<const AppConfig> withCatalogue(const char* json)
{
    auto* provider = ConfigProvider::of(win());
    auto copy = std::make_shared<AppConfig>(*provider->config());
    copy->models = modelFromJson<ModelsCatalogConfig>(Json(ordered_json::parse(json)));
    return copy;
}

constexpr const char* kCatalogue = R"({
  "providers": [{"slug": "google", "kind": "google", "baseUrl": "http://x", "displayName": "Google"},
                {"slug": "empty", "kind": "openai", "baseUrl": "http://y", "name": "Nothing here"}],
  "data": [
    {"id": "gemini-flash-lite-latest", "provider_slug": "google", "name": "Flash Lite", "description": "Fast", "output_modalities": ["text"]},
    {"id": "gemini-3.1-flash-image-preview", "provider_slug": "google", "name": "Flash Image", "output_modalities": ["image"]},
    {"id": "voice-1", "provider_slug": "empty", "name": "Voice", "output_modalities": ["audio"]},
    {"id": "stray", "provider_slug": "unlisted", "name": "Stray", "output_modalities": ["text"]}]})";

TEST_F(FormsApp, AiCatalogueMenusOfferProvidersAndMarkTheExactId)
{
    auto* provider = ConfigProvider::of(win());
    const auto saved = provider->config();
    provider->publish(withCatalogue(kCatalogue));
    ordered_json integrations = original()["integrations"];
    integrations["ai"] = {{"active", true}, {"apiKey", "k"}, {"textModel", "Models/GEMINI-flash-lite-latest"}};
    setIntegrations(integrations);
    AiIntegrationDialogContent* form = openAi();
    ASSERT_TRUE(form);
    auto* text = shown<ModelMenuButton>(QStringLiteral("aiTextModelButton"));
    ASSERT_TRUE(text);
    // Matched canonically for the button, never marked.
    EXPECT_EQ(text->plan().shown.id, QStringLiteral("gemini-flash-lite-latest"));
    ASSERT_EQ(text->plan().groups.size(), 1u);
    EXPECT_EQ(text->plan().groups[0].title, QStringLiteral("Google"));
    ASSERT_EQ(text->plan().groups[0].items.size(), 1u);
    EXPECT_FALSE(text->plan().groups[0].items[0].checked);
    auto* image = shown<ModelMenuButton>(QStringLiteral("aiImageModelButton"));
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->plan().groups[0].items[0].checked);
    // A pick sets the id as the catalogue holds it.
    text->openMenu();
    ASSERT_TRUE(text->menu());
    QAction* pick = nullptr;
    for (QAction* action : text->menu()->findChildren<QAction*>())
        if (action->objectName() == QStringLiteral("model-gemini-flash-lite-latest"))
            pick = action;
    ASSERT_TRUE(pick);
    pick->trigger();
    EXPECT_EQ(form->values().textModel, QStringLiteral("gemini-flash-lite-latest"));
    if (!qEnvironmentVariableIsEmpty("SCREENSHOT_DIR")) {
        for (const char* language : {"ar", "fr", "en"}) {
            useLanguage(language);
            dismissRoutes();
            openAi();
            spinEventLoop(500);
            selvo::testing::saveScreenshot(win(), QStringLiteral("ai_form_") + QLatin1String(language));
            shown<ModelMenuButton>(QStringLiteral("aiTextModelButton"))->openMenu();
            spinEventLoop(300);
            if (auto* menu = shown<ModelMenuButton>(QStringLiteral("aiTextModelButton"))->menu())
                selvo::testing::saveScreenshot(menu, QStringLiteral("ai_form_menu_") + QLatin1String(language));
        }
    }
    provider->publish(saved);
}

// The model menu hangs from the button's start edge: its left edge left to
// right, its right edge right to left (so its provider submenus open inwards).
// The key field's link and its tip read the window's language; the key itself
// reads left to right in every language.
TEST_F(FormsApp, AiKeyHintsSpeakTheWindowsLanguage)
{
    struct Case {
        const char* code;
        QString tip;
        QString link;
    } cases[] = {
        {"ar", QStringLiteral("الحصول على مفتاح API"), QStringLiteral("احصل على مفتاح API الخاص بك من <a href=")},
        {"fr", QStringLiteral("Obtenir une clé API"), QStringLiteral("Obtenez votre clé API depuis <a href=")},
        {"en", QStringLiteral("Get API Key"), QStringLiteral("Get your API key from <a href=")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        useLanguage(c.code);
        dismissRoutes();
        AiIntegrationDialogContent* form = openAi();
        ASSERT_TRUE(form);
        auto* tip = form->findChild<QAction*>(QStringLiteral("aiGetApiKey"));
        ASSERT_TRUE(tip);
        EXPECT_EQ(tip->toolTip(), c.tip);
        auto* link = form->findChild<QLabel*>(QStringLiteral("aiKeyPageLink"));
        ASSERT_TRUE(link);
        EXPECT_TRUE(link->text().startsWith(c.link)) << link->text().toStdString();
        auto* key = form->findChild<QLineEdit*>(QStringLiteral("aiApiKey"));
        ASSERT_TRUE(key);
        EXPECT_EQ(key->layoutDirection(), Qt::LeftToRight);
        dismissRoutes();
    }
    useLanguage("en");
}

TEST_F(FormsApp, AiModelMenusHangFromTheButtonsStartEdge)
{
    ordered_json integrations = original()["integrations"];
    integrations["ai"] = {{"active", true}, {"apiKey", "k"}};
    setIntegrations(integrations);
    for (const char* language : {"en", "ar"}) {
        useLanguage(language);
        dismissRoutes();
        ASSERT_TRUE(openAi());
        auto* button = shown<ModelMenuButton>(QStringLiteral("aiTextModelButton"));
        ASSERT_TRUE(button);
        // The panel slides in: wait until the button stands still inside the window.
        QPoint last(-1, -1);
        ASSERT_TRUE(waitUntil([&] {
            const QPoint at = button->mapTo(button->window(), QPoint(0, 0));
            const bool still = at == last && button->window()->rect().contains(QRect(at, button->size()));
            last = at;
            return still;
        }, 4000)) << language;
        button->openMenu();
        ASSERT_TRUE(button->menu());
        ASSERT_TRUE(waitUntil([&] { return button->menu()->isVisible(); }, 2000)) << language;
        const QRect anchor(button->mapToGlobal(QPoint(0, 0)), button->size());
        const QRect menu = button->menu()->geometry();
        // Qt keeps a menu on its screen, so one that would cross its edge is pushed back.
        const QRect screen = button->screen()->geometry();
        if (QLatin1String(language) == QLatin1String("ar"))
            EXPECT_NEAR(menu.right(), std::max(anchor.right(), screen.left() + menu.width() - 1), 1) << language;
        else
            EXPECT_NEAR(menu.left(), std::min(anchor.left(), screen.right() - menu.width() + 1), 1) << language;
        EXPECT_NEAR(menu.top(), anchor.bottom() + 1, 1) << language;
        button->menu()->close();
    }
    useLanguage("en");
}

// --- payment ---

PaymentMethodsDialogContent* openPayment()
{
    integrations::showPaymentSettingsPanel(win(), *stores().state().store, integrations::sdkIntegrationsCalls());
    return waitShown<PaymentMethodsDialogContent>(QStringLiteral("paymentMethodsDialogContent"));
}

TEST_F(FormsApp, PaymentGatewaysCredentialsMaskAndWebhook)
{
    ordered_json integrations = original()["integrations"];
    integrations.erase("payment");
    setIntegrations(integrations);
    PaymentMethodsDialogContent* form = openPayment();
    ASSERT_TRUE(form);
    EXPECT_TRUE(windowShows(QStringLiteral("No payment methods configured")));
    click(form->findChild<QAbstractButton*>(QStringLiteral("paymentAddMethod")));
    FormDialog* dialog = dialogNamed("paymentMethodAddDialog");
    ASSERT_TRUE(dialog);
    auto* gateway = dialog->findChild<QComboBox*>(QStringLiteral("paymentGateway"));
    const int chargily = gateway->findData(QStringLiteral("chargily"));
    ASSERT_GE(chargily, 0);
    gateway->setCurrentIndex(chargily);
    emit gateway->activated(chargily);
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("paymentMethodName"))->text(), QStringLiteral("Chargily Pay"));
    auto* key = waitShown<QLineEdit>(QStringLiteral("paymentApiKey"));
    ASSERT_TRUE(key);
    EXPECT_EQ(key->echoMode(), QLineEdit::Password);
    key->setText(QStringLiteral("  test_pk_ABCDEFGH12  "));
    submitDialog(dialog);
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("paymentMethodAddDialog")); }));

    // PayPal without a secret is refused.
    click(form->findChild<QAbstractButton*>(QStringLiteral("paymentAddMethod")));
    dialog = dialogNamed("paymentMethodAddDialog");
    gateway = dialog->findChild<QComboBox*>(QStringLiteral("paymentGateway"));
    const int paypal = gateway->findData(QStringLiteral("paypal"));
    gateway->setCurrentIndex(paypal);
    emit gateway->activated(paypal);
    ASSERT_TRUE(waitShown<QLineEdit>(QStringLiteral("paymentClientSecret")));
    type(dialog, "paymentClientId", QStringLiteral("client-1"));
    submitDialog(dialog);
    spinEventLoop(150);
    EXPECT_TRUE(windowShows(QStringLiteral("The client secret is required")));
    EXPECT_TRUE(shown(QStringLiteral("paymentMethodAddDialog")));
    type(dialog, "paymentClientSecret", QStringLiteral("pp-secret-9"));
    submitDialog(dialog);
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("paymentMethodAddDialog")); }));

    // The card shows the key masked; the webhook address is copied.
    click(shown<QAbstractButton>(QStringLiteral("paymentMethodExpand")));
    ASSERT_TRUE(waitUntil([] { return shown<QLabel>(QStringLiteral("paymentMethodApiKey")) != nullptr; }));
    EXPECT_EQ(shown<QLabel>(QStringLiteral("paymentMethodApiKey"))->text(), QStringLiteral("test_pk_..."));
    auto* launcher = new RecordingUrlLauncher;
    scope()->addHolder<UrlLauncher>(launcher);
    click(shown<QAbstractButton>(QStringLiteral("paymentWebhookCopy")));
    const QString hook = sv.client.baseUrl() + QStringLiteral("/stores/s1/payment/webhook?method=chargily");
    EXPECT_EQ(shown<QLabel>(QStringLiteral("paymentWebhookUrl"))->text(), hook);
    ASSERT_EQ(launcher->copied.size(), 1u);
    EXPECT_EQ(launcher->copied.back(), hook);
    if (!qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        selvo::testing::saveScreenshot(win(), QStringLiteral("payment_form_en"));

    // Edited, the PayPal method keeps no API key.
    form->editPaymentMethod(1);
    dialog = dialogNamed("paymentMethodEditDialog");
    ASSERT_TRUE(dialog);
    submitDialog(dialog);
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("paymentMethodEditDialog")); }));
    click(form->findChild<QAbstractButton*>(QStringLiteral("paymentSave")));
    ASSERT_TRUE(waitUntil([] { return !puts().empty(); }, 8000));
    const ordered_json saved = lastPut("payment");
    EXPECT_EQ(saved["methods"][0].dump(),
              R"({"id":"chargily","name":"Chargily Pay","active":true,"apiKey":"test_pk_ABCDEFGH12","clientId":null,)"
              R"("clientSecret":null,"metadata":{}})");
    EXPECT_TRUE(saved["methods"][1]["apiKey"].is_null());
    EXPECT_EQ(saved["methods"][1]["clientSecret"], "pp-secret-9");
    EXPECT_EQ(saved["metadata"], ordered_json::object());
}

TEST_F(FormsApp, PaymentWithoutGatewaysAndAnEncodedMethodId)
{
    auto* provider = ConfigProvider::of(win());
    const auto saved = provider->config();
    auto none = std::make_shared<AppConfig>(*saved);
    none->storePaymentMethods.reset();
    provider->publish(none);
    PaymentMethodsDialogContent* form = openPayment();
    ASSERT_TRUE(form);
    click(form->findChild<QAbstractButton*>(QStringLiteral("paymentAddMethod")));
    EXPECT_TRUE(waitUntil([] { return windowShows(QStringLiteral("No payment methods are available. Please contact support.")); }));
    EXPECT_FALSE(shown(QStringLiteral("paymentMethodAddDialog")));
    provider->publish(saved);
    dismissRoutes();

    PaymentIntegration record;
    record.methods = List<selvo::integrations::PaymentMethodConfig>(
        {selvo::integrations::PaymentMethodConfig{.id = "pay now", .name = "Pay", .apiKey = "abc12"}});
    auto* s2 = new PaymentMethodsDialogContent(record, QStringLiteral("s2"), {}, integrations::sdkIntegrationsCalls(), win());
    EXPECT_EQ(s2->webhookUrl(QStringLiteral("pay now")),
              sv.client.baseUrl() + QStringLiteral("/stores/s2/payment/webhook?method=pay%20now"));
    delete s2;
}

// The default is chosen among the enabled methods from the keyboard; switching
// payments off hides the list and still sends it; removing the default clears it.
TEST_F(FormsApp, PaymentDefaultMethodTheOffSwitchAndRemovingTheDefault)
{
    win()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(win()));
    PaymentMethodsDialogContent* form = openPayment();
    ASSERT_TRUE(form);
    auto* choice = waitShown<QComboBox>(QStringLiteral("paymentDefaultMethod"));
    ASSERT_TRUE(choice);
    // s1: Chargily enabled, Stripe not: "no default" and Chargily only.
    ASSERT_EQ(choice->count(), 2);
    EXPECT_EQ(choice->currentIndex(), 0);
    EXPECT_EQ(choice->itemData(1).toString(), QStringLiteral("pm4501"));
    choice->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == choice; }));
    QTest::keyClick(choice, Qt::Key_Down);
    EXPECT_EQ(choice->currentIndex(), 1);

    auto* active = form->findChild<QAbstractButton*>(QStringLiteral("paymentActive"));
    ASSERT_TRUE(active);
    click(active);
    EXPECT_FALSE(shown(QStringLiteral("paymentMethodsArea")));
    click(form->findChild<QAbstractButton*>(QStringLiteral("paymentSave")));
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }, 8000));
    ordered_json saved = lastPut("payment");
    EXPECT_EQ(saved["active"], false);
    EXPECT_EQ(saved["defaultMethod"], "pm4501");
    ASSERT_EQ(saved["methods"].size(), 2u);
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("paymentMethodsDialogContent")); }));
    // The stores holder takes the save's answer on a later turn of the loop:
    // opened before, the form would show the store as it was.
    ASSERT_TRUE(waitUntil([] {
        const auto& current = stores().state().store;
        return current && current->integrations.payment && !current->integrations.payment->active;
    }, 8000));

    // Opened again from the saved store: the default stands; removing its method clears it.
    form = openPayment();
    ASSERT_TRUE(form);
    click(form->findChild<QAbstractButton*>(QStringLiteral("paymentActive")));
    ASSERT_TRUE(waitShown(QStringLiteral("paymentMethodsArea")));
    choice = waitShown<QComboBox>(QStringLiteral("paymentDefaultMethod"));
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->currentIndex(), 1);
    click(waitShown(QStringLiteral("paymentMethod-0"))->findChild<QWidget*>(QStringLiteral("paymentMethodDelete")));
    // The question follows a language switch while it shows.
    auto* question = waitShown<QLabel>(QStringLiteral("dialogMessage"));
    ASSERT_TRUE(question);
    EXPECT_TRUE(question->text().startsWith(QStringLiteral("Delete the payment method"))) << question->text().toStdString();
    useLanguage("fr");
    EXPECT_TRUE(question->text().startsWith(QStringLiteral("Supprimer le moyen de paiement"))) << question->text().toStdString();
    useLanguage("en");
    click(waitShown(QStringLiteral("confirmDialogConfirm")));
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("paymentMethod-1")); }));
    click(form->findChild<QAbstractButton*>(QStringLiteral("paymentSave")));
    ASSERT_TRUE(waitUntil([] { return puts().size() == 2; }, 8000));
    saved = lastPut("payment");
    EXPECT_EQ(saved["active"], true);
    EXPECT_TRUE(saved["defaultMethod"].is_null());
    ASSERT_EQ(saved["methods"].size(), 1u);
    EXPECT_EQ(saved["methods"][0]["id"], "pm4502");
}

// A field or a method removed from the keyboard hands its focus to no other
// row's delete: the next key press removes nothing more.
TEST_F(FormsApp, ARowRemovedFromTheKeyboardLeavesTheOtherRowsAlone)
{
    win()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(win()));
    CustomFieldsDialogContent* form = openCustomFields();
    ASSERT_TRUE(form);
    for (const char* label : {"A", "B"})
        addField(form, QString::fromLatin1(label));
    auto* first = form->findChild<QWidget*>(QStringLiteral("customField-0"));
    ASSERT_TRUE(first);
    auto* remove = first->findChild<QWidget*>(QStringLiteral("customFieldDelete"));
    ASSERT_TRUE(remove);
    remove->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == remove; }));
    QTest::keyClick(remove, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return form->fields().size() == 1; }));
    QWidget* focus = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        focus = QApplication::focusWidget();
        return focus && focus->isVisible();
    }));
    spinEventLoop(200);
    focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    const std::string focusName = focus->objectName().toStdString();
    QTest::keyClick(focus, Qt::Key_Space);
    spinEventLoop(200);
    ASSERT_EQ(form->fields().size(), 1u) << focusName;
    EXPECT_EQ(form->fields()[0].label, "B");
    dismissRoutes();

    // s1 holds two methods; the first goes after its question.
    PaymentMethodsDialogContent* payment = openPayment();
    ASSERT_TRUE(payment);
    auto* method = waitShown(QStringLiteral("paymentMethod-0"));
    ASSERT_TRUE(method);
    remove = method->findChild<QWidget*>(QStringLiteral("paymentMethodDelete"));
    ASSERT_TRUE(remove);
    remove->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == remove; }));
    QTest::keyClick(remove, Qt::Key_Space);
    click(waitShown(QStringLiteral("confirmDialogConfirm")));
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("confirmDialogConfirm")); }));
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("paymentMethod-1")); }));
    spinEventLoop(200);
    focus = QApplication::focusWidget();
    EXPECT_FALSE(focus && focus->objectName() == QStringLiteral("paymentMethodDelete"));
}

// Enter presses the button the merchant put the focus on (add, a model menu);
// on a switch it saves, as the round Save does.
TEST_F(FormsApp, EnterPressesTheFocusedButtonElseTheFormSaves)
{
    ordered_json integrations = original()["integrations"];
    integrations["ai"] = {{"active", true}, {"apiKey", "k"}};
    setIntegrations(integrations);
    const auto dialogShown = [](const char* name) {
        return [name] { return shown(QString::fromLatin1(name)) != nullptr; };
    };
    struct Case {
        const char* member;
        std::function<QWidget*()> open;
        const char* button;             // focused, Enter presses it
        std::function<bool()> pressed;  // what its press opened
        const char* toggle;             // focused, Enter saves
    };
    const Case cases[] = {
        {"customFields", [] { return static_cast<QWidget*>(openCustomFields()); }, "customFieldsAdd",
         dialogShown("customFieldAddDialog"), "customFieldsActive"},
        {"payment", [] { return static_cast<QWidget*>(openPayment()); }, "paymentAddMethod",
         dialogShown("paymentMethodAddDialog"), "paymentActive"},
        {"ai", [] { return static_cast<QWidget*>(openAi()); }, "aiTextModelButton",
         [] {
             auto* button = shown<ModelMenuButton>(QStringLiteral("aiTextModelButton"));
             return button && button->menu() && button->menu()->isVisible();
         },
         "aiActive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        server->clearLog();
        QWidget* form = c.open();
        ASSERT_TRUE(form);
        QWidget* button = nullptr;
        for (auto* candidate : form->findChildren<QWidget*>(QString::fromLatin1(c.button)))
            if (candidate->isVisible())
                button = candidate;
        pressEnterOn(button);
        EXPECT_TRUE(waitUntil(c.pressed));
        spinEventLoop(200);
        ASSERT_TRUE(puts().empty());  // a save closes the form
        if (auto* menu = QApplication::activePopupWidget())
            menu->close();
        for (auto* route : win()->findChildren<Route*>())
            if (!route->isCompleted() && !route->isAncestorOf(form))
                route->dismiss();
        ASSERT_TRUE(waitUntil([&] { return !c.pressed(); }));
        pressEnterOn(form->findChild<QWidget*>(QString::fromLatin1(c.toggle)));
        ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }, 8000));
        EXPECT_TRUE(lastPut(c.member).is_object());
        dismissRoutes();
    }
}

TEST_F(FormsApp, SecretsStayOutOfTheLogAndErrorTextsWhenASaveFails)
{
    server->script("PUT", "/stores/s1", selvo::testing::Answer::json(500, {{"message", "boom"}}), 1);
    AiIntegrationDialogContent* ai = openAi();
    ASSERT_TRUE(ai);
    ai->findChild<QAbstractButton*>(QStringLiteral("aiActive"))->setChecked(true);
    ai->findChild<QLineEdit*>(QStringLiteral("aiApiKey"))->setText(QStringLiteral("sk-ai-77"));
    click(ai->findChild<QAbstractButton*>(QStringLiteral("aiSave")));
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }, 8000));
    ASSERT_TRUE(waitUntil([&] { return !ai->isSaving(); }, 8000));
    EXPECT_TRUE(shown(QStringLiteral("aiIntegrationDialogContent"))) << "stays open with its values";
    dismissRoutes();

    ordered_json integrations = original()["integrations"];
    integrations["payment"] = {{"active", true},
                               {"methods", {{{"id", "chargily"}, {"name", "C"}, {"apiKey", "test_pk_ABCDEFGH12"}}}}};
    setIntegrations(integrations);
    server->script("PUT", "/stores/s1", selvo::testing::Answer::json(500, {{"message", "boom"}}), 1);
    PaymentMethodsDialogContent* payment = openPayment();
    ASSERT_TRUE(payment);
    click(payment->findChild<QAbstractButton*>(QStringLiteral("paymentSave")));
    ASSERT_TRUE(waitUntil([] { return puts().size() >= 2; }, 8000));
    ASSERT_TRUE(waitUntil([&] { return !payment->isSaving(); }, 8000));
    spinEventLoop(200);
    const QString seen = logLines().join('\n');
    EXPECT_TRUE(seen.contains(QStringLiteral("HTTP 500"))) << seen.toStdString();
    EXPECT_FALSE(seen.contains(QStringLiteral("sk-ai-77")));
    EXPECT_FALSE(seen.contains(QStringLiteral("test_pk_ABCDEFGH12")));
    for (auto* label : win()->findChildren<QLabel*>())
        if (label->isVisible()) {
            EXPECT_FALSE(label->text().contains(QStringLiteral("sk-ai-77")));
            EXPECT_FALSE(label->text().contains(QStringLiteral("test_pk_ABCDEFGH12")));
        }
}

// --- dispatch ---

const ordered_json kMembers = {
    {"c1", {{"userId", "c1"}, {"name", "Conf 1"}, {"role", "confermer"}, {"createdAt", "2026-01-01T00:00:00.000Z"}}},
    {"e1", {{"userId", "e1"}, {"name", "Editor"}, {"role", "editor"}, {"createdAt", "2026-01-01T00:00:00.000Z"}}},
    {"c2", {{"userId", "c2"}, {"name", "Conf 2"}, {"role", "confermer"}, {"createdAt", "2026-01-01T00:00:00.000Z"}}}};

DispatcherPanelBody* openDispatcher()
{
    integrations::showDispatcherPanel(win(), *stores().state().store);
    return waitShown<DispatcherPanelBody>(QStringLiteral("dispatcherPanelBody"));
}

ordered_json saveDispatcher(DispatcherPanelBody* body)
{
    AppFixture::server->clearLog();
    click(body->findChild<QAbstractButton*>(QStringLiteral("dispatcherSave")));
    EXPECT_TRUE(waitUntil([] { return !puts().empty(); }, 8000));
    EXPECT_TRUE(waitUntil([] { return !shown(QStringLiteral("dispatcherPanelBody")); }, 8000));
    return lastPut("dispatcher");
}

TEST_F(FormsApp, DispatchStrategiesSendTheirParameters)
{
    ordered_json integrations = original()["integrations"];
    integrations.erase("dispatcher");
    setIntegrations(integrations, kMembers);
    DispatcherPanelBody* body = openDispatcher();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->strategyKey(), integrations::StrategyKey::firstUpdate);
    EXPECT_EQ(saveDispatcher(body).dump(), R"({"active":true,"strategy":{"type":"firstUpdate"},"metadata":{}})");

    body = openDispatcher();
    body->chooseStrategy(integrations::StrategyKey::weightedRandom);
    auto* c1 = waitShown<QLineEdit>(QStringLiteral("dispatcherWeight-c1"));
    ASSERT_TRUE(c1);
    EXPECT_EQ(c1->text(), QStringLiteral("50"));
    EXPECT_TRUE(shown(QStringLiteral("dispatcherWeight-c2")));
    EXPECT_FALSE(body->findChild<QLineEdit*>(QStringLiteral("dispatcherWeight-e1")));
    c1->setText(QStringLiteral("150"));
    c1->setText(QStringLiteral("30"));
    if (!qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        selvo::testing::saveScreenshot(win(), QStringLiteral("dispatcher_panel_weights_en"));
    EXPECT_EQ(saveDispatcher(body)["strategy"].dump(), R"({"weights":{"c1":30},"type":"weightedRandom"})");

    body = openDispatcher();
    body->chooseStrategy(integrations::StrategyKey::roundRobin);
    const ordered_json robin = saveDispatcher(body)["strategy"];
    EXPECT_EQ(robin["sortBy"], "name");
    EXPECT_TRUE(robin["lastAssignedConfirmerId"].is_null());

    body = openDispatcher();
    body->chooseStrategy(integrations::StrategyKey::manualOnly);
    EXPECT_FALSE(shown(QStringLiteral("dispatcherParams")));
    EXPECT_EQ(saveDispatcher(body)["strategy"].dump(), R"({"type":"manualOnly"})");
}

// A language switch while the panel is open reads its texts again and keeps
// what the merchant chose and typed (the weight field is the same field, focus kept).
TEST_F(FormsApp, DispatchPanelFollowsALanguageSwitch)
{
    useLanguage("en");
    ordered_json integrations = original()["integrations"];
    integrations.erase("dispatcher");
    setIntegrations(integrations, kMembers);
    DispatcherPanelBody* body = openDispatcher();
    ASSERT_TRUE(body);
    body->chooseStrategy(integrations::StrategyKey::weightedRandom);
    QPointer<QLineEdit> c1 = waitShown<QLineEdit>(QStringLiteral("dispatcherWeight-c1"));
    ASSERT_TRUE(c1);
    c1->setText(QStringLiteral("30"));
    c1->setFocus();
    auto* choice = body->findChild<QComboBox*>(QStringLiteral("dispatcherStrategy"));
    auto* save = body->findChild<QAbstractButton*>(QStringLiteral("dispatcherSave"));
    ASSERT_TRUE(choice && save);
    const auto labels = [&] {
        QStringList texts;
        for (auto* label : body->findChildren<QLabel*>())
            if (label->isVisible())
                texts << label->text();
        return texts;
    };
    const struct {
        const char* language;
        QStringList labels;
        QString strategy, firstStrategy, saveTip;
    } cases[] = {
        {"fr",
         {QStringLiteral("Distribution des commandes"), QStringLiteral("Stratégie de distribution"), QStringLiteral("Poids (0-100)"),
          QStringLiteral("Activer la distribution automatique")},
         QStringLiteral("Aléatoire pondéré"), QStringLiteral("Premier à mettre à jour (par défaut)"), QStringLiteral("Enregistrer")},
        {"ar",
         {QStringLiteral("توزيع الطلبات"), QStringLiteral("استراتيجية التوزيع"), QStringLiteral("الأوزان (0-100)"),
          QStringLiteral("تفعيل التوزيع التلقائي")},
         QStringLiteral("عشوائي مرجح"), QStringLiteral("أول من يحدث (الافتراضي)"), QStringLiteral("حفظ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        useLanguage(c.language);
        EXPECT_TRUE(waitUntil([&] {
            const QStringList shownTexts = labels();
            return std::all_of(c.labels.begin(), c.labels.end(), [&](const QString& t) { return shownTexts.contains(t); });
        })) << labels().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(choice->currentText(), c.strategy);
        EXPECT_EQ(choice->itemText(0), c.firstStrategy);
        EXPECT_EQ(save->toolTip(), c.saveTip);
        ASSERT_TRUE(c1);
        EXPECT_EQ(c1->text(), QStringLiteral("30"));
        EXPECT_TRUE(c1->hasFocus());
        EXPECT_EQ(body->strategyKey(), integrations::StrategyKey::weightedRandom);
    }
    useLanguage("en");
    EXPECT_EQ(saveDispatcher(body)["strategy"].dump(), R"({"weights":{"c1":30},"type":"weightedRandom"})");
}

TEST_F(FormsApp, DispatchPriorityOpensInItsStoredOrderAndATeammatesChangeIsKept)
{
    ordered_json integrations = original()["integrations"];
    integrations["dispatcher"] = {{"active", true}, {"strategy", {{"type", "priority"}, {"confirmerIds", {"c2", "c1"}}}}};
    setIntegrations(integrations, kMembers);
    DispatcherPanelBody* body = openDispatcher();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->priorityIds(), (std::vector<std::string>{"c2", "c1"}));
    auto names = [&] {
        QStringList list;
        for (auto* label : body->findChildren<QLabel*>(QStringLiteral("dispatcherPriorityName")))
            if (label->isVisible())
                list << label->text();
        return list.join(',');
    };
    ASSERT_TRUE(waitUntil([&] { return names() == QStringLiteral("Conf 2,Conf 1"); })) << names().toStdString();
    // A teammate connects Clarity meanwhile.
    ordered_json teammate = integrations;
    teammate["clarity"] = {{"active", true}, {"trackingCode", "abc123xyz"}};
    ordered_json store = server->item("stores", "s1");
    store["integrations"] = teammate;
    server->put("stores", store);
    stores().add(reraviri_stores_event::Refresh{QStringLiteral("s1")});
    ASSERT_TRUE(waitUntil([] { return current().integrations.clarity.has_value(); }, 8000));
    body->movePriority(1, 0);
    const ordered_json saved = saveDispatcher(body);
    EXPECT_EQ(saved["strategy"]["confirmerIds"], ordered_json({"c1", "c2"}));
    EXPECT_EQ(puts().back().json()["integrations"]["clarity"]["trackingCode"], "abc123xyz");
}

// A teammate writes s1's integrations while a panel is open; the holder takes it.
void teammateWrites(const ordered_json& integrations)
{
    ordered_json store = AppFixture::server->item("stores", "s1");
    store["integrations"] = integrations;
    AppFixture::server->put("stores", store);
    const StoreIntegrations expected = modelFromJson<Store>(Json(store)).integrations;
    stores().add(reraviri_stores_event::Refresh{QStringLiteral("s1")});
    ASSERT_TRUE(waitUntil([&] { return stores().state().store->integrations == expected; }, 8000));
}

std::string idsOf(const ordered_json& entries)
{
    std::string ids;
    for (const auto& entry : entries)
        ids += (ids.empty() ? "" : ",") + entry["id"].get<std::string>();
    return ids;
}

// The payment, custom-fields and AI panels send what was changed in them over
// what a teammate wrote while they were open: an entry added elsewhere stays,
// one removed here goes, a value not touched here keeps the teammate's.
TEST_F(FormsApp, PanelSavesKeepATeammatesWriteMeanwhile)
{
    ordered_json integrations = original()["integrations"];
    integrations["customFields"] = {{"fields", {{{"id", "f1"}, {"label", "Size"}, {"type", "text"}, {"order", 0}}}},
                                    {"active", true}};
    integrations["ai"] = {{"active", true},
                          {"apiKey", "sk-old"},
                          {"planningModel", "gemini-flash-lite-latest"},
                          {"textModel", "gemini-flash-lite-latest"},
                          {"imageModel", "gemini-3.1-flash-image-preview"}};
    setIntegrations(integrations);
    server->clearLog();

    // Payment: the teammate adds PayPal and makes Chargily the default; Stripe is removed here.
    PaymentMethodsDialogContent* payment = openPayment();
    ASSERT_TRUE(payment);
    integrations["payment"]["methods"].push_back({{"id", "pm4503"}, {"name", "PayPal"}, {"active", true}});
    integrations["payment"]["defaultMethod"] = "pm4501";
    teammateWrites(integrations);
    click(waitShown(QStringLiteral("paymentMethod-1"))->findChild<QWidget*>(QStringLiteral("paymentMethodDelete")));
    click(waitShown(QStringLiteral("confirmDialogConfirm")));
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("paymentMethod-1")); }));
    click(payment->findChild<QAbstractButton*>(QStringLiteral("paymentSave")));
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }, 8000));
    const ordered_json paid = lastPut("payment");
    EXPECT_EQ(idsOf(paid["methods"]), "pm4501,pm4503");
    EXPECT_EQ(paid["defaultMethod"], "pm4501");
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("paymentMethodsDialogContent")); }, 8000));
    integrations["payment"] = paid;

    // Custom fields: the teammate adds "Colour"; "Size" goes here and "Note" comes.
    CustomFieldsDialogContent* fields = openCustomFields();
    ASSERT_TRUE(fields);
    integrations["customFields"]["fields"].push_back({{"id", "f2"}, {"label", "Colour"}, {"type", "text"}, {"order", 1}});
    teammateWrites(integrations);
    fields->removeField(0);
    addField(fields, QStringLiteral("Note"));
    ASSERT_EQ(fields->fields().size(), 1u);
    const std::string note = fields->fields()[0].id;
    click(fields->findChild<QAbstractButton*>(QStringLiteral("customFieldsSave")));
    ASSERT_TRUE(waitUntil([] { return puts().size() == 2; }, 8000));
    EXPECT_EQ(idsOf(lastPut("customFields")["fields"]), "f2," + note);
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("customFieldsDialogContent")); }, 8000));
    integrations["customFields"] = lastPut("customFields");

    // AI: the teammate picks another text model; the key is changed here.
    AiIntegrationDialogContent* ai = openAi();
    ASSERT_TRUE(ai);
    integrations["ai"]["textModel"] = "gpt-x";
    teammateWrites(integrations);
    ai->findChild<QLineEdit*>(QStringLiteral("aiApiKey"))->setText(QStringLiteral("sk-new"));
    click(ai->findChild<QAbstractButton*>(QStringLiteral("aiSave")));
    ASSERT_TRUE(waitUntil([] { return puts().size() == 3; }, 8000));
    EXPECT_EQ(lastPut("ai")["apiKey"], "sk-new");
    EXPECT_EQ(lastPut("ai")["textModel"], "gpt-x");
    EXPECT_EQ(idsOf(lastPut("payment")["methods"]), "pm4501,pm4503");
}

// One entry changed here and by a teammate while the panel was open: the
// save sends the fields changed here over theirs, so the teammate's other
// fields of that entry stay.
TEST_F(FormsApp, AnEntryChangedHereAndByATeammateKeepsTheirFields)
{
    ordered_json integrations = original()["integrations"];
    integrations["customFields"] = {
        {"fields", {{{"id", "f1"}, {"label", "Size"}, {"type", "text"}, {"required", false}, {"order", 0}}}}, {"active", true}};
    setIntegrations(integrations);
    server->clearLog();
    CustomFieldsDialogContent* form = openCustomFields();
    ASSERT_TRUE(form);
    integrations["customFields"]["fields"][0]["required"] = true;
    integrations["customFields"]["fields"][0]["helpText"] = "S, M or L";
    teammateWrites(integrations);
    form->showEditFieldDialog(0);
    FormDialog* dialog = dialogNamed("customFieldEditDialog");
    ASSERT_TRUE(dialog);
    type(dialog, "customFieldLabel", QStringLiteral("Sizes"));
    submitDialog(dialog);
    ASSERT_TRUE(waitUntil([&] { return form->fields()[0].label == "Sizes"; }));
    click(form->findChild<QAbstractButton*>(QStringLiteral("customFieldsSave")));
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }, 8000));
    const ordered_json saved = lastPut("customFields")["fields"][0];
    EXPECT_EQ(saved["label"], "Sizes");
    EXPECT_EQ(saved["required"], true);
    EXPECT_EQ(saved["helpText"], "S, M or L");
}

// A teammate (or the server, which keeps the round robin's last confirmer)
// writes the dispatcher member while its panel is open: the save sends what
// the panel changed over their member, so their switch, weights, last
// confirmer and metadata stay.
TEST_F(FormsApp, DispatchSaveKeepsWhatATeammateChangedMeanwhile)
{
    const ordered_json kept = {{"setBy", "teammate"}};
    const struct Case {
        const char* name;
        ordered_json stored;     // the strategy as the panel opens with it
        ordered_json theirs;     // the strategy the teammate writes meanwhile
        ordered_json expected;   // the strategy the save sends
    } cases[] = {
        {"weights",
         {{"weights", {{"c1", 10}, {"c2", 20}}}, {"type", "weightedRandom"}},
         {{"weights", {{"c1", 10}, {"c2", 70}}}, {"type", "weightedRandom"}},
         {{"weights", {{"c1", 30}, {"c2", 70}}}, {"type", "weightedRandom"}}},
        {"roundRobin",
         {{"lastAssignedConfirmerId", "c1"}, {"sortBy", "name"}, {"type", "roundRobin"}},
         {{"lastAssignedConfirmerId", "c2"}, {"sortBy", "name"}, {"type", "roundRobin"}},
         {{"lastAssignedConfirmerId", "c2"}, {"sortBy", "userId"}, {"type", "roundRobin"}}},
        // The last one moved first here; the first one taken out there stays out.
        {"priority",
         {{"confirmerIds", {"c1", "c2", "c3"}}, {"type", "priority"}},
         {{"confirmerIds", {"c2", "c3"}}, {"type", "priority"}},
         {{"confirmerIds", {"c3", "c2"}}, {"type", "priority"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ordered_json integrations = original()["integrations"];
        integrations["dispatcher"] = {{"active", true}, {"strategy", c.stored}, {"metadata", ordered_json::object()}};
        setIntegrations(integrations, kMembers);
        DispatcherPanelBody* body = openDispatcher();
        ASSERT_TRUE(body);
        integrations["dispatcher"] = {{"active", false}, {"strategy", c.theirs}, {"metadata", kept}};
        teammateWrites(integrations);
        if (auto* weight = body->findChild<QLineEdit*>(QStringLiteral("dispatcherWeight-c1")))
            weight->setText(QStringLiteral("30"));
        if (auto* order = body->findChild<QComboBox*>(QStringLiteral("dispatcherSortBy"))) {
            order->setCurrentIndex(1);
            emit order->activated(1);
        }
        if (auto* priority = body->findChild<ReorderableColumn*>(QStringLiteral("dispatcherPriorityList")))
            priority->onReorder(2, 0);
        const ordered_json saved = saveDispatcher(body);
        EXPECT_EQ(saved["active"], false);
        EXPECT_EQ(saved["strategy"], c.expected);
        EXPECT_EQ(saved["metadata"], kept);
    }
}

TEST_F(FormsApp, UninstallShowsEnableOnceTheAnswerCame)
{
    ordered_json integrations = original()["integrations"];
    integrations["dispatcher"] = {{"active", true}, {"strategy", {{"type", "random"}}}};
    setIntegrations(integrations, kMembers);
    AppFixture::application->router()->go(QStringLiteral("/stores/s1/integrations"));
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s1/integrations"), 8000));
    QWidget* card = waitShown(QStringLiteral("dispatcherCard"));
    ASSERT_TRUE(card);
    click(waitShown<QAbstractButton>(QStringLiteral("dispatcherDisconnect")));
    click(waitShown<QAbstractButton>(QStringLiteral("confirmDialogConfirm")));
    ASSERT_TRUE(waitUntil([] { return !puts().empty(); }, 8000));
    EXPECT_TRUE(lastPut("dispatcher").is_null());
    ASSERT_TRUE(waitUntil([] {
        auto* shownCard = shown(QStringLiteral("dispatcherCard"));
        if (!shownCard)
            return false;
        for (auto* button : shownCard->findChildren<QAbstractButton*>())
            if (button->isVisible() && button->text() == QStringLiteral("Enable"))
                return true;
        return false;
    }, 8000));
}

// The three forms, their add dialogs and the dispatch panel in three languages.
TEST_F(FormsApp, GalleryScreenshots)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        GTEST_SKIP() << "SCREENSHOT_DIR is not set";
    ordered_json integrations = original()["integrations"];
    integrations["customFields"] = {
        {"fields",
         {{{"id", "f1"}, {"label", "Size"}, {"type", "text"}, {"required", true}},
          {{"id", "f2"}, {"label", "Delivery date"}, {"type", "daterange"}, {"multiple", true}, {"order", 1}}}}};
    integrations["dispatcher"] = {{"active", true}, {"strategy", {{"type", "priority"}, {"confirmerIds", ordered_json::array()}}}};
    setIntegrations(integrations, kMembers);
    for (const char* language : {"ar", "fr", "en"}) {
        useLanguage(language);
        const QString suffix = QStringLiteral("_") + QLatin1String(language);
        const auto shoot = [&](const QString& name) {
            spinEventLoop(500);
            selvo::testing::saveScreenshot(win(), name + suffix);
        };
        CustomFieldsDialogContent* fields = openCustomFields();
        shoot(QStringLiteral("custom_fields"));
        click(fields->findChild<QAbstractButton*>(QStringLiteral("customFieldsAdd")));
        if (FormDialog* add = dialogNamed("customFieldAddDialog"))
            add->findChild<QAbstractButton*>(QStringLiteral("customFieldMultiple"))->setChecked(true);
        shoot(QStringLiteral("custom_field_add"));
        dismissRoutes();
        PaymentMethodsDialogContent* payment = openPayment();
        if (auto* expand = shown<QAbstractButton>(QStringLiteral("paymentMethodExpand")))
            click(expand);
        shoot(QStringLiteral("payment_methods"));
        click(payment->findChild<QAbstractButton*>(QStringLiteral("paymentAddMethod")));
        dialogNamed("paymentMethodAddDialog");
        shoot(QStringLiteral("payment_method_add"));
        dismissRoutes();
        openAi();
        shoot(QStringLiteral("ai_settings"));
        dismissRoutes();
        openDispatcher();
        shoot(QStringLiteral("dispatcher_panel"));
        dismissRoutes();
    }
}

}  // namespace
}  // namespace selvo::ui::testing
