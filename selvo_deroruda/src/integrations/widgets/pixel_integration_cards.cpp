#include "selvo_deroruda/src/integrations/widgets/pixel_integration_cards.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/utilities/validators.h"
#include "selvo_deroruda/src/integrations/dialogs/meta_pixel_dialog_content.h"
#include "selvo_deroruda/src/integrations/dialogs/tiktok_pixel_dialog_content.h"
#include "selvo_deroruda/src/integrations/panels/pixel_status_rules_panel.h"
#include "selvo_deroruda/src/integrations/widgets/catalog_csv_dialog.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <stdexcept>

namespace selvo::ui::integrations {

namespace {

const QString kMetaMark = QStringLiteral(":/assets/integrations/meta/icon.png");
const QString kTiktokMark = QStringLiteral(":/assets/integrations/tiktok/icon.png");
const QString kTestCode = QStringLiteral("SELVO_TEST_CODE");

// The platform's mark in its own colours while active, else grey.
QWidget* markLogo(QWidget* parent, const QString& resource, ServiceState state, int size)
{
    if (!state.active)
        return pictureLogo(parent, resource, false, size);
    auto* picture = new QLabel(parent);
    picture->setObjectName(QStringLiteral("logoVivid"));
    picture->setFixedSize(size, size);
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(logoPicture(resource, size, false));
    return picture;
}

QWidget* metaLogo(QWidget* parent, ServiceState state, int size)
{
    return markLogo(parent, kMetaMark, state, size);
}

QWidget* tiktokLogo(QWidget* parent, ServiceState state, int size)
{
    return markLogo(parent, kTiktokMark, state, size);
}

// The test-event dialog of either platform: the code input starts with the
// sample code; any failure of the request shows the generic alert.
void openTestEventDialog(QWidget* context, Wording title, Wording question, Wording codeLabel,
                         std::function<QCoro::Task<Json>(QString code)> send, Wording success)
{
    const Theme& theme = RootScope::themeOf(context);
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* text = new QLabel(fields);
    text->setObjectName(QStringLiteral("pixelTestQuestion"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    column->addWidget(text);
    auto* caption = new QLabel(fields);
    caption->setFont(theme.text.labelLarge.font());
    column->addWidget(caption);
    auto* code = new QLineEdit(kTestCode, fields);
    code->setObjectName(QStringLiteral("pixelTestCode"));
    code->setPlaceholderText(kTestCode);

    code->setMinimumHeight(44);
    code->setLayoutDirection(Qt::LeftToRight);
    code->addAction(glyphIcon(icons::rounded("code"), theme.colors.onSurfaceVariant, 18), QLineEdit::LeadingPosition);
    caption->setBuddy(code);
    showInLanguage(fields, context, [text, caption, code, question, codeLabel](const i18n::Translations& t) {
        text->setText(question.in(t));
        caption->setText(codeLabel.in(t));
        code->setAccessibleName(codeLabel.in(t));
    });
    column->addWidget(code);
    auto* error = new QLabel(fields);
    error->setObjectName(QStringLiteral("pixelTestCodeError"));
    error->setFont(theme.text.bodySmall.font());
    error->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.error.name()));
    error->hide();
    column->addWidget(error);

    QPointer<QLineEdit> input(code);
    QPointer<QWidget> opener(context);
    FormDialog::Options options;
    options.title = std::move(title);
    options.fields = fields;
    options.showCancelButton = true;
    options.validate = [input, error] {
        if (!input)
            return false;
        std::optional<Wording> message = fieldRules().required()(input->text());
        const bool valid = !message;
        showCheckMessage(error, std::move(message));
        return valid;
    };
    options.onSubmit = [input, opener, send = std::move(send), success = std::move(success)]() -> QCoro::Task<std::any> {
        const QString typed = input ? input->text() : QString();  // sent as typed
        try {
            auto request = send(typed);
            co_await std::move(request);
        } catch (...) {
            // Whatever the server said, the dialog shows its generic alert.
            throw std::runtime_error("test event failed");
        }
        if (opener)
            showSuccessSnackBar(opener, success);
        co_return std::any(true);
    };
    auto* dialog = new FormDialog(std::move(options));
    dialog->setObjectName(QStringLiteral("pixelTestEventDialog"));
    openFormDialog(context, dialog);
    code->setFocus(Qt::OtherFocusReason);
}

template <typename Record>
QList<ServiceAction> testEventAction(const QString& name, const QString& title, const QString& subtitle,
                                     std::optional<Record> StoreIntegrations::*member,
                                     void (*show)(QWidget*, const typename decltype(Record::pixels)::value_type&,
                                                  IntegrationsCallsRef),
                                     const Store& store, const IntegrationsCallsRef& calls)
{
    const auto& record = store.integrations.*member;
    if (!record || record->pixels.empty())
        return {};
    return {{.name = name,
             .icon = icons::rounded("science"),
             .title = title,
             .subtitle = subtitle,
             .open = [member, show, calls](QWidget* context, const Store& at) {
                 // The first pixel of the store the entry was given.
                 if (const auto& pixels = at.integrations.*member; pixels && !pixels->pixels.empty())
                     show(context, pixels->pixels.front(), calls);
             }}};
}

ServiceAction rulesTile(const QWidget* context, const QString& name, void (*show)(QWidget*, const Store&))
{
    const auto& rules = RootScope::translationsOf(context).app().integrations().pixelStatusRules();
    return {.name = name,
            .icon = icons::rounded("monitoring"),
            .title = rules.statusConversionRules(),
            .subtitle = rules.firePixelEventsWhenOrderDelivery(),
            .open = show};
}

ServiceAction catalogTile(const QString& title, const QString& name, const char* platform,
                          const IntegrationsCallsRef& calls)
{
    return {.name = name,
            .icon = icons::rounded("inventory_2"),
            .title = title,
            .open = [platform, calls](QWidget* context, const Store& store) {
                showCatalogCsvDialog(context, store, QString::fromLatin1(platform), calls);
            }};
}

}  // namespace

ServiceCardLayout metaPixelCardLayout(IntegrationsCallsRef calls)
{
    return ServiceCardLayout{
        .name = QStringLiteral("metaPixel"),
        .texts =
            [](const QWidget* context) {
                const auto& t = RootScope::translationsOf(context).app().integrations().metaPixel();
                return ServiceTexts{.title = t.metaPixel(),
                                    .description = t.connectYourStoreToMetaPixel(),
                                    .connectLabel = t.connectMyStore(),
                                    .disconnectTooltip = t.disconnect(),
                                    .confirmDisconnect = t.confirmDisconnectMetaPixelServiceFrom(),
                                    .overviewSettings = t.settings().metaPixelSettings(),
                                    .overviewDisconnect = t.disconnect()};
            },
        .state = metaPixelState,
        .logo = metaLogo,
        .connectIcon = icons::rounded("link"),
        .openSettings = [calls](QWidget* context, const Store& store) {
            showMetaPixelSettingsPanel(context, store, calls);
        },
        .disconnect = replaceMember(&StoreIntegrations::metaPixel, std::optional<MetaPixelIntegration>()),
        .cardActions =
            [calls](const QWidget* context, const Store& store) {
                const auto& t = RootScope::translationsOf(context).app().integrations().metaPixel();
                return testEventAction(QStringLiteral("metaPixelTestEvent"), t.sendTestEvent(), {},
                                       &StoreIntegrations::metaPixel, &showSendMetaPixelTestEventDialog, store, calls);
            },
        .tiles =
            [calls](const QWidget* context, const Store& store) {
                const auto& t = RootScope::translationsOf(context).app().integrations().metaPixel();
                QList<ServiceAction> tiles =
                    testEventAction(QStringLiteral("metaPixelTestTile"), t.sendTestEvent(), t.sendTestEventWithYourPixel(),
                                    &StoreIntegrations::metaPixel, &showSendMetaPixelTestEventDialog, store, calls);
                tiles << ServiceAction{.name = QStringLiteral("metaPixelSettingsTile"),
                                       .icon = icons::rounded("settings"),
                                       .title = t.settings().metaPixelSettings(),
                                       .subtitle = t.settings().enableOrDisableThisIntegrationAcross(),
                                       .closesOverview = false,
                                       .open = [calls](QWidget* at, const Store& s) {
                                           showMetaPixelSettingsPanel(at, s, calls);
                                       }}
                      << rulesTile(context, QStringLiteral("metaPixelRulesTile"), showMetaPixelStatusRulesPanel)
                      << catalogTile(t.productCatalog(), QStringLiteral("metaPixelCatalogTile"), "facebook", calls);
                return tiles;
            },
    };
}

ServiceCardLayout tiktokPixelCardLayout(IntegrationsCallsRef calls)
{
    return ServiceCardLayout{
        .name = QStringLiteral("tiktokPixel"),
        .texts =
            [](const QWidget* context) {
                const auto& t = RootScope::translationsOf(context).app().integrations().tiktokPixel();
                return ServiceTexts{.title = t.tikTokPixel(),
                                    .description = t.connectYourStoreToTikTokPixel(),
                                    .connectLabel = t.connectMyStore(),
                                    .disconnectTooltip = t.disconnect(),
                                    .confirmDisconnect = t.confirmDisconnectTikTokPixelServiceFrom(),
                                    .overviewSettings = t.settings().tikTokPixelSettings(),
                                    .overviewDisconnect = t.disconnect()};
            },
        .state = tiktokPixelState,
        .logo = tiktokLogo,
        .connectIcon = icons::rounded("link"),
        .openSettings = [](QWidget* context, const Store& store) { showTiktokPixelSettingsPanel(context, store); },
        .disconnect = replaceMember(&StoreIntegrations::tiktokPixel, std::optional<TiktokPixelIntegration>()),
        .cardActions =
            [calls](const QWidget* context, const Store& store) {
                const auto& t = RootScope::translationsOf(context).app().integrations().tiktokPixel();
                return testEventAction(QStringLiteral("tiktokPixelTestEvent"), t.sendTestEvent(), {},
                                       &StoreIntegrations::tiktokPixel, &showSendTiktokPixelTestEventDialog, store, calls);
            },
        .tiles =
            [calls](const QWidget* context, const Store& store) {
                const auto& t = RootScope::translationsOf(context).app().integrations().tiktokPixel();
                QList<ServiceAction> tiles = testEventAction(
                    QStringLiteral("tiktokPixelTestTile"), t.sendTestEvent(), t.sendTestEventWithYourTikTok(),
                    &StoreIntegrations::tiktokPixel, &showSendTiktokPixelTestEventDialog, store, calls);
                tiles << ServiceAction{.name = QStringLiteral("tiktokPixelSettingsTile"),
                                       .icon = icons::rounded("settings"),
                                       .title = t.settings().tikTokPixelSettings(),
                                       .subtitle = t.settings().enableOrDisableThisIntegrationAcross(),
                                       .closesOverview = false,
                                       .open = [](QWidget* at, const Store& s) { showTiktokPixelSettingsPanel(at, s); }}
                      << rulesTile(context, QStringLiteral("tiktokPixelRulesTile"), showTiktokPixelStatusRulesPanel)
                      << catalogTile(t.productCatalog(), QStringLiteral("tiktokPixelCatalogTile"), "tiktok", calls);
                return tiles;
            },
    };
}

ServiceIntegrationCard* createMetaPixelIntegrationCard(const Store& store, IntegrationsCallsRef calls, QWidget* parent)
{
    return new ServiceIntegrationCard(metaPixelCardLayout(std::move(calls)), store, parent);
}

ServiceIntegrationCard* createTiktokPixelIntegrationCard(const Store& store, IntegrationsCallsRef calls, QWidget* parent)
{
    return new ServiceIntegrationCard(tiktokPixelCardLayout(std::move(calls)), store, parent);
}

void showSendMetaPixelTestEventDialog(QWidget* context, const MetaPixel& pixel, IntegrationsCallsRef calls)
{
    const auto& t = RootScope::translationsOf(context).app().integrations().metaPixel();
    const auto of = [](const i18n::Translations& in) -> const auto& { return in.app().integrations().metaPixel(); };
    using M = std::remove_cvref_t<decltype(t)>;
    openTestEventDialog(
        context, sectionText(of, &M::sendTestEvent), sectionText(of, &M::sendTestEventWithYourPixel),
        sectionText(of, &M::testCode),
        [pixel, calls](QString code) { return calls->sendMetaPixelTestEvent(pixel, std::move(code)); },
        sectionText(of, &M::testEventSentSuccessfully));
}

void showSendTiktokPixelTestEventDialog(QWidget* context, const TiktokPixel& pixel, IntegrationsCallsRef calls)
{
    const auto& t = RootScope::translationsOf(context).app().integrations().tiktokPixel();
    const auto of = [](const i18n::Translations& in) -> const auto& { return in.app().integrations().tiktokPixel(); };
    using P = std::remove_cvref_t<decltype(t)>;
    openTestEventDialog(
        context, sectionText(of, &P::sendTestEvent), sectionText(of, &P::sendTestEventWithYourTikTok),
        sectionText(of, &P::testCode),
        [pixel, calls](QString code) { return calls->sendTiktokPixelTestEvent(pixel, std::move(code)); },
        sectionText(of, &P::testEventSentSuccessfully));
}

}  // namespace selvo::ui::integrations
