// The ZR Express connection wizard: the method (typed or pasted JSON), the
// credentials, the after-connect actions, and the finish (save, webhook, copy,
// messages, close); and the webhook registration it shares with the card.
#include "selvo_deroruda/src/integrations/carriers/carrier_cards.h"

#include "selvo/core/http_client.h"
#include "selvo/core/http_types.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/i18n/strings_zrexpress.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_forms.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_wizard.h"
#include "selvo_deroruda/src/integrations/carriers/rates_copy.h"
#include "selvo_deroruda/src/integrations/carriers/zrexpress_rules.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/gone_through.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>
#include <string>
#include <utility>

namespace selvo::ui::integrations {

QCoro::Task<> setupZrexpressWebhook(QWidget* context, Store store, bool showSuccessSnackbar, CarrierCallsRef calls)
{
    QPointer<QWidget> guard(context);
    const Wording done = [](const i18n::Translations& t) {
        return t.zrexpress().integration().webhookSetupSuccessfully();
    };
    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/stores/%1/integrations/zrexpress/setupWebhook")
                       .arg(pathSegment(QString::fromStdString(store.id)));
    auto sending = calls->send(std::move(request));
    co_await std::move(sending);
    if (showSuccessSnackbar && guard)
        showSuccessSnackBar(guard, done);
}

ZrTexts zrTexts(const QWidget* context)
{
    const auto& z = RootScope::translationsOf(context).zrexpress();
    const auto& w = z.connectionWizard();
    return {w.apiKeyIsRequired(),         z.dialog().youCanGetItFromApi(), w.tenantIdIsRequired(),
            w.tenantIdMustBeValidUuid(),  w.pasteJsonPayload(),            w.jsonFormatIsInvalid(),
            w.secretKeyIsMissingInJsonPayload(), w.tenantIdIsMissingInJsonPayload()};
}

namespace {

enum class ZrStep { method, credentials, actions };
enum class ZrAuthMode { credentials, json };

class ZrexpressConnectionPanel final : public CarrierConnectionPanel {
public:
    ZrexpressConnectionPanel(const QWidget* context, Store store, CarrierCallsRef calls)
        : m_store(std::move(store)), m_calls(std::move(calls))
    {
        setObjectName(QStringLiteral("zrexpressConnectionPanel"));
        const auto& member = m_store.integrations.zrexpress;
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        m_frame = new CarrierWizardFrame(QStringLiteral("zrWizard"), this);
        column->addWidget(m_frame);
        // Captions, hints and messages in the language of the moment: the fields outlive the steps.
        const auto dialogOf = [](const i18n::Translations& in) -> const auto& { return in.zrexpress().dialog(); };
        const auto wizardOf = [](const i18n::Translations& in) -> const auto& { return in.zrexpress().connectionWizard(); };
        m_apiKey = carrierField({.name = QStringLiteral("zrWizardApiKey"),
                                 .label = [dialogOf](const i18n::Translations& in) { return dialogOf(in).apiKeyXApiKey(); },
                                 .hint = [dialogOf](const i18n::Translations& in) { return dialogOf(in).apiKeyHint(); },
                                 .text = member ? QString::fromStdString(member->apiKey) : QString(),
                                 .rules = {[this](const QString& text) { return validateZrApiKey(text, zrTexts(this)); }},
                                 .masked = true,
                                 .note = [dialogOf](const i18n::Translations& in) { return dialogOf(in).youCanGetItFromApi(); }},
                                m_frame);
        m_tenant = carrierField({.name = QStringLiteral("zrWizardTenant"),
                                 .label = [dialogOf](const i18n::Translations& in) { return dialogOf(in).tenantIdXTenant(); },
                                 .hint = [dialogOf](const i18n::Translations& in) { return dialogOf(in).tenantHint(); },
                                 .text = member ? QString::fromStdString(member->tenantId) : QString(),
                                 .rules = {[this](const QString& text) { return validateZrTenantId(text, zrTexts(this)); }},
                                 .note = [dialogOf](const i18n::Translations& in) { return dialogOf(in).yourTenantUuid(); }},
                                m_frame);
        const QString jsonHint = QStringLiteral("{\n  \"secretKey\": \"...\",\n  \"tenantId\": \"...\"\n}");
        m_json = new YalidineTextField({.name = QStringLiteral("zrWizardJson"),
                                        .label = wizardOf(RootScope::translationsOf(context)).zrExpressJsonPayload(),
                                        .hint = jsonHint,
                                        .lines = 7,
                                        .leftToRight = true,
                                        .wording = [wizardOf, jsonHint](const i18n::Translations& in) {
                                            return YalidineFieldWords{wizardOf(in).zrExpressJsonPayload(), jsonHint, {}};
                                        }},
                                       m_frame);
        m_webhook = carrierSwitch(QStringLiteral("zrWizardWebhook"),
                                  [wizardOf](const i18n::Translations& in) { return wizardOf(in).setupWebhookAfterConnect(); },
                                  [wizardOf](const i18n::Translations& in) {
                                      return wizardOf(in).registerWebhookEndpointWithZrExpress();
                                  },
                                  false, m_frame);
        m_copy = carrierSwitch(QStringLiteral("zrWizardCopy"),
                               [wizardOf](const i18n::Translations& in) { return wizardOf(in).copyRatesAfterConnect(); },
                               [wizardOf](const i18n::Translations& in) { return wizardOf(in).importShippingRatesFromZrExpress(); },
                               false, m_frame);
        for (QWidget* kept : QList<QWidget*>{m_apiKey, m_tenant, m_json, m_webhook, m_copy}) {
            CarrierWizardFrame::keep(kept);
            kept->hide();
        }
        for (YalidineTextField* field : {m_apiKey, m_tenant})
            field->findChild<QLineEdit*>()->setLayoutDirection(Qt::LeftToRight);
        connect(m_json, &YalidineTextField::edited, this, [this] { m_json->setServerMessage(std::nullopt); });
        connect(m_frame, &CarrierWizardFrame::leadingPressed, this, [this] { goBack(); });
        connect(m_frame, &CarrierWizardFrame::mainPressed, this, [this] {
            if (m_index == 2)
                startDetached(finish(this));
            else
                goNext();
        });
    }

private:
    [[nodiscard]] ZrStep step() const { return ZrStep(m_index); }
    // What is wrong with the typed key and tenant, in the language of the moment.
    [[nodiscard]] std::optional<QString> credentialsProblem(const QString& key, const QString& tenant) const
    {
        const ZrTexts texts = zrTexts(this);
        std::optional<QString> failure = validateZrApiKey(key, texts);
        return failure ? failure : validateZrTenantId(tenant, texts);
    }

    void render(int direction) override
    {
        const auto& t = RootScope::translationsOf(this);
        const auto& w = t.zrexpress().connectionWizard();
        const ColorScheme& c = RootScope::themeOf(this).colors;
        WizardStepHead head;
        switch (step()) {
        case ZrStep::method:
            head = {icons::rounded("route"), c.primary, w.chooseSetupMethod(), w.selectHowYouWantToConnect()};
            break;
        case ZrStep::credentials:
            head = m_mode == ZrAuthMode::credentials
                       ? WizardStepHead{icons::rounded("key"), c.tertiary, w.enterCredentials(), w.addYourApiKeyAndTenant()}
                       : WizardStepHead{icons::rounded("data_object"), c.tertiary, w.pasteConfigurationJson(),
                                        w.pasteJsonPayloadAndExtractSecretKey()};
            break;
        case ZrStep::actions:
            head = {icons::rounded("task_alt"), c.primary, w.afterConnectActions(), w.optionallySetupWebhookAndCopyShipping()};
            break;
        }
        m_frame->setHead(head, m_index);
        auto* body = new QWidget;
        auto* layout = new QVBoxLayout(body);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        m_extracted = nullptr;
        if (step() == ZrStep::method) {
            layout->addWidget(carrierChoiceTile(QStringLiteral("zrWizardManual"), icons::rounded("key"), c.primary,
                                                w.manualCredentials(), w.useXApiKeyAndX(),
                                                m_mode == ZrAuthMode::credentials, [this] { setMode(ZrAuthMode::credentials); }));
            layout->addWidget(carrierChoiceTile(QStringLiteral("zrWizardJsonMode"), icons::rounded("data_object"),
                                                c.tertiary, w.jsonPayload(), w.pasteYourIntegrationJsonAndAuto(),
                                                m_mode == ZrAuthMode::json, [this] { setMode(ZrAuthMode::json); }));
        } else if (step() == ZrStep::credentials && m_mode == ZrAuthMode::credentials) {
            layout->addWidget(m_apiKey);
            layout->addWidget(m_tenant);
        } else if (step() == ZrStep::credentials) {
            layout->addWidget(m_json);
            auto* note = carrierText(w.weOnlyUseSecretKeyAndTenantId(), QStringLiteral("zrWizardJsonNote"));
            note->setForegroundRole(QPalette::PlaceholderText);
            layout->addWidget(note);
            auto* extract = new QPushButton(glyphIcon(icons::rounded("key"), c.primary, 18), w.extractCredentials());
            extract->setObjectName(QStringLiteral("zrWizardExtract"));
            extract->setProperty("variant", QStringLiteral("outlined"));
            connect(extract, &QPushButton::clicked, this, [this] { applyJsonCredentials(); });
            auto* row = new QHBoxLayout;
            row->addStretch(1);
            row->addWidget(extract);
            layout->addLayout(row);
            m_extracted = new QWidget;
            m_extracted->setLayout(new QVBoxLayout);
            m_extracted->layout()->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(m_extracted);
            refreshExtracted();
        } else {
            layout->addWidget(m_webhook);
            layout->addWidget(m_copy);
        }
        layout->addStretch(1);
        m_frame->setBody(body, direction);
        renderFooter();
    }

    void renderFooter()
    {
        const auto& t = RootScope::translationsOf(this);
        if (m_index == 0)
            m_frame->setLeading({t.g().close(), icons::rounded("close")});
        else
            m_frame->setLeading({t.app().general().back(), icons::rounded("arrow_back")});
        if (m_index < 2)
            m_frame->setMain({t.settingsView().onboarding().next(), icons::rounded("arrow_forward")});
        else
            m_frame->setMain({t.zrexpress().connectionWizard().saveAndConnect(), icons::rounded("check"), true, true,
                              m_saving});
    }

    void setMode(ZrAuthMode mode)
    {
        if (mode == m_mode)
            return;
        m_mode = mode;
        render(m_direction);
    }

    // The card of the fields' values, shown while both are filled.
    void refreshExtracted()
    {
        if (!m_extracted)
            return;
        qDeleteAll(m_extracted->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
        const QString key = m_apiKey->text().trimmed();
        const QString tenant = m_tenant->text().trimmed();
        if (key.isEmpty() || tenant.isEmpty())
            return;
        const auto& texts = RootScope::translationsOf(this);
        const auto& w = texts.zrexpress().connectionWizard();
        const Theme& theme = RootScope::themeOf(this);
        auto* card = new QFrame;
        card->setObjectName(QStringLiteral("zrWizardExtracted"));
        card->setStyleSheet(QStringLiteral("QFrame#zrWizardExtracted { background: %1; border: 1px solid %2;"
                                           " border-radius: 14px; }")
                                .arg(withOpacity(theme.colors.primaryContainer, 0.4).name(QColor::HexArgb),
                                     withOpacity(theme.colors.primary, 0.3).name(QColor::HexArgb)));
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(14, 12, 14, 12);
        auto* title = new QLabel(w.credentialsExtracted());
        title->setFont(theme.text.titleSmall.withWeight(700).font());
        column->addWidget(title);
        auto* keyLine = new QLabel(texts.g().labelled(w.apiKey(), maskZrApiKey(key)));
        keyLine->setObjectName(QStringLiteral("zrWizardExtractedKey"));
        auto* tenantLine = new QLabel(texts.g().labelled(w.tenantId(), tenant));
        tenantLine->setObjectName(QStringLiteral("zrWizardExtractedTenant"));
        for (QLabel* line : {keyLine, tenantLine}) {
            line->setFont(theme.text.bodySmall.font());
            line->setTextInteractionFlags(Qt::TextSelectableByMouse);
            column->addWidget(line);
        }
        m_extracted->layout()->addWidget(card);
        card->show();
    }

    std::optional<ZrCredentials> readJson()
    {
        const ZrJsonReading reading = readZrexpressJson(m_json->text(), zrTexts(this));
        m_json->setServerMessage(reading.error);
        return reading.credentials;
    }

    void applyJsonCredentials()
    {
        const std::optional<ZrCredentials> read = readJson();
        if (!read)
            return;
        m_apiKey->setText(read->apiKey);
        m_tenant->setText(read->tenantId);
        refreshExtracted();
        showSuccessSnackBar(this, [](const i18n::Translations& t) { return t.zrexpress().connectionWizard().credentialsExtracted(); });
    }

    void goNext()
    {
        if (step() == ZrStep::credentials) {
            if (m_mode == ZrAuthMode::credentials) {
                if (credentialsProblem(m_apiKey->text(), m_tenant->text())) {
                    QPointer<ZrexpressConnectionPanel> self(this);
                    showErrorSnackBar(this, [self, key = m_apiKey->text(), tenant = m_tenant->text()](const i18n::Translations&) {
                        return self ? self->credentialsProblem(key, tenant).value_or(QString()) : QString();
                    });
                    return;
                }
            } else {
                const std::optional<ZrCredentials> read = readJson();
                if (!read)
                    return;
                m_apiKey->setText(read->apiKey);
                m_tenant->setText(read->tenantId);
            }
        }
        if (m_index < 2) {
            m_direction = 1;
            ++m_index;
            render(1);
        }
    }

    void goBack()
    {
        if (m_index == 0) {
            if (Route* route = Route::of(this))
                route->requestDismiss();
            return;
        }
        m_direction = -1;
        --m_index;
        render(-1);
    }

    static QCoro::Task<> finish(QPointer<ZrexpressConnectionPanel> self)
    {
        if (self->m_saving)
            co_return;
        self->m_saving = true;
        self->renderFooter();
        const std::string apiKey = self->m_apiKey->text().trimmed().toStdString();
        const std::string tenantId = self->m_tenant->text().trimmed().toStdString();
        // Built at send time: a retry after a failed webhook finds the member the
        // first save stored, and keeps its id.
        IntegrationsEdit edit = [apiKey, tenantId](StoreIntegrations& record) {
            const auto& current = record.zrexpress;
            ZrexpressDeliveryIntegration member;
            member.id = current ? current->id : std::to_string(carrierConnectionClock()());
            member.apiKey = apiKey;
            member.tenantId = tenantId;
            member.webhookSecret = current ? current->webhookSecret : std::nullopt;
            member.active = current ? current->active : true;
            member.silentMode = current ? current->silentMode : false;
            member.autoSend = current ? current->autoSend : false;
            member.metadata = current ? current->metadata : JsonMap{};
            record.zrexpress = std::move(member);
        };
        // Closed meanwhile (Escape): the window tells how it ended, and the
        // steps after the save, which need no screen, run over it still.
        const OutcomePlace told(self);
        const QPointer<QWidget> window(self->window());
        const CarrierCallsRef calls = self->m_calls;
        const bool webhook = self->m_webhook->isOn();
        // A run whose copy failed after the webhook went through registered it for these credentials.
        const std::pair<std::string, std::string> credentials(apiKey, tenantId);
        const bool registered = self->m_webhookRegisteredFor == credentials;
        const bool copy = self->m_copy->isOn();
        std::exception_ptr failure;
        bool webhookLost = false;
        try {
            auto saving = saveIntegration(self.data(), self->m_store, std::move(edit),
                                          {.publishAndClose = false, .reportFailure = false});
            const Store stored = co_await std::move(saving);
            if (webhook && !registered && window) {
                std::exception_ptr unanswered;
                try {
                    auto registering = setupZrexpressWebhook(window, stored, false, calls);
                    co_await std::move(registering);
                } catch (...) {
                    unanswered = std::current_exception();
                }
                if (unanswered && !answerLost(unanswered))
                    std::rethrow_exception(unanswered);
                // Registered, or maybe (its answer lost): a save again does not send it again
                // unasked; the card's webhook dialog does, when the merchant asks.
                webhookLost = unanswered != nullptr;
                if (self)
                    self->m_webhookRegisteredFor = credentials;
            }
            if (copy && window) {
                auto copying = copyZrexpressRates(window, stored, false, calls);
                co_await std::move(copying);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            qCWarning(lcCarrierSetup).noquote() << QStringLiteral("ZR Express save failed: ") + describeSaveFailure(failure);
            told.showError(errorFailureWording(failure));
        } else {
            told.showSuccess([](const i18n::Translations& t) { return t.zrexpress().dialog().zrExpressConnectedSuccessfully(); });
            if (webhook && !webhookLost)
                told.showSuccess([](const i18n::Translations& t) {
                    return t.zrexpress().integration().webhookSetupSuccessfully();
                });
        }
        if (webhookLost)
            told.showWarning(mayHaveGoneThroughWording());
        if (!self)
            co_return;
        self->m_saving = false;
        if (failure) {
            self->renderFooter();
            co_return;
        }
        if (Route* route = Route::of(self))
            route->dismiss();
    }

    Store m_store;
    CarrierCallsRef m_calls;
    CarrierWizardFrame* m_frame;
    YalidineTextField* m_apiKey;
    YalidineTextField* m_tenant;
    YalidineTextField* m_json;
    YalidineSwitchRow* m_webhook;
    YalidineSwitchRow* m_copy;
    QWidget* m_extracted = nullptr;
    int m_index = 0;
    int m_direction = 1;
    ZrAuthMode m_mode = ZrAuthMode::credentials;
    bool m_saving = false;
    // The API key and tenant the webhook was registered for by this wizard.
    std::optional<std::pair<std::string, std::string>> m_webhookRegisteredFor;
};

}  // namespace

void showZrexpressSetupWizard(QWidget* context, const Store& store, CarrierCallsRef calls)
{
    openCarrierWizard(context, new ZrexpressConnectionPanel(context, store, std::move(calls)),
                      QStringLiteral("zrexpressSetupWizard"));
}

}  // namespace selvo::ui::integrations
