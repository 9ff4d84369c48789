#include "selvo_deroruda/src/shell/auth/auth_fields.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/kit/widgets/field_problems.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace selvo::ui {

AuthTextField::AuthTextField(Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    const Theme& theme = RootScope::themeOf(parent ? static_cast<QObject*>(parent) : this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    m_label = new QLabel;
    m_label->setObjectName(m_options.name + QStringLiteral("Label"));
    m_label->setFont(theme.text.labelLarge.font());
    column->addWidget(m_label);

    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    m_edit = new QLineEdit;
    m_edit->setObjectName(m_options.name);
    m_edit->setMinimumHeight(44);
    if (m_options.masked)
        m_edit->setEchoMode(QLineEdit::Password);
    // The whole field, not only its input: its icon then stays on the left.
    if (m_options.leftToRight)
        setLayoutDirection(Qt::LeftToRight);
    if (!m_options.icon.isNull())
        addLeadingIcon(m_edit, glyphIcon(m_options.icon, theme.colors.onSurfaceVariant, 18));
    row->addWidget(m_edit, 1);
    if (m_options.trailing) {
        row->addWidget(m_options.trailing);
        // Right after the input in Tab order, also where the field reads from the left in a right-to-left form.
        tabAfterField(m_options.trailing, m_edit);
    }
    column->addLayout(row);

    m_helper = new QLabel;
    m_helper->setObjectName(m_options.name + QStringLiteral("Helper"));
    m_helper->setWordWrap(true);
    m_helper->setFont(theme.text.bodySmall.font());
    m_helper->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
    m_helper->hide();
    column->addWidget(m_helper);

    m_message = new QLabel;
    m_message->setObjectName(m_options.name + QStringLiteral("Message"));
    m_message->setWordWrap(true);
    m_message->setFont(theme.text.bodySmall.withSize(12).font());
    m_message->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.error.name()));
    m_message->hide();
    column->addWidget(m_message);

    connect(m_edit, &QLineEdit::textEdited, this, [this] {
        m_touched = true;
        validate();
    });
}

QString AuthTextField::text() const { return m_edit->text(); }

void AuthTextField::setText(const QString& text) { m_edit->setText(text); }

void AuthTextField::setLabel(const QString& label) { m_label->setText(label); }

void AuthTextField::setHelper(const QString& helper)
{
    m_helper->setText(helper);
    m_helper->setVisible(!helper.isEmpty());
}

bool AuthTextField::validate()
{
    m_ruleMessage = m_options.validate
                        ? m_options.validate(m_edit->text(), RootScope::translationsOf(this).g().validators())
                        : std::nullopt;
    refreshMessage();
    return !m_ruleMessage;
}

void AuthTextField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A rule's text shown reads again in the new language.
    if (event->type() == QEvent::LanguageChange && m_ruleMessage)
        validate();
}

void AuthTextField::setServerMessage(std::optional<QString> message)
{
    m_serverMessage = std::move(message);
    refreshMessage();
}

QString AuthTextField::shownMessage() const { return m_message->isHidden() ? QString() : m_message->text(); }

void focusFieldToMend(const QWidget* form, std::initializer_list<AuthTextField*> fields, AuthTextField* fallback)
{
    const QWidget* area = form->parentWidget() ? form->parentWidget() : form;
    if (const QWidget* now = QApplication::focusWidget(); now && now != area && !area->isAncestorOf(now))
        return;
    AuthTextField* target = fallback;
    for (AuthTextField* field : fields)
        if (!field->shownMessage().isEmpty()) {
            target = field;
            break;
        }
    if (target && target->isEnabled() && target->isVisible()) {
        revealField(target->edit(), target);
        giveFocusBack(target->edit());  // over the place the field disabled meanwhile held
    }
}

void AuthTextField::refreshMessage()
{
    const std::optional<QString> shown = m_ruleMessage ? m_ruleMessage : m_serverMessage;
    m_message->setText(shown.value_or(QString()));
    m_message->setVisible(shown.has_value());
    m_edit->setProperty("invalid", shown.has_value());
    m_edit->style()->unpolish(m_edit);
    m_edit->style()->polish(m_edit);
}

}  // namespace selvo::ui
