#include "selvo_deroruda/src/shared/resources/dynamic_filter_chip.h"

#include "selvo_deroruda/i18n/strings_product_landing_page.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"
#include "selvo_deroruda/src/shared/resources/resource_texts.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace selvo::ui {

namespace {

constexpr int kChipHeight = 38;
constexpr int kChipIcon = 16;

QFont chipFont(const QWidget* widget)
{
    QFont font = widget->font();
    font.setPixelSize(12);
    return font;
}

QString chipActionName(const QString& label)
{
    QString name = QStringLiteral("filterEntry_");
    for (const QChar c : label)
        name += c.isLetterOrNumber() ? c : QLatin1Char('_');
    return name;
}

}  // namespace

void addDynamicFilterEntries(QMenu* menu, const std::vector<DynamicFilterAction>& actions,
                             const std::function<void(const DynamicFilterAction&)>& onEntry)
{
    const QColor iconColor = RootScope::themeOf(menu).colors.onSurfaceVariant;
    for (const DynamicFilterAction& entry : actions) {
        if (entry.isDivider) {
            menu->addSeparator();
            continue;
        }
        if (entry.subActions) {
            QMenu* sub = menu->addMenu(entry.label);
            sub->menuAction()->setObjectName(chipActionName(entry.key.isEmpty() ? entry.label : entry.key));
            if (entry.icon)
                sub->setIcon(glyphIcon(filterIconFor(entry.icon), iconColor, 18));
            addDynamicFilterEntries(sub, *entry.subActions, onEntry);
            continue;
        }
        QAction* action = entry.icon ? menu->addAction(glyphIcon(filterIconFor(entry.icon), iconColor, 18), entry.label)
                                     : menu->addAction(entry.label);
        action->setObjectName(chipActionName(entry.key.isEmpty() ? entry.label : entry.key));
        QObject::connect(action, &QAction::triggered, menu, [onEntry, entry] { onEntry(entry); });
    }
}

DynamicFilterChip::DynamicFilterChip(DynamicFilter filter, Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_filter(std::move(filter)), m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("filterChip_") + m_filter.id);
    setCursor(Qt::PointingHandCursor);
    tapOnKeys(this, [this] { tap(); });
    setAccessibleName(text());
    setFixedHeight(kChipHeight);
}

QString DynamicFilterChip::text() const
{
    const QString value = m_filter.valueText();
    return value.isEmpty() ? m_filter.label : resourceTexts(this).chipText(m_filter.label, value);
}

QSize DynamicFilterChip::sizeHint() const
{
    const_cast<DynamicFilterChip*>(this)->ensurePolished();
    const QFontMetrics metrics(chipFont(this));
    return {std::min(300, 12 + kChipIcon + 6 + metrics.horizontalAdvance(text()) + 20), kChipHeight};
}

void DynamicFilterChip::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    const QPainterPath shape = roundedRect(box, 14);
    if (m_filter.isActive) {
        p.fillPath(shape, theme.colors.primaryContainer.isValid() ? theme.colors.primaryContainer : theme.colors.primary);
        p.setPen(QPen(theme.colors.primary, 1.5));
    } else {
        p.fillPath(shape, timesOpacity(theme.colors.secondaryContainer, 0.6));
        p.setPen(Qt::NoPen);
    }
    p.drawPath(shape);
    const Qt::LayoutDirection direction = layoutDirection();
    const QRectF inner = box.adjusted(12, 0, -12, 0);
    const QRectF iconBox = mirrored(QRectF(inner.left(), inner.center().y() - kChipIcon / 2.0, kChipIcon, kChipIcon),
                                    inner, direction);
    const Glyph glyph = m_filter.isPinned ? icons::rounded("push_pin") : filterIconFor(m_filter.icon);
    paintGlyph(p, iconBox, glyph, withOpacity(theme.colors.onSurface, 0.8), kChipIcon);
    const QRectF textBox = mirrored(QRectF(inner.left() + kChipIcon + 6, inner.top(), inner.width() - kChipIcon - 6,
                                           inner.height()),
                                    inner, direction);
    p.setFont(chipFont(this));
    p.setPen(withOpacity(theme.colors.onSurface, 0.8));
    const int align = startSide(direction) | Qt::AlignVCenter;
    p.drawText(textBox, align, elidedInOwnDirection(QFontMetricsF(p.fontMetrics()), text(), int(textBox.width())));
}

void DynamicFilterChip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tap();
}

void DynamicFilterChip::tap()
{
    if (m_callbacks.onReactivate) {
        m_callbacks.onReactivate();
        return;
    }
    if (m_filter.action.onTap) {
        m_filter.action.onTap();
        return;
    }
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("filterChipMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fillMenu(menu);
    popupUnder(menu, this);
}

void DynamicFilterChip::fillMenu(QMenu* menu) const
{
    const auto& t = resourceTexts(this);
    const Theme& theme = RootScope::themeOf(this);
    const DynamicFilterAction& action = m_filter.action;
    if (!action.subActions) {
        if (action.values) {
            for (const QString& value : *action.values) {
                QAction* entry = menu->addAction(value);
                entry->setCheckable(true);
                entry->setChecked(m_filter.value == value);
                const auto select = action.onValueSelected;
                QObject::connect(entry, &QAction::triggered, menu, [select, value] { if (select) select(value); });
            }
            if (!action.values->isEmpty())
                menu->addSeparator();
        }
    } else {
        const auto choose = m_callbacks.onChooseValue;
        addDynamicFilterEntries(menu, *action.subActions, [choose](const DynamicFilterAction& entry) {
            if (entry.onValueSelected && entry.values && choose)
                choose(entry);
            else if (entry.onTap)
                entry.onTap();
        });
    }
    if (!menu->actions().isEmpty() && !menu->actions().back()->isSeparator())
        menu->addSeparator();
    const QColor iconColor = theme.colors.onSurfaceVariant;
    if (!action.onValueSelected) {
        QAction* edit = menu->addAction(glyphIcon(icons::rounded("edit"), iconColor, 18), t.edit());
        edit->setObjectName(QStringLiteral("filterChipEdit"));
        QObject::connect(edit, &QAction::triggered, menu, [f = m_callbacks.onEdit] { if (f) f(); });
    }
    QAction* pin = menu->addAction(glyphIcon(icons::rounded("push_pin", false), iconColor, 18),
                                   m_filter.isPinned ? t.unpin() : t.pin());
    pin->setObjectName(QStringLiteral("filterChipPin"));
    QObject::connect(pin, &QAction::triggered, menu, [f = m_callbacks.onTogglePin] { if (f) f(); });
    if (action.removable) {
        QAction* remove = menu->addAction(glyphIcon(icons::rounded("delete"), theme.colors.error, 18), t.remove());
        remove->setObjectName(QStringLiteral("filterChipRemove"));
        QObject::connect(remove, &QAction::triggered, menu, [f = m_callbacks.onRemove] { if (f) f(); });
    }
}

}  // namespace selvo::ui
