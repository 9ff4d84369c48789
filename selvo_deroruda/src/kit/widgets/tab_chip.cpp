#include "selvo_deroruda/src/kit/widgets/tab_chip.h"

#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/widgets/scrollable_area.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace selvo::ui {

namespace {

constexpr char kChipRow[] = "selvoTabChipRow";
constexpr int kPillHeight = 36;

QWidget* rowOf(const QWidget* chip)
{
    for (QWidget* a = chip->parentWidget(); a; a = a->parentWidget()) {
        if (a->property(kChipRow).toBool())
            return a;
        if (a->isWindow())
            break;
    }
    return chip->parentWidget();
}

// Walks the child lists itself, stepping over the slots Qt empties while a
// parent deletes its children (a chip leaving during that cascade).
void collectChips(const QObject* from, const QWidget* row, const TabChip* except, std::vector<TabChip*>& chips)
{
    for (QObject* child : from->children()) {
        if (!child || !child->isWidgetType() || static_cast<QWidget*>(child)->isWindow())
            continue;
        if (auto* chip = qobject_cast<TabChip*>(child)) {
            if (chip != except && rowOf(chip) == row)
                chips.push_back(chip);
            continue;
        }
        collectChips(child, row, except, chips);
    }
}

// The row's chips a user can reach, in reading order: rows of them from the
// top, each from its start side.
std::vector<TabChip*> reachableInReadingOrder(const QWidget* row, const TabChip* except = nullptr)
{
    std::vector<TabChip*> chips;
    collectChips(row, row, except, chips);
    std::erase_if(chips, [](const TabChip* chip) { return chip->isHidden() || !chip->isEnabled(); });
    const auto rectOf = [row](const TabChip* chip) { return QRect(chip->mapTo(row, QPoint(0, 0)), chip->size()); };
    const bool rtl = row->layoutDirection() == Qt::RightToLeft;
    std::stable_sort(chips.begin(), chips.end(), [&](const TabChip* a, const TabChip* b) {
        const QRect ra = rectOf(a);
        const QRect rb = rectOf(b);
        if (rb.center().y() > ra.bottom())
            return true;
        if (ra.center().y() > rb.bottom())
            return false;
        return rtl ? ra.right() > rb.right() : ra.left() < rb.left();
    });
    return chips;
}

// Gives the row's Tab stop to its focused chip, else its first selected, else its first.
void syncRowStop(const QWidget* row, const TabChip* except = nullptr)
{
    if (!row || QCoreApplication::closingDown())
        return;
    const std::vector<TabChip*> chips = reachableInReadingOrder(row, except);
    if (chips.empty())
        return;
    const QWidget* focus = row->window()->focusWidget();
    auto stop = std::find(chips.begin(), chips.end(), focus);
    if (stop == chips.end())
        stop = std::find_if(chips.begin(), chips.end(), [](const TabChip* chip) { return chip->options().selected; });
    const TabChip* holder = stop == chips.end() ? chips.front() : *stop;
    std::vector<TabChip*> all;
    collectChips(row, row, except, all);
    for (TabChip* chip : all)
        chip->setFocusPolicy(chip == holder ? Qt::TabFocus : Qt::NoFocus);
}

}  // namespace

void setTabChipRow(QWidget* row)
{
    if (!row)
        return;
    row->setProperty(kChipRow, true);
    syncRowStop(row);
}

TabChip::TabChip(Options options, QWidget* parent) : QWidget(parent), m_options(std::move(options))
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_underline = new Animation(RootScope::clockOf(this), milliseconds(300), Curve::easeInOut, this);
    m_underline->setRaw(m_options.selected ? 1 : 0);
    connect(m_underline, &Animation::changed, this, qOverload<>(&QWidget::update));
    setFont(RootScope::themeOf(nullptr).text.titleSmall.font());
    tapOnKeys(this, [this] {
        if (const std::function<void()> tap = m_options.onTap)
            tap();
    });
    setArrowRowMember(this);
    // The kit's ring would stand inside a strip as tall as the chip, unseen on a selected pill.
    setProperty("ownFocusMark", true);
    syncRowStop(rowOf(this));
}

TabChip::~TabChip()
{
    // The row's stop going: another takes it.
    if (focusPolicy() & Qt::TabFocus)
        syncRowStop(rowOf(this), this);
}

void TabChip::setSelected(bool selected)
{
    if (selected == m_options.selected)
        return;
    m_options.selected = selected;
    if (selected)
        m_underline->forward();
    else
        m_underline->reverse();
    update();
    syncRowStop(rowOf(this));
}

void TabChip::setOptions(Options options)
{
    const bool selected = options.selected;
    options.selected = m_options.selected;
    m_options = std::move(options);
    setSelected(selected);
    updateGeometry();
    update();
}

QColor TabChip::baseColor() const
{
    return m_options.color.isValid() ? m_options.color : RootScope::themeOf(this).colors.primary;
}

QColor TabChip::labelColor() const
{
    return m_options.selected ? textColor(baseColor()) : baseColor();
}

QFont TabChip::badgeFont() const
{
    QFont f = font();
    f.setPixelSize(11);
    f.setBold(true);
    return f;
}

QSize TabChip::sizeHint() const
{
    // Measured as painted (fractional advances), with room at both ends.
    const QFontMetricsF fm(font());
    double w = 12 + fm.horizontalAdvance(m_options.label) + 12;
    if (m_options.icon)
        w += 18 + 6;
    if (!m_options.trailing.isEmpty())
        w += fm.horizontalAdvance(m_options.trailing) + 8;
    if (m_options.badge)
        w += QFontMetricsF(badgeFont()).horizontalAdvance(*m_options.badge) + 12 + 12;
    return {int(std::ceil(w)) + 1, kPillHeight + 2 + 3};
}

void TabChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = baseColor();
    const QRectF chip(0, 0, width(), kPillHeight);
    if (m_options.selected)
        p.fillPath(roundedRect(chip, 14), c);
    else if (m_hovered)
        p.fillPath(roundedRect(chip, 14), withOpacity(c, 0.08));
    const QColor fg = labelColor();
    if (showsFocusMark(this)) {
        // Round the pill's edge; inside a selected one, in its label's colour.
        const double inset = m_options.selected ? 3 : 1;
        p.setPen(QPen(m_options.selected ? fg : c, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(chip.adjusted(inset, inset, -inset, -inset), 14 - inset, 14 - inset);
    }
    const Qt::LayoutDirection dir = layoutDirection();
    double x = 12;
    p.setFont(font());
    const QFontMetricsF fm(font());
    if (m_options.icon) {
        paintGlyph(p, mirrored(QRectF(x, 9, 18, 18), chip, dir), *m_options.icon, fg, 18, dir == Qt::RightToLeft);
        x += 24;
    }
    p.setPen(fg);
    const double lw = fm.horizontalAdvance(m_options.label);
    p.drawText(mirrored(QRectF(x, 0, lw + 1, kPillHeight), chip, dir), Qt::AlignCenter, m_options.label);
    x += lw + 8;
    if (!m_options.trailing.isEmpty())
        p.drawText(mirrored(QRectF(x, 0, fm.horizontalAdvance(m_options.trailing) + 1, kPillHeight), chip, dir),
                   Qt::AlignCenter, m_options.trailing);
    if (m_options.badge) {
        const QFont bf = badgeFont();
        const double bw = QFontMetricsF(bf).horizontalAdvance(*m_options.badge) + 12;
        const QRectF pill = mirrored(QRectF(x, 8, bw, 20), chip, dir);
        p.fillPath(roundedRect(pill, 10), withOpacity(c, 0.2));
        p.setFont(bf);
        p.drawText(pill, Qt::AlignCenter, *m_options.badge);
        p.setFont(font());
    }
    const double uw = std::min(underlineWidth(), width() - 16.0);
    if (uw > 0) {
        QPainterPath line;
        line.addRoundedRect(QRectF((width() - uw) / 2, 38, uw, 5), 4, 4);
        p.save();
        p.setClipRect(QRectF(0, 38, width(), 3));
        p.fillPath(line, c);
        p.restore();
    }
}

bool TabChip::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentAboutToChange:
        syncRowStop(rowOf(this), this);
        break;
    case QEvent::ParentChange:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        syncRowStop(rowOf(this));
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TabChip::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        syncRowStop(rowOf(this));
}

void TabChip::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    syncRowStop(rowOf(this));
    // Once a scroll area around has answered the Tab with its own scroll.
    QMetaObject::invokeMethod(
        this, [this] {
            if (hasFocus())
                scrollIntoView(this);
        },
        Qt::QueuedConnection);
}

void TabChip::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    syncRowStop(rowOf(this));
}

void TabChip::keyPressEvent(QKeyEvent* event)
{
    const bool arrow = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
    const QWidget* row = rowOf(this);
    if (!arrow || !row || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    const std::vector<TabChip*> chips = reachableInReadingOrder(row);
    const auto at = std::find(chips.begin(), chips.end(), this);
    if (at == chips.end())
        return;
    const bool forward = (event->key() == Qt::Key_Right) != (layoutDirection() == Qt::RightToLeft);
    if (forward ? at + 1 == chips.end() : at == chips.begin())
        return;  // the row's end
    TabChip* next = forward ? *(at + 1) : *(at - 1);
    next->setFocus(Qt::OtherFocusReason);
}

void TabChip::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void TabChip::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void TabChip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_options.onTap)
        m_options.onTap();
}

}  // namespace selvo::ui
