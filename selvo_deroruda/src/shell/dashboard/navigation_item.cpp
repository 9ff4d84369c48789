#include "selvo_deroruda/src/shell/dashboard/navigation_item.h"

#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/core/text_fit.h"
#include "selvo_deroruda/src/kit/core/theme.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace selvo::ui {

Glyph sectionIcon(DashboardSection section)
{
    switch (section) {
    case DashboardSection::overview:
        return icons::rounded("dashboard");
    case DashboardSection::products:
        return icons::rounded("inventory_2");
    case DashboardSection::orders:
        return icons::rounded("receipt_long");
    case DashboardSection::landingPages:
        return icons::rounded("web");
    case DashboardSection::templates:
        return icons::rounded("auto_awesome_mosaic");
    case DashboardSection::shipping:
        return icons::rounded("local_shipping", true);
    case DashboardSection::integrations:
        return icons::rounded("extension");
    case DashboardSection::securityIntegration:
        return icons::rounded("shield");
    case DashboardSection::settings:
        return icons::rounded("settings");
    case DashboardSection::insights:
        return icons::rounded("insights");
    case DashboardSection::leaderboard:
        break;
    }
    return icons::rounded("leaderboard");
}

NavigationSidebarItem::NavigationSidebarItem(Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    if (m_options.trailing) {
        m_options.trailing->setParent(this);
        m_options.trailing->setVisible(m_options.mode == NavigationSidebarItemMode::full
                                       && m_options.axis == Qt::Vertical);
    }
    if (m_options.axis == Qt::Horizontal)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    else
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setToolTip(m_options.mode == NavigationSidebarItemMode::full ? QString() : m_options.title);
    tapOnKeys(this, [this] { trigger(); });
    if (m_options.axis == Qt::Vertical) {
        // The mark follows the rounded body, not the full row.
        setProperty("focusMargins", QVariant::fromValue(QMargins(6, 2, 6, 2)));
        setProperty("focusRadius", 12);
    }
}

void NavigationSidebarItem::setTitle(QString title)
{
    m_options.title = std::move(title);
    update();
}

void NavigationSidebarItem::setSelected(std::optional<bool> selected)
{
    if (selected == m_options.selected)
        return;
    m_options.selected = selected;
    update();
}

void NavigationSidebarItem::trigger()
{
    if (m_options.onTap)
        m_options.onTap();
}

QSize NavigationSidebarItem::sizeHint() const
{
    if (m_options.height > 0)
        return {m_options.mode == NavigationSidebarItemMode::full ? 220 : 60, m_options.height};
    if (m_options.axis == Qt::Horizontal)
        return {60, 67};
    switch (m_options.mode) {
    case NavigationSidebarItemMode::full:
        return {220, 48};
    case NavigationSidebarItemMode::square:
        return {48, 48};
    case NavigationSidebarItemMode::squareWithTitle:
        break;
    }
    return {60, 58};
}

void NavigationSidebarItem::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeTrailing();
}

void NavigationSidebarItem::placeTrailing()
{
    if (!m_options.trailing)
        return;
    m_options.trailing->setGeometry(
        mirrored(trailingBox(), QRectF(rect()), layoutDirection()).toRect());
}

QRectF NavigationSidebarItem::trailingBox() const
{
    // Centred in a 40 wide slot at the end, or, when wider (a translated
    // badge), ending inside the entry's rounded body.
    const QSize hint = m_options.trailing->sizeHint().boundedTo(QSize(96, 40)).expandedTo(QSize(16, 16));
    const double top = (height() - hint.height()) / 2.0;
    if (hint.width() <= 40)
        return {width() - 24 - hint.width() / 2.0, top, double(hint.width()), double(hint.height())};
    return {width() - 8.0 - hint.width(), top, double(hint.width()), double(hint.height())};
}

void NavigationSidebarItem::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Qt::LayoutDirection direction = layoutDirection();
    const QRectF outer(rect());
    const bool selected = m_options.selected.value_or(false);
    const QColor color = selected ? theme.colors.onSurface : theme.colors.onSurfaceVariant;
    const double marker = selected ? 1 : 0;
    auto drawIcon = [&](const QRectF& box, double size) {
        if (m_options.paintIcon)
            m_options.paintIcon(p, box, color);
        else
            paintGlyph(p, box, m_options.icon, color, size, direction == Qt::RightToLeft);
    };
    if (m_options.axis == Qt::Horizontal) {
        if (m_options.selected) {
            const double w = 4 + 36 * marker;
            p.setPen(Qt::NoPen);
            p.setBrush(theme.colors.primary);
            p.drawRoundedRect(QRectF((width() - w) / 2.0, 0, w, 3), 1.5, 1.5);
        }
        const bool titled = m_options.mode != NavigationSidebarItemMode::square || !m_options.title.isEmpty();
        const double top = titled ? (height() - 24 - 16) / 2.0 : (height() - 24) / 2.0;
        drawIcon(QRectF((width() - 24) / 2.0, top, 24, 24), 24);
        if (titled) {
            QFont font = theme.text.labelSmall.withSize(10).font();
            p.setFont(font);
            p.setPen(color);
            p.drawText(QRectF(2, top + 26, width() - 4, 14), Qt::AlignHCenter | Qt::AlignTop,
                       elidedInOwnDirection(p.fontMetrics(), m_options.title, width() - 4));
        }
        return;
    }
    // Vertical: the soft background of the selected entry, the marker at the start edge.
    const QRectF body = outer.adjusted(6, 2, -6, -2);
    if (selected || m_hover) {
        QColor soft = theme.colors.surfaceContainerHighest;
        soft.setAlpha(selected ? 130 : 70);
        p.fillPath(roundedRect(body, 12), soft);
    }
    if (m_options.selected) {
        const double h = 4 + 21 * marker;
        const double w = 4 - 2 * marker;
        const QRectF pill = mirrored(QRectF(1, (height() - h) / 2.0, w, h), outer, direction);
        p.setPen(Qt::NoPen);
        p.setBrush(selected ? theme.colors.primary : theme.colors.outlineVariant);
        p.drawRoundedRect(pill, w / 2, w / 2);
    }
    switch (m_options.mode) {
    case NavigationSidebarItemMode::full: {
        const QRectF icon = mirrored(QRectF(10, (height() - 40) / 2.0, 40, 40), outer, direction);
        drawIcon(icon, 22);
        const double trailing = m_options.trailing ? std::max(48.0, width() - trailingBox().left() + 4) : 8;
        const QRectF text = mirrored(QRectF(56, 0, width() - 56 - trailing, height()), outer, direction);
        if (m_options.paintTitle) {
            m_options.paintTitle(p, text, color);
            break;
        }
        // A title too long for one line takes two (a trailing badge keeps its room).
        p.setFont(theme.text.labelLarge.withWeight(600).font());
        p.setPen(color);
        const QStringList lines = wrappedInOwnDirection(p.font(), m_options.title, text.width(), 2);
        const double line = lines.size() > 1 ? QFontMetricsF(p.font()).height() : QFontMetricsF(p.font()).lineSpacing();
        double top = text.top() + (text.height() - lines.size() * line) / 2;
        for (const QString& part : lines) {
            p.drawText(QRectF(text.left(), top, text.width(), line), int(startSide(direction) | Qt::AlignVCenter), part);
            top += line;
        }
        break;
    }
    case NavigationSidebarItemMode::square:
        drawIcon(QRectF((width() - 40) / 2.0, (height() - 40) / 2.0, 40, 40), 22);
        break;
    case NavigationSidebarItemMode::squareWithTitle: {
        const double top = (height() - 32 - 14) / 2.0;
        drawIcon(QRectF((width() - 32) / 2.0, top, 32, 32), 22);
        p.setFont(theme.text.labelSmall.withSize(10).withWeight(600).font());
        p.setPen(color);
        p.drawText(QRectF(2, top + 32, width() - 4, 14), Qt::AlignHCenter | Qt::AlignTop,
                   elidedInOwnDirection(p.fontMetrics(), m_options.title, width() - 4));
        break;
    }
    }
}

void NavigationSidebarItem::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        trigger();
}

void NavigationSidebarItem::enterEvent(QEnterEvent*)
{
    m_hover = true;
    update();
}

void NavigationSidebarItem::leaveEvent(QEvent*)
{
    m_hover = false;
    update();
}

}  // namespace selvo::ui
