// The Maystro Delivery card: settings dialog, webhook dialog, copy and disconnect.
#include "selvo_deroruda/src/integrations/carriers/carrier_cards.h"

#include "selvo/core/http_client.h"
#include "selvo/core/http_types.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_forms.h"
#include "selvo_deroruda/src/integrations/carriers/rates_copy.h"
#include "selvo_deroruda/src/integrations/save/integration_save.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/gone_through.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

#include <nlohmann/json.hpp>
#include <QPushButton>
#include <QVBoxLayout>

#ifndef SELVO_MAYSTRO_API_URL
#define SELVO_MAYSTRO_API_URL "https://backend.maystro-delivery.com/api"
#endif

namespace selvo::ui::integrations {

namespace {

QString webhookPath(const Store& store, const char* tail)
{
    return QStringLiteral("/stores/%1/integrations/maystroDelivery/%2")
        .arg(pathSegment(QString::fromStdString(store.id)), QString::fromLatin1(tail));
}

std::optional<std::string> trimmedOrNone(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed.toStdString();
}

// The webhook dialog's content: a spinner, the failure, or the address with its buttons.
class MaystroWebhookBody final : public QWidget {
public:
    MaystroWebhookBody(Store store, CarrierCallsRef calls) : m_store(std::move(store)), m_calls(std::move(calls))
    {
        setObjectName(QStringLiteral("maystroWebhookBody"));
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(8);
        auto* logo = new SelvoAnimatedLogo(this);
        logo->setObjectName(QStringLiteral("maystroWebhookLoading"));
        logo->setFixedSize(36, 36);
        m_column->addWidget(logo, 0, Qt::AlignCenter);
        m_waiting = logo;
    }

    void showFailure(const std::exception_ptr& failure)
    {
        clear();
        m_column->addWidget(carrierText(errorFailureWording(failure), QStringLiteral("maystroWebhookError")));
        auto* close = closeButton();
        m_column->addWidget(close, 0, Qt::AlignRight);
    }

    void showAddress(const QString& url)
    {
        clear();
        // Its texts follow a language switch while it shows.
        const auto maystroOf = [](const i18n::Translations& t) -> const auto& { return t.app().integrations().maystro(); };
        using M = std::remove_cvref_t<decltype(maystroOf(RootScope::translationsOf(this)))>;
        const Theme& theme = RootScope::themeOf(this);
        m_column->addWidget(
            carrierText(sectionText(maystroOf, &M::copyLinkBelowToSetUp), QStringLiteral("maystroWebhookIntro")));
        auto* caption = carrierText(sectionText(maystroOf, &M::webhookUrl), QStringLiteral("maystroWebhookCaption"));
        caption->setFont(theme.text.labelLarge.withWeight(600).font());
        m_column->addWidget(caption);
        auto* address = new QLabel(url);
        address->setObjectName(QStringLiteral("maystroWebhookUrl"));
        address->setTextInteractionFlags(Qt::TextSelectableByMouse);
        address->setWordWrap(true);
        address->setLayoutDirection(Qt::LeftToRight);
        address->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        m_column->addWidget(address);
        QPushButton* close = closeButton();
        auto* copy = new QPushButton;
        copy->setObjectName(QStringLiteral("maystroWebhookCopy"));
        showWording(copy, sectionText(maystroOf, &M::copyLink), this);
        copy->setProperty("variant", QStringLiteral("outlined"));
        auto* setup = new BusyButton(QString(), Glyph());
        setup->setObjectName(QStringLiteral("maystroWebhookSetup"));
        showWording(setup, sectionText(maystroOf, &M::setupAutomatically), this);
        setup->setProperty("variant", QStringLiteral("filled"));
        m_column->addWidget(dialogButtonBar({close, copy, setup}));
        connect(copy, &QPushButton::clicked, this, [this, url] {
            QGuiApplication::clipboard()->setText(url);
            showSuccessSnackBar(this, [](const i18n::Translations& t) {
                return t.app().integrations().maystro().webhookUrlCopied();
            });
        });
        connect(setup, &QPushButton::clicked, this, [this, setup] { startDetached(setupWebhook(this, setup, m_store, m_calls)); });
    }

private:
    // One registration at a time: a press while one runs sends nothing.
    static QCoro::Task<> setupWebhook(QPointer<MaystroWebhookBody> self, QPointer<BusyButton> button, Store store,
                                      CarrierCallsRef calls)
    {
        if (!button || button->isBusy())
            co_return;
        button->setBusy(true);
        std::exception_ptr failure;
        QString message;
        try {
            HttpRequest request;
            request.method = "POST";
            request.path = webhookPath(store, "setupWebhook");
            auto posting = calls->send(std::move(request));
            const HttpResponse response = co_await std::move(posting);
            const Json answer = response.json();
            if (answer.isObject() && answer["message"].isString())
                message = QString::fromStdString(answer["message"]->get<std::string>());
        } catch (...) {
            failure = std::current_exception();
        }
        if (button)
            button->setBusy(false);
        if (!self)
            co_return;
        // A lost answer may have registered it: the dialog stays, told so.
        if (failure && answerLost(failure)) {
            showMayHaveGoneThrough(self);
            co_return;
        }
        if (failure) {
            showErrorSnackBar(self, serverWordsOrErrorWording(failure));
            co_return;
        }
        if (message.isEmpty())
            showSuccessSnackBar(self, [](const i18n::Translations& t) {
                return t.app().integrations().maystro().webhookRegisteredWithMaystroSuccessfully();
            });
        else
            showSuccessSnackBar(self, message);
        if (Route* route = Route::of(self))
            route->dismiss();
    }

    QPushButton* closeButton()
    {
        auto* close = new QPushButton;
        close->setObjectName(QStringLiteral("maystroWebhookClose"));
        showWording(close, kitWording(&KitTexts::close), this);
        close->setProperty("variant", QStringLiteral("text"));
        connect(close, &QPushButton::clicked, this, [this] {
            if (Route* route = Route::of(this))
                route->dismiss();
        });
        return close;
    }

    void clear()
    {
        if (m_waiting) {
            m_waiting->hide();
            m_waiting->deleteLater();
            m_waiting = nullptr;
        }
    }

    Store m_store;
    CarrierCallsRef m_calls;
    QVBoxLayout* m_column;
    QWidget* m_waiting = nullptr;
};

QCoro::Task<> loadWebhookUrl(QPointer<MaystroWebhookBody> body, Store store, CarrierCallsRef calls)
{
    std::exception_ptr failure;
    QString url;
    try {
        auto asking = calls->get(webhookPath(store, "webhookUrl"), {});
        const HttpResponse response = co_await std::move(asking);
        const Json answer = response.json();
        if (answer.isObject() && answer["webhookUrl"].isString())
            url = QString::fromStdString(answer["webhookUrl"]->get<std::string>());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!body)
        co_return;
    if (failure)
        body->showFailure(failure);
    else
        body->showAddress(url);
}

void showMaystroWebhookDialog(QWidget* context, const Store& store, const CarrierCallsRef& calls)
{
    const Theme& theme = RootScope::themeOf(context);
    auto* body = new MaystroWebhookBody(store, calls);
    // The request starts before the dialog shows.
    startDetached(loadWebhookUrl(QPointer<MaystroWebhookBody>(body), store, calls));
    showIconDialog(context,
                   makeTitleRow(icons::rounded("webhook"),
                                [](const i18n::Translations& t) { return t.app().integrations().maystro().setupWebhook(); },
                                theme.colors.primary, QStringLiteral("maystroWebhookTitle")),
                   body);
}

}  // namespace

QString maystroDefaultApiUrl()
{
    return QStringLiteral(SELVO_MAYSTRO_API_URL);
}

void showMaystroDialog(QWidget* context, const Store& opener)
{
    const Store store = latestStore(context, opener);
    const auto& member = store.integrations.maystroDelivery;
    const auto dialogOf = [](const i18n::Translations& t) -> const auto& { return t.app().integrations().maystro().dialog(); };
    using D = std::remove_cvref_t<decltype(dialogOf(RootScope::translationsOf(context)))>;
    auto* token = carrierField({.name = QStringLiteral("maystroToken"),
                                .label = sectionText(dialogOf, &D::apiToken),
                                .hint = sectionText(dialogOf, &D::yourMaystroToken),
                                .text = member ? QString::fromStdString(member->token) : QString(),
                                .rules = {requiredRule()},
                                .masked = true});
    auto* baseUrl = carrierField({.name = QStringLiteral("maystroBaseUrl"),
                                  .label = sectionText(dialogOf, &D::baseUrlOptional),
                                  .hint = maystroDefaultApiUrl(),
                                  .text = member && member->baseUrl ? QString::fromStdString(*member->baseUrl) : QString(),
                                  .live = false,
                                  .leftToRight = true});
    auto* secret = carrierField({.name = QStringLiteral("maystroWebhookSecret"),
                                 .label = sectionText(dialogOf, &D::webhookSecretOptional),
                                 .text = member && member->webhookSecret ? QString::fromStdString(*member->webhookSecret)
                                                                         : QString(),
                                 .live = false,
                                 .masked = true});
    auto* active = carrierSwitch(QStringLiteral("maystroActive"), sectionText(dialogOf, &D::enableService),
                                 sectionText(dialogOf, &D::allowSendingOrdersToMaystro), member ? member->active : true);
    auto* autoSend = carrierSwitch(QStringLiteral("maystroAutoSend"), sectionText(dialogOf, &D::autoSendOrders),
                                   sectionText(dialogOf, &D::automaticallySendOrdersToMaystroWhen),
                                   member ? member->autoSend : false);
    const Wording saved = kitWording(&KitTexts::save);
    auto* dialog = new FormDialog(
        {.title = sectionText(dialogOf, &D::maystroDelivery),
         .fields = carrierColumn({carrierText(sectionText(dialogOf, &D::enterYourMaystroUserOrStore),
                                              QStringLiteral("maystroIntro")),
                                  token, baseUrl, secret, active, autoSend}),
         .validate = [token] { return checkFields({token}); },
         .onSubmit =
             [store, token, baseUrl, secret, active, autoSend, saved,
              names = FieldNames{.member = "maystroDelivery",
                                 .fields = {namedField("token", token), namedField("baseUrl", baseUrl),
                                            namedField("webhookSecret", secret)}}]() -> QCoro::Task<std::any> {
                 MaystroDeliveryIntegration entered{token->text().trimmed().toStdString(), trimmedOrNone(baseUrl->text()),
                                                    trimmedOrNone(secret->text()), active->isOn(), autoSend->isOn(), {}};
                 // What the dialog changed laid over the member as it stands when the write is sent.
                 const std::optional<MaystroDeliveryIntegration>& opened = store.integrations.maystroDelivery;
                 if (opened)
                     entered.metadata = opened->metadata;
                 IntegrationsEdit edit = changedMember(&StoreIntegrations::maystroDelivery, opened, std::move(entered));
                 // Waits for the answer: "Save" shows once the server took the member, a refusal
                 // in the alert card; once the dialog closed, the window tells either (a refusal
                 // through the form dialog).
                 const OutcomePlace told(token);
                 auto saving = saveIntegration(token, store, std::move(edit), {.reportFailure = false, .names = names});
                 co_await std::move(saving);
                 told.showSuccess(saved);
                 co_return std::any();
             },
         // Empty: the frame's own Save.
         .submitLabel = member ? Wording() : Wording([](const i18n::Translations& t) { return t.app().general().link(); }),
         .submitIcon = icons::rounded("link"),
         .showCancelButton = true});
    dialog->setObjectName(QStringLiteral("maystroDialog"));
    askBeforeLeavingFieldEdits(dialog);
    openFormDialog(context, dialog);
}

CarrierCardLayout maystroCardLayout(CarrierCallsRef calls)
{
    CarrierCardLayout blueprint;
    blueprint.name = QStringLiteral("maystro");
    blueprint.state = [](const StoreIntegrations& i) { return carrierStateOf(i.maystroDelivery); };
    blueprint.logo = [](QWidget* parent, CarrierState state, int size) {
        // Blue-grey while not in use, its own colour otherwise.
        return carrierMark(parent, QStringLiteral("MD"), state.active ? QColor(0x3949AB) : QColor(0x78909C), true, size);
    };
    blueprint.view = [calls](const QWidget* context) {
        const auto& t = RootScope::translationsOf(context).app().integrations().maystro();
        CarrierView view;
        view.title = t.maystro();
        view.description = t.connectYourStoreToMaystroFast();
        view.panelLogoFollowsState = false;
        view.connect = {QStringLiteral("Connect"), t.connectMyStore(), {}, icons::rounded("link"), false, true, true,
                        false, showMaystroDialog};
        view.connected = {
            {QStringLiteral("CopyRates"), t.copyRates(), t.copyRates(), icons::rounded("content_copy"), true, true, true,
             false, [calls](QWidget* c, const Store& s) { showCopyRatesDialog(c, s, CopyCarrier::maystroDelivery, calls); }},
            {QStringLiteral("Webhook"), t.setupWebhook(), {}, icons::rounded("webhook"), false, false, true, false,
             [calls](QWidget* c, const Store& s) { showMaystroWebhookDialog(c, s, calls); }},
            {QStringLiteral("Settings"), t.settings(), t.settings(), icons::rounded("settings"), false, true, true, false,
             showMaystroDialog},
            {QStringLiteral("Disconnect"), t.disconnect(), t.disconnect(), icons::rounded("link_off"), true, true, true, true,
             [](QWidget* c, const Store& s) {
                 confirmCarrierDisconnect(c,
                                          [](const i18n::Translations& texts) {
                                              return texts.app().integrations().maystro().confirmDisconnectMaystroServiceFromYour();
                                          },
                                          s,
                                          replaceMember(&StoreIntegrations::maystroDelivery,
                                                        std::optional<MaystroDeliveryIntegration>{}));
             }}};
        return view;
    };
    return blueprint;
}

}  // namespace selvo::ui::integrations
