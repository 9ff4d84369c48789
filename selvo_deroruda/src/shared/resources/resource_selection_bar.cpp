#include "selvo_deroruda/src/shared/resources/resource_selection_bar.h"

#include "selvo_deroruda/i18n/strings_product_landing_page.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/shared/resources/resource_texts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace selvo::ui {

ResourceSelectionBar::ResourceSelectionBar(std::vector<ResourceViewAction> actions, std::function<void()> onClear,
                                           std::function<void(const ResourceViewAction&)> onAction, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)), m_count(new QLabel(this))
{
    setObjectName(QStringLiteral("resourceSelectionBar"));
    const Theme& theme = RootScope::themeOf(parent);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("resourceSelectionClose"));
    close->setAutoRaise(true);
    close->setFixedSize(38, 38);
    close->setIcon(glyphIcon(icons::close(), theme.colors.onSurfaceVariant, 20));
    close->setIconSize(QSize(20, 20));
    connect(close, &QToolButton::clicked, this, [onClear = std::move(onClear)] { onClear(); });
    row->addWidget(close);
    m_count->setObjectName(QStringLiteral("resourceSelectionCount"));
    m_count->setFont(theme.text.titleSmall.font());
    row->addWidget(m_count);
    row->addStretch(1);
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        const ResourceViewAction& action = m_actions[i];
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("resourceAction_")
                              + (action.name.isEmpty() ? action.label.in(RootScope::translationsOf(parent)) : action.name));
        button->setAutoRaise(true);
        button->setFixedSize(38, 38);
        button->setIcon(glyphIcon(action.icon, action.isDestructive ? theme.colors.error : theme.colors.onSurfaceVariant, 22));
        button->setIconSize(QSize(22, 22));
        connect(button, &QToolButton::clicked, this, [this, i, onAction] { onAction(m_actions[i]); });
        row->addWidget(button);
        m_buttons.push_back(button);
    }
    retranslate();
}

void ResourceSelectionBar::setCount(int count)
{
    m_selected = count;
    retranslate();
}

void ResourceSelectionBar::setActionsEnabled(bool enabled)
{
    for (QToolButton* button : m_buttons)
        button->setEnabled(enabled);
}

QString ResourceSelectionBar::countText() const
{
    return m_count->text();
}

void ResourceSelectionBar::retranslate()
{
    m_count->setText(resourceTexts(this).selected(m_selected));
    if (auto* close = findChild<QToolButton*>(QStringLiteral("resourceSelectionClose")))
        close->setToolTip(resourceTexts(this).cancelSelection());
    // An icon alone: its tip and its name for a screen reader say what it does.
    const i18n::Translations& texts = RootScope::translationsOf(this);
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const QString label = m_actions[i].label.in(texts);
        m_buttons[i]->setToolTip(label);
        m_buttons[i]->setAccessibleName(label);
    }
}

void ResourceSelectionBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

}  // namespace selvo::ui
