#include "selvo_deroruda/src/integrations/dialogs/google_analytics_dialog_content.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/i18n/strings_integrations.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/utilities/validators.h"
#include "selvo_deroruda/src/integrations/hub_rules.h"
#include "selvo_deroruda/src/integrations/save/integration_save.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_editor_parts.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace selvo::ui::integrations {

GoogleAnalyticsDialogContent::GoogleAnalyticsDialogContent(std::optional<GoogleAnalyticsIntegration> integration,
                                                           OnSave onSave, QWidget* parent)
    : QWidget(parent), m_onSave(std::move(onSave))
{
    setObjectName(QStringLiteral("googleAnalyticsDialogContent"));
    const Theme& theme = RootScope::themeOf(parent);
    const auto& t = RootScope::translationsOf(parent);
    const auto& ga = t.app().integrations().googleAnalytics();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);

    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    auto* lead = new QLabel(ga.connectYourStoreToGoogleAnalytics(), this);
    lead->setObjectName(QStringLiteral("googleAnalyticsLead"));
    lead->setWordWrap(true);
    lead->setFont(theme.text.titleSmall.withWeight(600).font());
    head->addWidget(lead, 1);
    m_save = new BusyButton(QString(), icons::check(), this);
    m_save->setObjectName(QStringLiteral("googleAnalyticsSave"));
    m_save->setProperty("variant", QStringLiteral("filled"));
    m_save->setToolTip(RootScope::textsOf(parent).save);
    m_save->setFixedSize(44, 44);
    connect(m_save, &QPushButton::clicked, this, [this] { submit(); });
    head->addWidget(m_save, 0, Qt::AlignTop);
    column->addLayout(head);
    column->addSpacing(8);

    auto* caption = new QLabel(ga.settings().measurementId(), this);
    caption->setFont(theme.text.bodyMedium.withWeight(500).font());
    column->addWidget(caption);
    m_id = new QLineEdit(this);
    m_id->setObjectName(QStringLiteral("googleAnalyticsMeasurementId"));
    m_id->setPlaceholderText(ga.settings().measurementIdHint());
    m_id->setAccessibleName(ga.settings().measurementId());
    m_id->setMinimumHeight(44);
    m_id->setLayoutDirection(Qt::LeftToRight);  // an id reads left to right in every language
    m_id->addAction(glyphIcon(icons::rounded("analytics"), theme.colors.onSurfaceVariant, 18),
                    QLineEdit::LeadingPosition);
    caption->setBuddy(m_id);
    column->addWidget(m_id);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("googleAnalyticsMeasurementIdError"));
    m_error->setWordWrap(true);
    m_error->setFont(theme.text.bodySmall.font());
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.error.name()));
    m_error->hide();
    column->addWidget(m_error);
    connect(m_id, &QLineEdit::textEdited, this, [this] {
        m_edited = true;
        validate();
    });
    connect(m_id, &QLineEdit::returnPressed, this, [this] { submit(); });

    auto* row = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(ga.enableService(), this);
    title->setFont(theme.text.bodyLarge.withWeight(500).font());
    texts->addWidget(title);
    auto* subtitle = new QLabel(ga.enableGoogleAnalyticsService(), this);
    subtitle->setFont(theme.text.bodySmall.font());
    subtitle->setWordWrap(true);
    subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    m_active = new ToggleSwitch(this);
    m_active->setObjectName(QStringLiteral("googleAnalyticsActive"));
    m_active->setAccessibleName(ga.enableService());
    row->addWidget(m_active, 0, Qt::AlignVCenter);
    column->addLayout(row);
    column->addStretch(1);

    m_id->setText(integration ? QString::fromStdString(integration->id) : QString());
    m_active->setChecked(integration && integration->active);
    setTabOrder(m_id, m_active);
    setTabOrder(m_active, m_save);
    askBeforeLeavingEdits(this, [this, id = m_id->text(), on = m_active->isChecked()] {
        return m_id->text() != id || m_active->isChecked() != on;
    });
}

std::optional<QString> GoogleAnalyticsDialogContent::idError() const
{
    if (m_error->isHidden())
        return std::nullopt;
    return m_error->text();
}

void GoogleAnalyticsDialogContent::focusInput()
{
    m_id->setFocus(Qt::OtherFocusReason);
}

bool GoogleAnalyticsDialogContent::validate()
{
    std::optional<Wording> message = fieldRules().required()(m_id->text());
    if (!message && !isSafeMeasurementId(m_id->text()))
        message = [](const i18n::Translations& t) { return t.integrations().googleAnalytics().measurementIdCharacters(); };
    const bool valid = !message;
    showCheckMessage(m_error, std::move(message));
    return valid;
}

void GoogleAnalyticsDialogContent::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        submit();
        return;
    }
    QWidget::keyPressEvent(event);
}

void GoogleAnalyticsDialogContent::submit()
{
    if (m_saving)
        return;
    m_edited = true;
    if (!validate())
        return;
    GoogleAnalyticsIntegration record;
    record.id = m_id->text().trimmed().toStdString();
    record.active = m_active->isChecked();
    run(std::move(record));
}

QCoro::Task<> GoogleAnalyticsDialogContent::run(GoogleAnalyticsIntegration record)
{
    QPointer<GoogleAnalyticsDialogContent> guard(this);
    OnSave save = m_onSave;
    setSaving(true);
    try {
        if (save) {
            auto saving = save(std::move(record));
            co_await std::move(saving);
        }
    } catch (...) {
        // Reported by the save path; the panel stays open with its values.
    }
    if (guard)
        guard->setSaving(false);
}

void GoogleAnalyticsDialogContent::setSaving(bool saving)
{
    m_saving = saving;
    m_save->setBusy(saving);
    m_save->setEnabled(!saving);
}

void showGoogleAnalyticsSettingsPanel(QWidget* context, const Store& store)
{
    const Store opener = latestStore(context, store);
    auto* form = new GoogleAnalyticsDialogContent(opener.integrations.googleAnalytics, {}, context);
    QPointer<GoogleAnalyticsDialogContent> shown(form);
    // The callback is set after the form exists: the save path needs the form as its context.
    auto onSave = [shown, opener](GoogleAnalyticsIntegration record) -> QCoro::Task<> {
        // What the form changed laid over the member as the store holds it when the write leaves.
        const std::optional<GoogleAnalyticsIntegration>& opened = opener.integrations.googleAnalytics;
        GoogleAnalyticsIntegration mine = opened.value_or(GoogleAnalyticsIntegration{});
        mine.id = record.id;
        mine.active = record.active;
        const FieldNames names{
            .member = "googleAnalytics",
            .fields = {{.key = "id",
                        .label = [](const i18n::Translations& t) { return t.app().integrations().googleAnalytics().settings().measurementId(); }}}};
        auto saving = saveIntegration(shown, opener, changedMember(&StoreIntegrations::googleAnalytics, opened, mine),
                                      {.names = names});
        co_await std::move(saving);
    };
    form->setOnSave(std::move(onSave));
    auto* content = new StandardPanelContent(form, {.mode = PanelMode::automatic});
    content->setObjectName(QStringLiteral("googleAnalyticsSettingsPanel"));
    openPanel(context, content);
    form->focusInput();
}

}  // namespace selvo::ui::integrations
