#include "selvo_deroruda/src/integrations/security/security_rule_tiles.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_editor_parts.h"
#include "selvo_deroruda/src/kit/widgets/fitted_label.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace selvo::ui::security {

namespace {

QLabel* mutedLabel(const QString& text, QWidget* parent)
{
    auto* label = new WrappedLabel(text, parent);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

}  // namespace

QWidget* sectionLabel(QWidget* parent, const Glyph& icon, const QString& label, const QString& description)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 12, 0, 4);
    column->setSpacing(2);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(new GlyphView(icon, theme.colors.primary, 18, box));
    auto* title = new QLabel(label, box);
    title->setFont(theme.text.titleSmall.withWeight(700).font());
    row->addWidget(title, 1);
    column->addLayout(row);
    if (!description.isEmpty())
        column->addWidget(mutedLabel(description, box));
    return box;
}

RuleTile::RuleTile(QString key, const Glyph& icon, const QColor& color, const QString& title, const QString& subtitle,
                   int subtitleLines, QWidget* parent)
    : QWidget(parent), m_key(std::move(key))
{
    setObjectName(QStringLiteral("securityTile-") + m_key);
    const Theme& theme = RootScope::themeOf(parent);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#securityTile-%1 { border: 1px solid %2; border-radius: 12px; }")
                      .arg(m_key, theme.colors.outlineVariant.name()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);
    m_head = new QWidget(this);
    m_head->setObjectName(QStringLiteral("securityTileHead-") + m_key);
    m_head->setCursor(Qt::PointingHandCursor);
    tapOnKeys(m_head, [this] {
        setExpanded(!m_expanded);
        if (onExpandedChanged)
            onExpandedChanged(m_expanded);
    });
    auto* head = new QHBoxLayout(m_head);
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(12);
    auto* iconBox = new QWidget(m_head);
    iconBox->setFixedSize(44, 44);
    iconBox->setObjectName(QStringLiteral("securityTileIcon"));
    iconBox->setAttribute(Qt::WA_StyledBackground);
    iconBox->setStyleSheet(QStringLiteral("#securityTileIcon { background: rgba(%1,%2,%3,0.14); border-radius: 12px; }")
                               .arg(color.red())
                               .arg(color.green())
                               .arg(color.blue()));
    auto* iconLayout = new QVBoxLayout(iconBox);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    iconLayout->addWidget(new GlyphView(icon, color, 22, iconBox), 0, Qt::AlignCenter);
    head->addWidget(iconBox, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLabel = new WrappedLabel(title, m_head);
    titleLabel->setFont(theme.text.titleSmall.withWeight(600).font());
    texts->addWidget(titleLabel);
    // Cut at its last line's end: a height cap sliced a longer French line through.
    auto* subtitleLabel = new FittedLabel(subtitleLines, subtitle, m_head);
    subtitleLabel->setObjectName(QStringLiteral("securityTileSubtitle"));
    subtitleLabel->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(subtitleLabel);
    head->addLayout(texts, 1);
    m_toggle = new ToggleSwitch(m_head);
    m_toggle->setObjectName(QStringLiteral("securitySwitch-") + m_key);
    head->addWidget(m_toggle, 0, Qt::AlignVCenter);
    m_arrow = new QLabel(m_head);
    m_arrow->setFixedSize(22, 22);
    head->addWidget(m_arrow, 0, Qt::AlignVCenter);
    column->addWidget(m_head);

    m_contents = new QWidget(this);
    m_contents->setObjectName(QStringLiteral("securityTileContents-") + m_key);
    auto* contentsColumn = new QVBoxLayout(m_contents);
    contentsColumn->setContentsMargins(0, 4, 0, 4);
    contentsColumn->setSpacing(10);
    const auto& orders = RootScope::translationsOf(parent).app().integrations().security().orders();
    m_offLine = new QWidget(m_contents);
    m_offLine->setObjectName(QStringLiteral("securityRuleOff"));
    auto* offRow = new QHBoxLayout(m_offLine);
    offRow->setContentsMargins(0, 0, 0, 0);
    offRow->addWidget(new GlyphView(icons::rounded("info"), theme.colors.onSurfaceVariant, 18, m_offLine), 0, Qt::AlignTop);
    offRow->addWidget(mutedLabel(orders.thisRuleIsOffYouCan(), m_offLine), 1);
    contentsColumn->addWidget(m_offLine);
    m_contentsLayout = new QVBoxLayout;
    m_contentsLayout->setSpacing(10);
    contentsColumn->addLayout(m_contentsLayout);
    column->addWidget(m_contents);
    place();
}

void RuleTile::setExpanded(bool expanded)
{
    m_expanded = expanded;
    place();
}

void RuleTile::setStates(bool securityOn, bool ruleOn, bool enabled)
{
    m_securityOn = securityOn;
    m_offLine->setVisible(!ruleOn);
    m_toggle->setEnabled(enabled);
    place();
}

void RuleTile::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (!m_head->geometry().contains(event->position().toPoint()))
        return;
    setExpanded(!m_expanded);
    if (onExpandedChanged)
        onExpandedChanged(m_expanded);
}

void RuleTile::place()
{
    // The contents stay alive while hidden, so a save still checks them.
    m_contents->setVisible(m_expanded && m_securityOn);
    m_arrow->setPixmap(glyphIcon(icons::rounded(m_expanded ? "expand_less" : "expand_more"),
                                 RootScope::themeOf(this).colors.onSurfaceVariant, 22)
                           .pixmap(22, 22));
}

void DigitsField::showMessage(const std::optional<QString>& text) const
{
    message->setText(text.value_or(QString()));
    message->setVisible(text.has_value());
}

DigitsField digitsField(QWidget* parent, const QString& name, const QString& label, const QString& help)
{
    DigitsField field;
    field.box = new QWidget(parent);
    auto* column = new QVBoxLayout(field.box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* caption = new WrappedLabel(label, field.box);
    column->addWidget(caption);
    field.edit = new QLineEdit(field.box);
    field.edit->setObjectName(name);
    field.edit->setMinimumHeight(38);
    field.edit->setInputMethodHints(Qt::ImhDigitsOnly);
    field.edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field.edit));
    column->addWidget(field.edit);
    field.message = new QLabel(field.box);
    field.message->setObjectName(name + QStringLiteral("Message"));
    field.message->setWordWrap(true);
    field.message->setStyleSheet(QStringLiteral("color: %1;").arg(RootScope::themeOf(parent).colors.error.name()));
    field.message->hide();
    column->addWidget(field.message);
    if (!help.isEmpty())
        column->addWidget(mutedLabel(help, field.box));
    return field;
}

TreatmentBlock treatmentBlock(QWidget* parent, const QString& name, SecurityTreatment treatment, bool showHint)
{
    const auto& orders = RootScope::translationsOf(parent).app().integrations().security().orders();
    TreatmentBlock block;
    block.box = new QWidget(parent);
    auto* column = new QVBoxLayout(block.box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(new QLabel(orders.whenThisRuleTriggers(), block.box));
    block.menu = new QComboBox(block.box);
    block.menu->setObjectName(name);
    block.menu->setMinimumHeight(38);
    block.menu->addItem(orders.block(), int(SecurityTreatment::block));
    block.menu->addItem(orders.warning(), int(SecurityTreatment::warning));
    block.menu->addItem(orders.fake(), int(SecurityTreatment::fake));
    block.menu->setCurrentIndex(block.menu->findData(int(treatment)));
    column->addWidget(block.menu);
    if (showHint)
        column->addWidget(mutedLabel(orders.blockRejectWarningAcceptAndTag(), block.box));
    return block;
}

SecurityTreatment treatmentOf(const QComboBox* menu)
{
    const QVariant value = menu->currentData();
    return value.isValid() ? SecurityTreatment(value.toInt()) : SecurityTreatment::block;
}

QComboBox* unitMenu(QWidget* parent, const QString& name, DurationUnit unit)
{
    const auto& units = RootScope::translationsOf(parent).app().integrations().security().units();
    auto* menu = new QComboBox(parent);
    menu->setObjectName(name);
    menu->setFixedWidth(150);
    menu->setMinimumHeight(38);
    menu->addItem(units.seconds(), int(DurationUnit::seconds));
    menu->addItem(units.minutes(), int(DurationUnit::minutes));
    menu->addItem(units.hours(), int(DurationUnit::hours));
    menu->addItem(units.days(), int(DurationUnit::days));
    menu->setCurrentIndex(menu->findData(int(unit)));
    return menu;
}

DurationUnit unitOf(const QComboBox* menu)
{
    return DurationUnit(menu->currentData().toInt());
}

}  // namespace selvo::ui::security
