#include "selvo_deroruda/src/kit/widgets/switch_tile.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_editor_parts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace selvo::ui {

SwitchTile::SwitchTile(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("switchTileTitle"));
    m_title->setWordWrap(true);
    texts->addWidget(m_title);
    m_subtitle = new QLabel(this);
    m_subtitle->setObjectName(QStringLiteral("switchTileSubtitle"));
    m_subtitle->setWordWrap(true);
    m_subtitle->hide();
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    m_switch = new ToggleSwitch(this);
    m_switch->setObjectName(QStringLiteral("switchTileSwitch"));
    m_switch->setFocusPolicy(Qt::StrongFocus);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    connect(m_switch, &QAbstractButton::toggled, this, &SwitchTile::toggled);
    restyle();
}

void SwitchTile::setTitle(const QString& title) { m_title->setText(title); }

void SwitchTile::setSubtitle(const QString& subtitle, bool warning)
{
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
    if (warning != m_warning) {
        m_warning = warning;
        restyle();
    }
}

void SwitchTile::setOn(bool on)
{
    const QSignalBlocker block(m_switch);
    m_switch->setChecked(on);
}

bool SwitchTile::isOn() const { return m_switch->isChecked(); }

QAbstractButton* SwitchTile::toggle() const { return m_switch; }

void SwitchTile::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        event->accept();  // the release comes here and flips the switch
        return;
    }
    QWidget::mousePressEvent(event);
}

void SwitchTile::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && isEnabled()) {
        m_switch->setFocus(Qt::MouseFocusReason);
        m_switch->toggle();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void SwitchTile::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        restyle();
}

void SwitchTile::restyle()
{
    const Theme& theme = RootScope::themeOf(this);
    m_title->setFont(theme.text.bodyMedium.font());
    m_subtitle->setFont(theme.text.bodySmall.font());
    const QColor colour = m_warning ? theme.colors.error : theme.colors.onSurfaceVariant;
    const QString sheet = QStringLiteral("color: %1;").arg(colour.name());
    if (m_subtitle->styleSheet() != sheet)
        m_subtitle->setStyleSheet(sheet);
}

}  // namespace selvo::ui
