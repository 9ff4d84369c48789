#include "selvo_deroruda/src/integrations/forms/payment_methods_dialog_content.h"

#include "selvo/config/app_config.h"
#include "selvo/config/payment_config.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/integrations/forms/form_parts.h"
#include "selvo_deroruda/src/integrations/forms/payment_method_dialog.h"
#include "selvo_deroruda/src/integrations/forms/payment_rules.h"
#include "selvo_deroruda/src/integrations/save/integration_save.h"
#include "selvo_deroruda/src/catalogue/product_integrations/integration_panel.h"
#include "selvo_deroruda/src/shell/remote_config/config_provider.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_editor_parts.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <nlohmann/json.hpp>

#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::integrations {

using selvo::integrations::PaymentMethodConfig;

namespace {

const QColor kEnabledGreen(0x2E, 0x7D, 0x32);
const QColor kDisabledGrey(0x75, 0x75, 0x75);

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// A label showing `text` in the language of the moment.
QLabel* wordedLabel(const Wording& text, QWidget* parent)
{
    QLabel* label = plainLabel(QString(), parent);
    showWording(label, text, parent);
    return label;
}

QToolButton* roundButton(QWidget* parent, const char* icon, const QColor& color, const QString& tooltip,
                         const QString& name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setIcon(glyphIcon(icons::rounded(icon), color, 20));
    button->setIconSize(QSize(20, 20));
    return button;
}

// "label:" in a fixed-width column, then the value.
QWidget* infoRow(QWidget* parent, const QString& label, const QString& value, const QString& name)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    auto* caption = plainLabel(RootScope::translationsOf(parent).g().labelled(label, {}).trimmed(), row);
    caption->setFixedWidth(96);
    caption->setFont(RootScope::themeOf(parent).text.bodySmall.withWeight(600).font());
    line->addWidget(caption, 0, Qt::AlignTop);
    auto* shown = plainLabel(value, row);
    shown->setObjectName(name);
    shown->setFont(RootScope::themeOf(parent).text.bodySmall.font());
    line->addWidget(shown, 1);
    return row;
}

}  // namespace

std::vector<PaymentGateway> availablePaymentGateways(const QObject* context, const IntegrationsCalls& calls)
{
    std::vector<PaymentGateway> gateways;
    const ConfigProvider* provider = ConfigProvider::of(context);
    const auto config = provider && provider->config() ? provider->config() : calls.cachedConfig();
    if (!config || !config->storePaymentMethods)
        return gateways;
    for (const StorePaymentMethod& method : config->storePaymentMethods->methods)
        gateways.push_back({QString::fromStdString(method.id), QString::fromStdString(method.name)});
    return gateways;
}

PaymentMethodsDialogContent::PaymentMethodsDialogContent(std::optional<PaymentIntegration> integration, QString storeId,
                                                         OnSave onSave, IntegrationsCallsRef calls, QWidget* parent)
    : QWidget(parent), m_onSave(std::move(onSave)), m_calls(std::move(calls)), m_storeId(std::move(storeId))
{
    setObjectName(QStringLiteral("paymentMethodsDialogContent"));
    const Theme& theme = RootScope::themeOf(parent);
    if (integration) {
        m_methods = integration->methods.vector();
        m_default = integration->defaultMethod;
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    const FormHeader header = formHeader(this, formText(&FormTexts::paymentTitle), QStringLiteral("payment"));
    m_save = header.save;
    connect(m_save, &QPushButton::clicked, this, [this] { submit(); });
    column->addWidget(header.row);
    auto* intro = wordedLabel(formText(&FormTexts::paymentIntro), this);
    intro->setFont(theme.text.bodyMedium.font());
    column->addWidget(intro);
    QWidget* toggle = formSwitchRow(
        this, formText(&FormTexts::enablePayments), formText(&FormTexts::enablePaymentsLine),
        integration ? integration->active : true, QStringLiteral("paymentActive"), [this](bool on) {
            if (m_area)
                m_area->setVisible(on);
        });
    m_active = toggle->findChild<ToggleSwitch*>(QStringLiteral("paymentActive"));
    column->addWidget(toggle);

    m_area = new QWidget(this);
    m_area->setObjectName(QStringLiteral("paymentMethodsArea"));
    auto* area = new QVBoxLayout(m_area);
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(10);
    auto* head = new QHBoxLayout;
    auto* heading = wordedLabel(formText(&FormTexts::configuredMethods), m_area);
    heading->setFont(theme.text.titleSmall.withWeight(600).font());
    head->addWidget(heading, 1);
    auto* add = new QPushButton(m_area);
    showWording(add, formText(&FormTexts::addMethod), this);
    add->setObjectName(QStringLiteral("paymentAddMethod"));
    add->setProperty("variant", QStringLiteral("filled"));
    add->setIcon(glyphIcon(icons::rounded("add"), theme.colors.onPrimary, 18));
    connect(add, &QPushButton::clicked, this, [this] { addPaymentMethod(); });
    head->addWidget(add);
    area->addLayout(head);
    auto* list = new QWidget(m_area);
    m_list = new QVBoxLayout(list);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(8);
    area->addWidget(list);

    m_defaultBox = new QWidget(m_area);
    auto* defaults = new QVBoxLayout(m_defaultBox);
    defaults->setContentsMargins(0, 8, 0, 0);
    defaults->setSpacing(4);
    auto* defaultHeading = wordedLabel(formText(&FormTexts::defaultMethod), m_defaultBox);
    defaultHeading->setFont(theme.text.titleSmall.withWeight(600).font());
    defaults->addWidget(defaultHeading);
    auto* choiceRow = new QHBoxLayout;
    choiceRow->addWidget(new GlyphView(icons::rounded("star"), theme.colors.primary, 20, m_defaultBox));
    auto* caption = wordedLabel(formText(&FormTexts::chooseDefault), m_defaultBox);
    choiceRow->addWidget(caption, 1);
    defaults->addLayout(choiceRow);
    m_defaultChoice = new QComboBox(m_defaultBox);
    m_defaultChoice->setObjectName(QStringLiteral("paymentDefaultMethod"));
    showInLanguage(m_defaultChoice, this,
                   [this](const i18n::Translations& t) { m_defaultChoice->setAccessibleName(formTexts(t).chooseDefault()); });
    connect(m_defaultChoice, &QComboBox::activated, this, [this](int index) {
        const QString id = m_defaultChoice->itemData(index).toString();
        m_default = index <= 0 ? std::nullopt : std::optional<std::string>(id.toStdString());
    });
    defaults->addWidget(m_defaultChoice);
    auto* hint = wordedLabel(formText(&FormTexts::defaultHint), m_defaultBox);
    hint->setFont(theme.text.bodySmall.font());
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
    defaults->addWidget(hint);
    area->addWidget(m_defaultBox);
    column->addWidget(m_area);
    column->addStretch(1);
    m_area->setVisible(m_active->isChecked());
    setTabOrder(m_active, add);
    render();
    askBeforeLeavingEdits(this, [this, opened = record()] { return record() != opened; });
}

QString PaymentMethodsDialogContent::webhookUrl(const QString& methodId) const
{
    return paymentWebhookUrl(m_calls->apiBaseUrl(), m_storeId, methodId);
}

void PaymentMethodsDialogContent::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The methods' rows and the default's choices in the new language.
    if (event->type() == QEvent::LanguageChange && m_list)
        render();
}

void PaymentMethodsDialogContent::render()
{
    clearFormLayout(m_list);
    const Theme& theme = RootScope::themeOf(this);
    const FormTexts& t = formTexts(this);
    if (m_methods.empty()) {
        auto* box = new SelvoCard(SelvoCard::Options{.color = theme.colors.primaryContainer, .radius = 12});
        box->setObjectName(QStringLiteral("paymentMethodsEmpty"));
        auto* note = plainLabel(t.noMethods(), box);
        note->setContentsMargins(12, 10, 12, 10);
        note->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onPrimaryContainer.name()));
        box->contentLayout()->addWidget(note);
        m_list->addWidget(box);
    }
    for (int i = 0; i < static_cast<int>(m_methods.size()); ++i)
        m_list->addWidget(methodCard(m_methods[static_cast<std::size_t>(i)], i));

    m_defaultBox->setVisible(!m_methods.empty());
    m_defaultChoice->clear();
    m_defaultChoice->addItem(t.noDefault(), QString());
    int current = m_default ? -1 : 0;
    for (const PaymentMethodConfig& method : m_methods) {
        if (!method.active)
            continue;
        m_defaultChoice->addItem(QString::fromStdString(method.name), QString::fromStdString(method.id));
        if (m_default && method.id == *m_default && current < 0)
            current = m_defaultChoice->count() - 1;
    }
    // A default that is no longer enabled stays the saved default; no entry shows as chosen.
    m_defaultChoice->setCurrentIndex(current);
}

QWidget* PaymentMethodsDialogContent::methodCard(const PaymentMethodConfig& method, int index)
{
    const Theme& theme = RootScope::themeOf(this);
    const QString id = QString::fromStdString(method.id);
    const FormTexts& t = formTexts(this);
    auto* card = new SelvoCard(SelvoCard::Options{.radius = 12});
    card->setObjectName(QStringLiteral("paymentMethod-") + QString::number(index));
    // A removed method's focus never goes to the next method's button.
    setFocusKey(card, id);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(12, 8, 6, 8);
    card->contentLayout()->addLayout(top);
    top->addWidget(new GlyphView(icons::rounded(method.active ? "check_circle" : "cancel"),
                                 method.active ? kEnabledGreen : kDisabledGrey, 24, card));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = plainLabel(QString::fromStdString(method.name), card);
    title->setObjectName(QStringLiteral("paymentMethodTitle"));
    title->setFont(theme.text.bodyLarge.withWeight(500).font());
    texts->addWidget(title);
    auto* status = plainLabel(method.active ? t.methodOn() : t.methodOff(), card);
    status->setFont(theme.text.bodySmall.font());
    status->setStyleSheet(QStringLiteral("color: %1;").arg((method.active ? kEnabledGreen : kDisabledGrey).name()));
    texts->addWidget(status);
    top->addLayout(texts, 1);
    const bool open = std::find(m_expanded.begin(), m_expanded.end(), method.id) != m_expanded.end();
    auto* expand = roundButton(card, open ? "expand_less" : "expand_more", theme.colors.onSurfaceVariant, QString(),
                               QStringLiteral("paymentMethodExpand"));
    top->addWidget(expand);
    auto* edit = roundButton(card, "edit", theme.colors.primary, t.edit(), QStringLiteral("paymentMethodEdit"));
    connect(edit, &QToolButton::clicked, this, [this, index] { editPaymentMethod(index); });
    top->addWidget(edit);
    auto* remove =
        roundButton(card, "delete", theme.colors.error, t.remove(), QStringLiteral("paymentMethodDelete"));
    connect(remove, &QToolButton::clicked, this, [this, index] { removePaymentMethod(index); });
    top->addWidget(remove);

    auto* details = new QWidget(card);
    details->setObjectName(QStringLiteral("paymentMethodDetails"));
    auto* lines = new QVBoxLayout(details);
    lines->setContentsMargins(14, 0, 14, 12);
    lines->setSpacing(4);
    lines->addWidget(infoRow(details, t.id(), id, QStringLiteral("paymentMethodId")));
    lines->addWidget(infoRow(details, t.name(), QString::fromStdString(method.name), QStringLiteral("paymentMethodName")));
    const auto secret = [&](const std::optional<std::string>& value, const QString& label, const char* name) {
        if (value)
            lines->addWidget(infoRow(details, label, maskedCredential(QString::fromStdString(*value)),
                                     QString::fromLatin1(name)));
    };
    if (usesClientCredentials(id)) {
        if (method.clientId)
            lines->addWidget(infoRow(details, t.clientId(), QString::fromStdString(*method.clientId),
                                     QStringLiteral("paymentMethodClientId")));
        secret(method.clientSecret, t.clientSecret(), "paymentMethodClientSecret");
    } else {
        secret(method.apiKey, t.apiKey(), "paymentMethodApiKey");
    }
    auto* rule = new QFrame(details);
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.outlineVariant.name()));
    lines->addWidget(rule);
    auto* hookHead = new QHBoxLayout;
    hookHead->addWidget(new GlyphView(icons::rounded("webhook"), theme.colors.primary, 18, details));
    auto* hookTitle = plainLabel(t.webhookUrl(), details);
    hookTitle->setFont(theme.text.bodyMedium.withWeight(600).font());
    hookHead->addWidget(hookTitle, 1);
    lines->addLayout(hookHead);
    const QString url = webhookUrl(id);
    auto* frame = new SelvoCard(SelvoCard::Options{.color = theme.colors.surfaceContainerHighest, .radius = 8}, details);
    auto* frameRow = new QHBoxLayout;
    frameRow->setContentsMargins(10, 6, 4, 6);
    frame->contentLayout()->addLayout(frameRow);
    auto* address = plainLabel(url, frame);
    address->setObjectName(QStringLiteral("paymentWebhookUrl"));
    address->setLayoutDirection(Qt::LeftToRight);
    address->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    address->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    address->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    frameRow->addWidget(address, 1);
    auto* copy = roundButton(frame, "content_copy", theme.colors.primary, t.copy(), QStringLiteral("paymentWebhookCopy"));
    QPointer<PaymentMethodsDialogContent> self(this);
    connect(copy, &QToolButton::clicked, this, [self, url] {
        if (!self)
            return;
        UrlLauncher::of(self)->copyText(url);
        showSuccessSnackBar(self, formText(&FormTexts::webhookCopied));
    });
    frameRow->addWidget(copy, 0, Qt::AlignTop);
    lines->addWidget(frame);
    auto* note = plainLabel(t.webhookNote(QString::fromStdString(method.name)), details);
    note->setFont(theme.text.bodySmall.font());
    note->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
    lines->addWidget(note);
    details->setVisible(open);
    card->contentLayout()->addWidget(details);
    connect(expand, &QToolButton::clicked, this, [this, id = method.id, details, expand] {
        const auto at = std::find(m_expanded.begin(), m_expanded.end(), id);
        const bool nowOpen = at == m_expanded.end();
        if (nowOpen)
            m_expanded.push_back(id);
        else
            m_expanded.erase(at);
        details->setVisible(nowOpen);
        expand->setIcon(glyphIcon(icons::rounded(nowOpen ? "expand_less" : "expand_more"),
                                  RootScope::themeOf(this).colors.onSurfaceVariant, 20));
    });
    return card;
}

void PaymentMethodsDialogContent::addPaymentMethod()
{
    if (availablePaymentGateways(this, *m_calls).empty()) {
        showErrorSnackBar(this, formText(&FormTexts::noGateways));
        return;
    }
    showMethodDialog(std::nullopt);
}

void PaymentMethodsDialogContent::editPaymentMethod(int index)
{
    if (index >= 0 && index < static_cast<int>(m_methods.size()))
        showMethodDialog(index);
}

QCoro::Task<> PaymentMethodsDialogContent::showMethodDialog(std::optional<int> index)
{
    QPointer<PaymentMethodsDialogContent> guard(this);
    std::optional<PaymentMethodConfig> editing;
    if (index)
        editing = m_methods[static_cast<std::size_t>(*index)];
    auto dialog = showPaymentMethodDialog(this, availablePaymentGateways(this, *m_calls), editing);
    std::optional<PaymentMethodConfig> made = co_await std::move(dialog);
    if (!guard || !made)
        co_return;
    if (!index)
        m_methods.push_back(std::move(*made));
    else if (*index < static_cast<int>(m_methods.size()) && m_methods[static_cast<std::size_t>(*index)] == *editing)
        m_methods[static_cast<std::size_t>(*index)] = std::move(*made);
    render();
}

void PaymentMethodsDialogContent::removePaymentMethod(int index)
{
    if (index < 0 || index >= static_cast<int>(m_methods.size()))
        return;
    const PaymentMethodConfig method = m_methods[static_cast<std::size_t>(index)];
    const Wording question = [name = QString::fromStdString(method.name)](const i18n::Translations& t) {
        return formTexts(t).deleteMethodQuestion(name);
    };
    QPointer<PaymentMethodsDialogContent> self(this);
    showConfirmDialog(this, question, [self, method] {
        if (!self)
            return;
        const auto at = std::find(self->m_methods.begin(), self->m_methods.end(), method);
        if (at == self->m_methods.end())
            return;
        self->m_default = defaultAfterRemoval(self->m_default, method.id);
        self->m_methods.erase(at);
        self->render();
    });
}

void PaymentMethodsDialogContent::submit()
{
    if (m_saving)
        return;
    startFormSave(this, m_save, m_saving, m_onSave, record());
}

PaymentIntegration PaymentMethodsDialogContent::record() const
{
    PaymentIntegration record;
    record.active = m_active->isChecked();
    record.methods = List<PaymentMethodConfig>(m_methods);
    record.defaultMethod = m_default;
    return record;
}

namespace {

FieldNames paymentFieldNames()
{
    // The default as its menu shows it: the method's name, else "no default".
    const auto defaultShown = [](const nlohmann::ordered_json& member, const i18n::Translations& t) {
        const auto chosen = member.find("defaultMethod");
        if (chosen == member.end() || !chosen->is_string())
            return formTexts(t).noDefault();
        const auto methods = member.find("methods");
        if (methods != member.end() && methods->is_array())
            for (const auto& method : *methods)
                if (method.is_object() && method.value("id", nlohmann::ordered_json()) == *chosen && method.contains("name")
                    && method["name"].is_string())
                    return QString::fromStdString(method["name"].get<std::string>());
        return QString::fromStdString(chosen->get<std::string>());
    };
    // A method by its name, its switch as its card says it.
    const auto methodName = [](const nlohmann::ordered_json& method, const i18n::Translations&) {
        return QString::fromStdString(method.value("name", method.value("id", std::string())));
    };
    NamedEntries methods{.list = "methods",
                         .entryName = methodName,
                         .fields = {{.key = "name", .label = formText(&FormTexts::methodName)},
                                    {.key = "active", .label = formText(&FormTexts::enableMethod), .shown = switchShown("active", true)},
                                    {.key = "apiKey", .label = formText(&FormTexts::apiKey), .secret = true},
                                    {.key = "clientId", .label = formText(&FormTexts::clientId)},
                                    {.key = "clientSecret", .label = formText(&FormTexts::clientSecret), .secret = true}}};
    return {.member = "payment",
            .fields = {{.key = "defaultMethod", .label = formText(&FormTexts::defaultMethod), .shown = defaultShown}},
            .entries = {std::move(methods)}};
}

}  // namespace

void showPaymentSettingsPanel(QWidget* context, const Store& store, IntegrationsCallsRef calls)
{
    const Store opener = latestStore(context, store);
    auto* form = new PaymentMethodsDialogContent(opener.integrations.payment, QString::fromStdString(opener.id), {},
                                                 std::move(calls), context);
    QPointer<PaymentMethodsDialogContent> shown(form);
    form->setOnSave([shown, opener](PaymentIntegration record) -> QCoro::Task<> {
        auto saving = saveIntegration(shown, opener,
                                      changedMember(&StoreIntegrations::payment, opener.integrations.payment, std::move(record)),
                                      {.names = paymentFieldNames()});
        co_await std::move(saving);
    });
    openFormPanel(context, form, QStringLiteral("paymentSettingsPanel"), 460);
}

}  // namespace selvo::ui::integrations
