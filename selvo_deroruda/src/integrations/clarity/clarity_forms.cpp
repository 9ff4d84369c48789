#include "selvo_deroruda/src/integrations/clarity/clarity_forms.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/integrations/clarity/clarity_rules.h"
#include "selvo_deroruda/src/integrations/save/integration_save.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_editor_parts.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/secret_input.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace selvo::ui::integrations {

namespace {

using ClarityTexts =
    std::remove_cvref_t<decltype(std::declval<const i18n::Translations&>().app().integrations().clarity())>;
using ClarityWizardTexts = std::remove_cvref_t<decltype(std::declval<const ClarityTexts&>().wizard())>;

const ClarityTexts& clarityOf(const i18n::Translations& in)
{
    return in.app().integrations().clarity();
}

const ClarityWizardTexts& wizardOf(const i18n::Translations& in)
{
    return in.app().integrations().clarity().wizard();
}

// A text of the forms, read again on a language switch.
Wording clarityText(const QString& (ClarityTexts::*text)() const)
{
    return sectionText(clarityOf, text);
}

Wording wizardText(const QString& (ClarityWizardTexts::*text)() const)
{
    return sectionText(wizardOf, text);
}

QLabel* textLabel(QWidget* parent, Wording text, const TextStyle& style, const QColor* color = nullptr)
{
    auto* label = new QLabel(parent);
    showWording(label, std::move(text), parent);
    label->setWordWrap(true);
    label->setFont(style.font());
    if (color)
        label->setStyleSheet(QStringLiteral("color: %1;").arg(color->name()));
    return label;
}

QFrame* divider(QWidget* parent, const Theme& theme)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(theme.colors.outlineVariant.name()));
    return line;
}

}  // namespace

ClarityForm::ClarityForm(Kind kind, Store store, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_store(std::move(store))
{
    const bool wizard = kind == Kind::wizard;
    setObjectName(wizard ? QStringLiteral("clarityConnectionPanel") : QStringLiteral("claritySettingsForm"));
    const Theme& theme = RootScope::themeOf(parent);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    if (!wizard) {
        column->setContentsMargins(16, 16, 16, 16);
        auto* title = textLabel(this, QStringLiteral("Microsoft Clarity"), theme.text.titleLarge);
        column->addWidget(title);
        column->addSpacing(16);
        column->addWidget(buildFields(this));
        column->addSpacing(20);
        m_save = new BusyButton(QString(), icons::save(), this);
        showWording(m_save, clarityText(&ClarityTexts::save), parent);
        m_save->setObjectName(QStringLiteral("claritySave"));
        m_save->setProperty("variant", QStringLiteral("filled"));
        m_save->setMinimumHeight(44);
        connect(m_save, &QPushButton::clicked, this, [this] { submit(); });
        column->addWidget(m_save);
        column->addStretch(1);
        setTabOrder(m_apiKey, m_active);
        setTabOrder(m_active, m_save);
        askBeforeLeavingChanges();
        return;
    }

    column->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 16, 20, 12);
    header->setSpacing(10);
    header->addWidget(new GlyphView(icons::rounded("visibility"), theme.colors.primary, 28, this), 0, Qt::AlignTop);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(4);
    heading->addWidget(
        textLabel(this, wizardText(&ClarityWizardTexts::connectMicrosoftClarity), theme.text.titleLarge.withWeight(700)));
    heading->addWidget(textLabel(this, wizardText(&ClarityWizardTexts::pasteYourClarityProjectIdSelvo),
                                 theme.text.bodyMedium, &theme.colors.onSurfaceVariant));
    header->addLayout(heading, 1);
    column->addLayout(header);
    column->addWidget(divider(this, theme));

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget(scroll);
    auto* list = new QVBoxLayout(inner);
    list->setContentsMargins(20, 16, 20, 20);
    list->setSpacing(0);
    list->addWidget(buildInfoCard(inner));
    list->addSpacing(12);
    list->addWidget(
        textLabel(inner, wizardText(&ClarityWizardTexts::connectionDetails), theme.text.titleMedium.withWeight(700)));
    list->addSpacing(6);
    list->addWidget(textLabel(inner, wizardText(&ClarityWizardTexts::onlyProjectIdIsRequiredAdd), theme.text.bodyMedium,
                              &theme.colors.onSurfaceVariant));
    list->addSpacing(16);
    list->addWidget(buildFields(inner));
    list->addStretch(1);
    scroll->setWidget(inner);
    scroll->viewport()->setAutoFillBackground(false);
    inner->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    column->addWidget(divider(this, theme));

    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(20, 12, 20, 16);
    m_cancel = new QPushButton(this);
    showWording(m_cancel, [](const i18n::Translations& in) { return in.app().general().cancel(); }, parent);
    m_cancel->setObjectName(QStringLiteral("clarityCancel"));
    m_cancel->setProperty("variant", QStringLiteral("outlined"));
    m_cancel->setMinimumHeight(40);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (Route* route = Route::of(this))
            route->requestDismiss();
    });
    actions->addWidget(m_cancel);
    actions->addStretch(1);
    m_save = new BusyButton(QString(), icons::save(), this);
    showWording(m_save, clarityText(&ClarityTexts::save), parent);
    m_save->setObjectName(QStringLiteral("claritySave"));
    m_save->setProperty("variant", QStringLiteral("filled"));
    m_save->setMinimumHeight(40);
    connect(m_save, &QPushButton::clicked, this, [this] { submit(); });
    actions->addWidget(m_save);
    column->addLayout(actions);
    setTabOrder(m_apiKey, m_active);
    setTabOrder(m_active, m_cancel);
    setTabOrder(m_cancel, m_save);
    askBeforeLeavingChanges();
}

void ClarityForm::askBeforeLeavingChanges()
{
    askBeforeLeavingEdits(this, [this, id = m_projectId->text(), key = m_apiKey->text(), on = m_active->isChecked()] {
        return m_projectId->text() != id || m_apiKey->text() != key || m_active->isChecked() != on;
    });
}

QWidget* ClarityForm::buildInfoCard(QWidget* parent)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("clarityInfoCard"));
    QColor fill = theme.colors.surfaceContainerHighest;
    fill.setAlphaF(0.5);
    card->setStyleSheet(QStringLiteral("#clarityInfoCard { background: %1; border: 1px solid %2; border-radius: 16px; }")
                            .arg(fill.name(QColor::HexArgb), theme.colors.outlineVariant.name()));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(new GlyphView(icons::rounded("info"), theme.colors.primary, 22, card), 0, Qt::AlignTop);
    auto* texts_ = new QVBoxLayout;
    texts_->setSpacing(4);
    texts_->addWidget(
        textLabel(card, wizardText(&ClarityWizardTexts::getYourProjectId), theme.text.titleSmall.withWeight(700)));
    texts_->addWidget(textLabel(card, wizardText(&ClarityWizardTexts::openClarityCreateSelectYourProject),
                                theme.text.bodyMedium, &theme.colors.onSurfaceVariant));
    row->addLayout(texts_, 1);
    column->addLayout(row);
    column->addSpacing(12);
    auto* open = new QPushButton(card);
    showWording(open, wizardText(&ClarityWizardTexts::openClarityDashboard), parent);
    open->setObjectName(QStringLiteral("clarityOpenDashboard"));
    open->setProperty("variant", QStringLiteral("tonal"));
    open->setMinimumHeight(40);
    open->setIcon(glyphIcon(icons::rounded("open_in_new", true), theme.colors.onSecondaryContainer, 18));
    connect(open, &QPushButton::clicked, this, [this] { openDashboard(); });
    column->addWidget(open);
    return card;
}

QWidget* ClarityForm::buildFields(QWidget* parent)
{
    const Theme& theme = RootScope::themeOf(parent);
    const std::optional<ClarityIntegration>& record = m_store.integrations.clarity;
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto caption = [&](Wording text, QLineEdit* buddy) {
        auto* label = textLabel(box, std::move(text), theme.text.bodyMedium.withWeight(500));
        label->setBuddy(buddy);
        column->addWidget(label);
        column->addSpacing(4);
    };

    m_projectId = new QLineEdit(box);
    m_projectId->setObjectName(QStringLiteral("clarityProjectId"));
    showInLanguage(m_projectId, parent, [field = m_projectId](const i18n::Translations& in) {
        const auto& clarity = in.app().integrations().clarity();
        field->setPlaceholderText(clarity.eGWi0wntig7s());
        field->setAccessibleName(clarity.clarityProjectId());
    });
    m_projectId->setMinimumHeight(44);
    m_projectId->setLayoutDirection(Qt::LeftToRight);  // an id reads left to right in every language
    m_projectId->addAction(glyphIcon(icons::rounded("badge"), theme.colors.onSurfaceVariant, 18),
                           QLineEdit::LeadingPosition);
    m_projectId->setText(record ? QString::fromStdString(record->trackingCode) : QString());
    caption(clarityText(&ClarityTexts::clarityProjectId), m_projectId);
    column->addWidget(m_projectId);
    m_error = new QLabel(box);
    m_error->setObjectName(QStringLiteral("clarityProjectIdError"));
    m_error->setWordWrap(true);
    m_error->setFont(theme.text.bodySmall.font());
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.error.name()));
    m_error->hide();
    column->addWidget(m_error);
    connect(m_projectId, &QLineEdit::textEdited, this, [this] { validate(); });
    connect(m_projectId, &QLineEdit::returnPressed, this, [this] { submit(); });
    column->addSpacing(16);

    m_apiKey = new QLineEdit(box);
    m_apiKey->setObjectName(QStringLiteral("clarityApiKey"));
    if (m_kind == Kind::wizard) {
        maskWithReveal(m_apiKey, parent, {.show = wizardText(&ClarityWizardTexts::showApiKey),
                                          .hide = wizardText(&ClarityWizardTexts::hideApiKey)});
    } else {
        // The settings form never shows a saved key.
        m_apiKey->setEchoMode(QLineEdit::Password);
        m_apiKey->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    }
    showInLanguage(m_apiKey, parent, [field = m_apiKey](const i18n::Translations& in) {
        const auto& clarity = in.app().integrations().clarity();
        field->setPlaceholderText(clarity.forClarityDataExportAPIsNot());
        field->setAccessibleName(clarity.apiKeyOptional());
    });
    m_apiKey->setMinimumHeight(44);
    m_apiKey->setLayoutDirection(Qt::LeftToRight);
    m_apiKey->addAction(glyphIcon(icons::rounded("key"), theme.colors.onSurfaceVariant, 18), QLineEdit::LeadingPosition);
    m_apiKey->setText(record && record->apiKey ? QString::fromStdString(*record->apiKey) : QString());
    connect(m_apiKey, &QLineEdit::returnPressed, this, [this] { submit(); });
    caption(clarityText(&ClarityTexts::apiKeyOptional), m_apiKey);
    column->addWidget(m_apiKey);
    column->addSpacing(m_kind == Kind::wizard ? 10 : 8);
    column->addWidget(
        textLabel(box, clarityText(&ClarityTexts::projectIdIsIncludedInPublic), theme.text.bodySmall, &theme.colors.outline));
    column->addSpacing(12);

    auto* row = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(textLabel(box, clarityText(&ClarityTexts::active), theme.text.bodyLarge.withWeight(500)));
    texts->addWidget(textLabel(box, clarityText(&ClarityTexts::turnClarityScriptOnOrOff), theme.text.bodySmall,
                               &theme.colors.onSurfaceVariant));
    row->addLayout(texts, 1);
    m_active = new ToggleSwitch(box);
    m_active->setObjectName(QStringLiteral("clarityActive"));
    showInLanguage(m_active, parent, [toggle = m_active](const i18n::Translations& in) {
        toggle->setAccessibleName(in.app().integrations().clarity().active());
    });
    m_active->setChecked(!record || record->active);
    row->addWidget(m_active, 0, Qt::AlignVCenter);
    column->addLayout(row);
    setTabOrder(m_projectId, m_apiKey);
    return box;
}

std::optional<Wording> ClarityForm::validateProjectId(const QString& value) const
{
    if (value.trimmed().isEmpty())
        return clarityText(&ClarityTexts::enterYourClarityProjectId);
    if (m_kind == Kind::wizard && !isClarityProjectId(value))
        return wizardText(&ClarityWizardTexts::projectIdShouldBeLowercaseLetters);
    // The settings form takes other cases, but never characters that could leave the script's string.
    if (m_kind == Kind::settings && !isSafeClarityId(value))
        return clarityText(&ClarityTexts::projectIdLettersDigitsOnly);
    return std::nullopt;
}

std::optional<QString> ClarityForm::idError() const
{
    if (m_error->isHidden())
        return std::nullopt;
    return m_error->text();
}

void ClarityForm::focusInput()
{
    m_projectId->setFocus(Qt::OtherFocusReason);
}

bool ClarityForm::validate()
{
    std::optional<Wording> message = validateProjectId(m_projectId->text());
    const bool valid = !message;
    showCheckMessage(m_error, std::move(message));
    return valid;
}

void ClarityForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        submit();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ClarityForm::submit()
{
    if (!validate() || m_saving)
        return;
    save(clarityRecord(m_active->isChecked(), m_projectId->text(), m_apiKey->text()));
}

QCoro::Task<> ClarityForm::save(ClarityIntegration record)
{
    QPointer<ClarityForm> guard(this);
    setSaving(true);
    try {
        // What the form changed laid over the member as the store holds it when the write leaves.
        const std::optional<ClarityIntegration>& opened = m_store.integrations.clarity;
        ClarityIntegration mine = opened.value_or(ClarityIntegration{});
        mine.active = record.active;
        mine.trackingCode = record.trackingCode;
        mine.apiKey = record.apiKey;
        auto edit = changedMember(&StoreIntegrations::clarity, opened, std::move(mine));
        const FieldNames names{.member = "clarity",
                               .fields = {{.key = "trackingCode", .label = clarityText(&ClarityTexts::clarityProjectId)},
                                          {.key = "apiKey", .label = clarityText(&ClarityTexts::apiKeyOptional), .secret = true}}};
        auto saving = saveIntegration(this, m_store, std::move(edit), {.names = names});
        co_await std::move(saving);
    } catch (...) {
        // Reported by the save path (snack bar, log without the record); the entries stay.
    }
    if (guard)
        guard->setSaving(false);
}

void ClarityForm::setSaving(bool saving)
{
    m_saving = saving;
    m_save->setBusy(saving);
    m_save->setEnabled(!saving);
    if (m_cancel)
        m_cancel->setEnabled(!saving);
}

void ClarityForm::openDashboard()
{
    QPointer<ClarityForm> guard(this);
    const bool opened = UrlLauncher::of(this)->launchExternal(QUrl(QStringLiteral(SELVO_CLARITY_DASHBOARD_URL)));
    if (!opened && guard && isVisible())
        showErrorSnackBar(this, [](const i18n::Translations& t) {
            return t.app().integrations().clarity().wizard().cannotOpenClarityDashboardUrl();
        });
}

void showClaritySetupWizard(QWidget* context, const Store& store)
{
    auto* form = new ClarityForm(ClarityForm::Kind::wizard, latestStore(context, store), context);
    StandardPanelContent::Options options{.mode = PanelMode::automatic};
    if (context && context->window()->width() >= 500)
        options.width = 520;
    auto* content = new StandardPanelContent(form, options);
    content->setObjectName(QStringLiteral("claritySetupWizard"));
    openPanel(context, content);
    form->focusInput();
}

void showClaritySettingsPanel(QWidget* context, const Store& store)
{
    auto* form = new ClarityForm(ClarityForm::Kind::settings, latestStore(context, store), context);
    auto* content = new StandardPanelContent(form, {.mode = PanelMode::automatic});
    content->setObjectName(QStringLiteral("claritySettingsPanel"));
    openPanel(context, content);
    form->focusInput();
}

}  // namespace selvo::ui::integrations
