#include "selvo_deroruda/src/integrations/webhooks/webhooks_settings_view.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/integrations/webhooks/webhook_style.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/integrations/page/integration_screen_page.h"
#include "selvo_deroruda/src/integrations/save/integration_save.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/lost_write.h"
#include "selvo_deroruda/src/integrations/webhooks/webhook_card_view.h"
#include "selvo_deroruda/src/integrations/webhooks/webhook_dialogs.h"
#include "selvo_deroruda/src/integrations/webhooks/webhooks_service.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/shell/stores/store_write_queue.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_editor_parts.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <set>

namespace selvo::ui::webhooks {

namespace {


QLabel* plainLabel(const QString& text, QWidget* parent, const QString& name = {})
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // Latin words keep to the reading side, also on a right-to-left screen.
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    return label;
}

SelvoCard* outlinedCard(QWidget* parent, const QString& name, const QColor& tint = {})
{
    const Theme& theme = RootScope::themeOf(parent);
    SelvoCard::Options options{.radius = 12, .side = theme.colors.outlineVariant};
    if (tint.isValid()) {
        options.color = QColor(tint.red(), tint.green(), tint.blue(), 28);
        options.side = QColor(tint.red(), tint.green(), tint.blue(), 110);
    }
    auto* card = new SelvoCard(options, parent);
    card->setObjectName(name);
    card->contentLayout()->setContentsMargins(16, 16, 16, 16);
    card->contentLayout()->setSpacing(8);
    return card;
}

QPushButton* filledButton(const QString& text, const char* icon, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setProperty("variant", QStringLiteral("filled"));
    button->setMinimumHeight(40);
    button->setIcon(glyphIcon(icons::rounded(icon), RootScope::themeOf(parent).colors.onPrimary, 18));
    return button;
}

class WebhooksSettingsView final : public integrations::IntegrationScreenPage {
public:
    WebhooksSettingsView(QString storeId, integrations::IntegrationsCallsRef calls, QWidget* parent)
        : IntegrationScreenPage(std::move(storeId), parent), m_calls(std::move(calls))
    {
        setObjectName(QStringLiteral("webhooksSettingsView"));
        showTitle();
        setLoading(true);
    }

private:
    void follow() override { render(); }
    void changeEvent(QEvent* event) override
    {
        IntegrationScreenPage::changeEvent(event);
        if (event->type() == QEvent::LanguageChange) {
            showTitle();
            if (content())
                render();
        }
    }

    void showTitle() { setTitle(screenTexts().pageTitle()); }
    [[nodiscard]] const style::Texts& screenTexts() const { return style::textsOf(RootScope::translationsOf(this)); }

    void render()
    {
        const std::optional<Store> store = shownStore();
        if (!store || m_busy) {
            setLoading(true);
            return;
        }
        setContent(buildContent(*store));
        setLoading(false);
    }

    QWidget* buildContent(const Store& store)
    {
        auto* outer = new QWidget;
        outer->setObjectName(QStringLiteral("webhooksContent"));
        auto* centre = new QHBoxLayout(outer);
        centre->setContentsMargins(16, 16, 16, 16);
        auto* page = new QWidget(outer);
        page->setMaximumWidth(900);
        centre->addStretch(0);
        centre->addWidget(page, 1);
        centre->addStretch(0);
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        const std::optional<WebhooksIntegration>& integration = store.integrations.webhooks;

        if (m_error) {
            column->addWidget(errorCard(page));
            column->addSpacing(16);
        }
        column->addWidget(headerCard(page, integration));
        if (!integration) {
            column->addStretch(1);
            return outer;
        }
        column->addSpacing(24);
        column->addLayout(listHeader(page, *integration));
        column->addSpacing(16);
        if (integration->webhooks.empty()) {
            column->addWidget(emptyState(page));
        } else {
            for (const WebhookConfig& webhook : integration->webhooks) {
                column->addWidget(webhookCard(page, webhook, integration->active));
                column->addSpacing(12);
            }
        }
        column->addSpacing(24);
        column->addWidget(switchCard(page, *integration));
        column->addSpacing(16);
        column->addWidget(dangerCard(page));
        column->addStretch(1);
        return outer;
    }

    QWidget* errorCard(QWidget* parent)
    {
        auto* card = outlinedCard(parent, QStringLiteral("webhooksError"), style::red());
        auto* row = new QHBoxLayout;
        row->addWidget(new GlyphView(icons::error(), style::red(), 22, card), 0, Qt::AlignTop);
        auto* message = plainLabel(m_error->in(RootScope::translationsOf(this)), card, QStringLiteral("webhooksErrorText"));
        message->setStyleSheet(QStringLiteral("color: #B71C1C;"));
        row->addWidget(message, 1);
        auto* close = new QToolButton(card);
        close->setObjectName(QStringLiteral("webhooksErrorClose"));
        close->setAutoRaise(true);
        close->setIcon(glyphIcon(icons::close(), style::red(), 18));
        connect(close, &QToolButton::clicked, this, [this] {
            m_error.reset();
            render();
        });
        row->addWidget(close, 0, Qt::AlignTop);
        card->contentLayout()->addLayout(row);
        return card;
    }

    QWidget* headerCard(QWidget* parent, const std::optional<WebhooksIntegration>& integration)
    {
        const Theme& theme = RootScope::themeOf(parent);
        auto* card = outlinedCard(parent, QStringLiteral("webhooksHeader"));
        auto* row = new QHBoxLayout;
        row->setSpacing(16);
        row->addWidget(new GlyphView(icons::rounded("webhook"), integrationActive(integration) ? style::purple() : style::grey(), 32, card));
        auto* texts = new QVBoxLayout;
        auto* title = plainLabel(RootScope::translationsOf(this).app().integrations().webhooks().webhooksIntegration(), card);
        title->setFont(theme.text.titleLarge.withWeight(600).font());
        texts->addWidget(title);
        auto* line = plainLabel(screenTexts().headerLine(), card);
        line->setForegroundRole(QPalette::PlaceholderText);
        texts->addWidget(line);
        row->addLayout(texts, 1);
        card->contentLayout()->addLayout(row);
        if (!integration) {
            card->contentLayout()->addSpacing(16);
            auto* enable = filledButton(screenTexts().enable(), "add", QStringLiteral("webhooksEnable"), card);
            connect(enable, &QPushButton::clicked, this, [this] {
                startSave(style::words(&style::Texts::enableFailed), [](StoreIntegrations& record) {
                    // A teammate may have enabled it meanwhile: keep theirs.
                    if (!record.webhooks)
                        record.webhooks = WebhooksIntegration{};
                });
            });
            card->contentLayout()->addWidget(enable, 0, Qt::AlignLeading);
        }
        return card;
    }

    QHBoxLayout* listHeader(QWidget* parent, const WebhooksIntegration& integration)
    {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        auto* title = plainLabel(listTitle(integration, RootScope::translationsOf(this)), parent, QStringLiteral("webhooksListTitle"));
        title->setWordWrap(false);
        title->setFont(RootScope::themeOf(parent).text.titleMedium.withWeight(600).font());
        row->addWidget(title);
        if (!integration.active) {
            auto* pill = new QLabel(screenTexts().off(), parent);
            pill->setObjectName(QStringLiteral("webhooksOffPill"));
            pill->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; border-radius: 10px; padding: 2px 10px; }")
                                    .arg(style::orange().name()));
            row->addWidget(pill);
        }
        row->addStretch(1);
        auto* add = filledButton(screenTexts().add(), "add", QStringLiteral("webhooksAdd"), parent);
        add->setEnabled(!m_busy);
        connect(add, &QPushButton::clicked, this, [this] {
            QPointer<WebhooksSettingsView> self(this);
            openWebhookDialog(this, std::nullopt, [self](QWidget* form, const WebhookEntry&, const WebhookEntry& entry) {
                return self ? self->add(form, entry) : unsaved(style::words(&style::Texts::addFailed));
            });
        });
        row->addWidget(add);
        return row;
    }

    QWidget* emptyState(QWidget* parent)
    {
        const Theme& theme = RootScope::themeOf(parent);
        auto* card = outlinedCard(parent, QStringLiteral("webhooksEmpty"));
        card->contentLayout()->setContentsMargins(32, 32, 32, 32);
        card->contentLayout()->addWidget(new GlyphView(icons::rounded("webhook"), theme.colors.outlineVariant, 64, card), 0,
                                         Qt::AlignHCenter);
        auto* none = plainLabel(screenTexts().none(), card);
        none->setAlignment(Qt::AlignCenter);
        none->setFont(theme.text.titleMedium.font());
        card->contentLayout()->addWidget(none);
        card->contentLayout()->addSpacing(8);
        auto* hint = plainLabel(screenTexts().noneHint(), card);
        hint->setAlignment(Qt::AlignCenter);
        hint->setForegroundRole(QPalette::PlaceholderText);
        card->contentLayout()->addWidget(hint);
        return card;
    }

    QWidget* webhookCard(QWidget* parent, const WebhookConfig& webhook, bool integrationOn)
    {
        const std::string id = webhook.id;
        QPointer<WebhooksSettingsView> self(this);
        WebhookCardActions actions{
            .toggleExpanded =
                [self, id] {
                    if (!self)
                        return;
                    if (!self->m_expanded.erase(id))
                        self->m_expanded.insert(id);
                    self->render();
                },
            .setActive =
                [self, id](bool on) {
                    if (self)
                        self->startChange(style::words(&style::Texts::switchFailed),
                                          [id, on](WebhooksIntegration w) { return withSwitched(std::move(w), id, on); }, false);
                },
            .test = [self, webhook] {
                if (self)
                    self->test(webhook);
            },
            .edit =
                [self, webhook] {
                    if (!self)
                        return;
                    openWebhookDialog(self, webhook, [self, webhook](QWidget* form, const WebhookEntry& filled, const WebhookEntry& entry) {
                        const Wording prefix = style::words(&style::Texts::editFailed);
                        if (!self)
                            return unsaved(prefix);
                        return self->run(prefix, self->editSend(editedWebhook(webhook, filled, entry), form), form);
                    });
                },
            .remove =
                [self, webhook] {
                    if (!self)
                        return;
                    askWebhooks(self, style::words(&style::Texts::confirmDelete),
                                [name = QString::fromStdString(webhook.name)](const i18n::Translations& t) {
                                    return style::textsOf(t).deleteQuestion(name);
                                },
                                style::words(&style::Texts::remove), true, [self, id = webhook.id] {
                                    if (self)
                                        self->startChange(style::words(&style::Texts::deleteFailed),
                                                          [id](WebhooksIntegration w) { return withRemoved(std::move(w), id); },
                                                          false);
                                });
                },
        };
        return buildWebhookCard(parent,
                                {.webhook = webhook,
                                 .integrationActive = integrationOn,
                                 .busy = m_busy,
                                 .underTest = m_testing && m_testingId == webhook.id,
                                 .expanded = m_expanded.contains(webhook.id),
                                 .texts = &RootScope::translationsOf(this)},
                                std::move(actions));
    }

    QWidget* switchCard(QWidget* parent, const WebhooksIntegration& integration)
    {
        const Theme& theme = RootScope::themeOf(parent);
        auto* card = outlinedCard(parent, QStringLiteral("webhooksSwitchCard"));
        auto* row = new QHBoxLayout;
        row->setSpacing(16);
        // The toggle picture reads as the switch beside it: its knob on the reader's side.
        row->addWidget(new GlyphView(icons::rounded(integration.active ? "toggle_on" : "toggle_off", QGuiApplication::isRightToLeft()),
                                     integration.active ? style::green() : style::grey(), 32, card));
        auto* texts = new QVBoxLayout;
        auto* title = plainLabel(integration.active ? screenTexts().integrationOn() : screenTexts().integrationOff(), card,
                                 QStringLiteral("webhooksSwitchTitle"));
        title->setFont(theme.text.titleMedium.withWeight(600).font());
        texts->addWidget(title);
        auto* line = plainLabel(integration.active ? screenTexts().integrationOnLine() : screenTexts().integrationOffLine(),
                                card);
        line->setForegroundRole(QPalette::PlaceholderText);
        texts->addWidget(line);
        row->addLayout(texts, 1);
        auto* toggle = new ToggleSwitch(card);
        toggle->setObjectName(QStringLiteral("webhooksIntegrationSwitch"));
        toggle->setChecked(integration.active);
        connect(toggle, &ToggleSwitch::toggled, this, [this](bool on) {
            startChange(style::words(&style::Texts::integrationSwitchFailed), [on](WebhooksIntegration w) {
                w.active = on;
                return w;
            }, false);
        });
        row->addWidget(toggle, 0, Qt::AlignVCenter);
        card->contentLayout()->addLayout(row);
        return card;
    }

    QWidget* dangerCard(QWidget* parent)
    {
        auto* card = outlinedCard(parent, QStringLiteral("webhooksDanger"), style::red());
        auto* row = new QHBoxLayout;
        row->setSpacing(16);
        row->addWidget(new GlyphView(icons::warning(), style::red(), 28, card));
        auto* texts = new QVBoxLayout;
        auto* title = plainLabel(screenTexts().dangerZone(), card);
        title->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(style::red().name()));
        texts->addWidget(title);
        texts->addWidget(plainLabel(screenTexts().dangerLine(), card));
        row->addLayout(texts, 1);
        auto* all = new QPushButton(screenTexts().deleteAll(), card);
        all->setObjectName(QStringLiteral("webhooksDeleteAll"));
        all->setProperty("variant", QStringLiteral("outlined"));
        all->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %1; border-radius: 18px; padding: 6px 16px; }")
                               .arg(style::red().name()));
        connect(all, &QPushButton::clicked, this, [this] {
            QPointer<WebhooksSettingsView> self(this);
            askWebhooks(this, style::words(&style::Texts::confirmDelete), style::words(&style::Texts::deleteAllQuestion),
                        style::words(&style::Texts::deleteAll), true, [self] {
                            if (self)
                                self->startSave(style::words(&style::Texts::deleteAllFailed),
                                                [](StoreIntegrations& record) { record.webhooks.reset(); });
                        });
        });
        row->addWidget(all, 0, Qt::AlignVCenter);
        card->contentLayout()->addLayout(row);
        return card;
    }

    // --- operations ---

    void startChange(const Wording& prefix, WebhooksChange change, bool createWhenAbsent)
    {
        startSave(prefix, [change = std::move(change), createWhenAbsent](StoreIntegrations& record) {
            applyWebhooksChange(record, change, createWhenAbsent);
        });
    }

    void startSave(const Wording& prefix, integrations::IntegrationsEdit edit)
    {
        integrations::startDetached([](QPointer<WebhooksSettingsView> self, Wording prefix,
                                       integrations::IntegrationsEdit edit) -> QCoro::Task<> {
            if (self) {
                auto saving = self->save(prefix, std::move(edit));
                co_await std::move(saving);
            }
        }(this, prefix, std::move(edit)));
    }

    // The write of one edit, on the freshest copy of the store when it is sent;
    // a dialog's (`form`) is told there of a teammate's change, so its next
    // save sends what was typed.
    using Send = std::function<QCoro::Task<Store>(const Store& shown)>;
    [[nodiscard]] Send editSend(integrations::IntegrationsEdit edit, QPointer<QWidget> form = {})
    {
        QPointer<WebhooksSettingsView> self(this);
        return [self, form, edit = std::move(edit)](const Store& shown) -> QCoro::Task<Store> {
            if (!self)
                throw RequestCancelled();
            QWidget* context = form ? form.data() : static_cast<QWidget*>(self.data());
            return integrations::saveIntegration(context, shown, edit,
                                                 {.publishAndClose = false, .reportFailure = false, .names = webhookFieldNames()});
        };
    }

    QCoro::Task<bool> save(Wording prefix, integrations::IntegrationsEdit edit)
    {
        auto running = run(std::move(prefix), editSend(std::move(edit)));
        co_return !co_await std::move(running);
    }

    // A dialog's save that could not start: nothing was sent.
    static QCoro::Task<std::optional<Wording>> unsaved(Wording prefix)
    {
        co_return Wording([prefix](const i18n::Translations& t) {
            return prefix.in(t) + t.g().somethingWentWrongPleaseTryAgain();
        });
    }

    // An add whose answer was lost is looked for (the store read again, the
    // webhook found by the id it was given) before it is sent again, so the
    // same webhook is never saved twice; while the store cannot be read, the
    // next add of the same entry looks first and sends nothing.
    QCoro::Task<std::optional<Wording>> add(QPointer<QWidget> form, WebhookEntry entry)
    {
        const Wording prefix = style::words(&style::Texts::addFailed);
        const std::optional<Store> shown = shownStore();
        if (!shown) {
            auto refusing = unsaved(prefix);
            co_return co_await std::move(refusing);
        }
        const WebhookAdd adding{newWebhookId(), entry};
        const StoresCallsRef calls = StoreWriteQueue::of(this).calls();
        const QPointer<ReraviriStoresBloc> holder(StoreWriteQueue::of(this).holder());
        const QString storeId = QString::fromStdString(shown->id);
        auto look = [calls, holder, storeId, entry](WebhookAdd made) -> QCoro::Task<std::optional<Store>> {
            // An earlier add of another entry is not this one, found or not.
            if (!(made.entry == entry))
                co_return std::nullopt;
            auto reading = readForWrite(calls, storeId);
            Store read = co_await std::move(reading);
            if (!holdsAdded(read.integrations, made))
                co_return std::nullopt;
            if (holder)
                holder->add(reraviri_stores_event::Set{read});
            co_return read;
        };
        Send write = editSend([adding](StoreIntegrations& record) {
            applyWebhooksChange(record, [&](WebhooksIntegration w) { return withAdded(std::move(w), adding.id, adding.entry); },
                                true);
        });
        const std::shared_ptr<LostWrite<WebhookAdd>> lost = m_lostAdd;
        auto saving = run(prefix, [lost, adding, look, write](const Store& store) {
            return writeOnce<Store>(lost, adding, look, [write, store] { return write(store); });
        }, form);
        co_return co_await std::move(saving);
    }

    // One save at a time (the busy page hides every control): none once saved,
    // else what the failure tells the merchant, shown on the page unless the
    // dialog it came from (`form`) still stands to show it.
    QCoro::Task<std::optional<Wording>> run(Wording prefix, Send send, QPointer<QWidget> form = {})
    {
        const std::optional<Store> store = shownStore();
        if (!store || m_busy) {
            auto refusing = unsaved(prefix);
            co_return co_await std::move(refusing);
        }
        QPointer<WebhooksSettingsView> guard(this);
        m_busy = true;
        m_error.reset();
        render();
        std::exception_ptr failure;
        try {
            auto saving = send(*store);
            co_await std::move(saving);
        } catch (...) {
            failure = std::current_exception();
        }
        std::optional<Wording> told;
        if (failure)
            told = integrations::merchantFailureWording(prefix, failure);
        if (!guard)
            co_return told;
        if (told && !form)
            m_error = told;
        m_busy = false;
        render();
        co_return told;
    }

    void test(const WebhookConfig& webhook)
    {
        QPointer<WebhooksSettingsView> self(this);
        if (!webhook.active) {
            askWebhooks(this, style::words(&style::Texts::notActiveTitle), style::words(&style::Texts::notActiveQuestion),
                        style::words(&style::Texts::enableAndTest), false, [self, webhook] {
                            if (self)
                                integrations::startDetached(self->enableAndTest(webhook));
                        });
            return;
        }
        integrations::startDetached(runTest(webhook));
    }

    QCoro::Task<> enableAndTest(WebhookConfig webhook)
    {
        QPointer<WebhooksSettingsView> guard(this);
        const std::string id = webhook.id;
        auto saving = save(style::words(&style::Texts::switchFailed), [id](StoreIntegrations& record) {
            applyWebhooksChange(record, [id](WebhooksIntegration w) { return withSwitched(std::move(w), id, true); }, false);
        });
        const bool saved = co_await std::move(saving);
        if (!guard || !saved)
            co_return;
        webhook.active = true;
        auto testing = runTest(std::move(webhook));
        co_await std::move(testing);
    }

    QCoro::Task<> runTest(WebhookConfig webhook)
    {
        QPointer<WebhooksSettingsView> guard(this);
        m_testing = true;
        m_testingId = webhook.id;
        m_error.reset();
        render();
        const QString name = QString::fromStdString(webhook.name);
        std::optional<WebhookTestResult> result;
        try {
            auto asking = WebhooksService::testWebhook(m_calls, storeId(), webhook);
            result = co_await std::move(asking);
        } catch (...) {
            if (guard)
                m_error = Wording([why = failureWording(std::current_exception())](const i18n::Translations& t) {
                    return style::textsOf(t).testFailedPrefix() + why.in(t);
                });
        }
        if (!guard)
            co_return;
        if (result)
            showWebhookTestResult(this, name, *result);
        m_testing = false;
        m_testingId.reset();
        render();
    }

    integrations::IntegrationsCallsRef m_calls;
    bool m_busy = false;
    bool m_testing = false;
    std::optional<std::string> m_testingId;
    std::optional<Wording> m_error;
    std::set<std::string> m_expanded;
    std::shared_ptr<LostWrite<WebhookAdd>> m_lostAdd = std::make_shared<LostWrite<WebhookAdd>>();
};

}  // namespace

QWidget* createWebhooksSettingsView(const QString& storeId, integrations::IntegrationsCallsRef calls, QWidget* parent)
{
    return new WebhooksSettingsView(storeId, std::move(calls), parent);
}

}  // namespace selvo::ui::webhooks
