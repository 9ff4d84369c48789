#include "selvo_deroruda/src/catalogue/landing_wizard/curated_image_grid.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_product_landing_page_wizard.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/item_keys.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/curated_images.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/image_step_parts.h"
#include "selvo_deroruda/src/kit/widgets/for_screen.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/scrollable_area.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace selvo::ui::landing_wizard {

namespace {

constexpr int kTileGap = 10;
constexpr int kLongPressMs = 500;

int gridColumnsFor(int width)
{
    return forScreen<int>(width, {.sm = 3, .md = 4, .lg = 5, .xl = 6, .xxl = 7}).value_or(3);
}

double gridCellSize(int width)
{
    const int cols = gridColumnsFor(width);
    return std::max(1.0, (width - (cols - 1) * kTileGap) / double(cols));
}

}  // namespace

CuratedImageGrid::CuratedImageGrid(std::vector<Attachment> images, Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_images(std::move(images)), m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("curatedImageGrid"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
    setProperty("ownFocusMark", true);
    for (const Attachment& image : m_images) {
        if (isPendingImageUrl(image.value)) {
            auto* spinner = new CircularProgress(this);
            spinner->setObjectName(QStringLiteral("pendingImageSpinner"));
            spinner->setFixedSize(24, 24);
            m_spinners.push_back(spinner);
        } else {
            m_spinners.push_back(nullptr);
            requestStepImage(this, QString::fromStdString(image.value));
        }
    }
}

CuratedImageGrid::~CuratedImageGrid() = default;

void CuratedImageGrid::setCurrent(int index)
{
    index = std::clamp(index, 0, count());
    if (index == m_current)
        return;
    m_current = index;
    update();
    if (m_callbacks.currentChanged)
        m_callbacks.currentChanged(index);
}

int CuratedImageGrid::columns() const
{
    return gridColumnsFor(width());
}

QRectF CuratedImageGrid::cellRect(int index) const
{
    const int cols = columns();
    const double cell = gridCellSize(width());
    const QRectF plain((index % cols) * (cell + kTileGap), (index / cols) * (cell + kTileGap), cell, cell);
    return mirrored(plain, QRectF(0, 0, width(), height()), layoutDirection());
}

namespace {

// A tile's remove button at its top end corner, its number at its bottom start corner.
QRectF removeButtonIn(const QRectF& cell, Qt::LayoutDirection direction)
{
    return mirrored(QRectF(cell.right() - 4 - 24, cell.top() + 4, 24, 24), cell, direction);
}

}  // namespace

QRectF CuratedImageGrid::removeButtonRect(int index) const
{
    return removeButtonIn(cellRect(index), layoutDirection());
}

int CuratedImageGrid::heightForWidth(int width) const
{
    const int cols = gridColumnsFor(width);
    const int rows = (count() + 1 + cols - 1) / cols;
    return int(std::ceil(rows * gridCellSize(width) + (rows - 1) * kTileGap));
}

bool CuratedImageGrid::isPending(int index) const
{
    return index >= 0 && index < count() && isPendingImageUrl(m_images[std::size_t(index)].value);
}

int CuratedImageGrid::indexAt(const QPointF& point) const
{
    for (int i = 0; i <= count(); ++i)
        if (cellRect(i).contains(point))
            return i;
    return -1;
}

void CuratedImageGrid::resizeEvent(QResizeEvent*)
{
    for (int i = 0; i < count(); ++i)
        if (m_spinners[std::size_t(i)])
            m_spinners[std::size_t(i)]->move(cellRect(i).center().toPoint() - QPoint(12, 12));
    updateGeometry();
}

void CuratedImageGrid::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    const ColorScheme& c = theme.colors;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < count(); ++i)
        if (!(m_dragging && i == m_pressed))
            paintTile(p, cellRect(i), i);
    const QRectF add = cellRect(count()).adjusted(0.75, 0.75, -0.75, -0.75);
    p.setPen(QPen(c.outlineVariant, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedRect(add, 14));
    const QRectF glyph(add.center().x() - 14, add.center().y() - 26, 28, 28);
    paintGlyph(p, glyph, icons::rounded("add_photo_alternate"), c.primary, 28);
    p.setFont(theme.text.labelMedium.font());
    p.setPen(c.onSurfaceVariant);
    p.drawText(QRectF(add.left() + 4, glyph.bottom() + 4, add.width() - 8, 32),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               i18n::translationsOf(this).productLandingPageWizard().stepImages().addImages());
    if (showsFocusMark(this)) {
        p.setPen(QPen(c.primary, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(roundedRect(cellRect(m_current).adjusted(1, 1, -1, -1), 13));
    }
    if (m_dragging && m_pressed >= 0) {
        const double cell = gridCellSize(width());
        p.setOpacity(0.85);
        paintTile(p, QRectF(m_dragAt.x() - cell / 2, m_dragAt.y() - cell / 2, cell, cell), m_pressed);
    }
}

void CuratedImageGrid::paintTile(QPainter& p, const QRectF& cell, int index) const
{
    const Theme& theme = RootScope::themeOf(this);
    const ColorScheme& c = theme.colors;
    const bool pending = isPending(index);
    p.save();
    p.setClipPath(roundedRect(cell, 14));
    p.fillRect(cell, c.surfaceContainerHigh);
    if (!pending) {
        switch (paintStepImage(p, cell, this, QString::fromStdString(m_images[std::size_t(index)].value))) {
        case StepImage::loading: p.fillRect(cell, c.surfaceContainerHighest); break;
        case StepImage::failed: paintGlyph(p, cell, icons::rounded("broken_image"), c.onSurfaceVariant, 28); break;
        case StepImage::shown: break;
        }
    }
    p.restore();
    const QColor veil(0, 0, 0, 140);
    const QRectF close = removeButtonIn(cell, layoutDirection());
    p.setPen(Qt::NoPen);
    p.setBrush(pending ? QColor(0, 0, 0, 70) : veil);
    p.drawEllipse(close);
    paintGlyph(p, close, icons::rounded("close"), pending ? QColor(255, 255, 255, 120) : QColor(Qt::white), 14);
    const QFont badgeFont = theme.text.labelSmall.withWeight(700).font();
    p.setFont(badgeFont);
    const QString badge = QStringLiteral("#%1").arg(index + 1);
    const double badgeWidth = QFontMetricsF(badgeFont).horizontalAdvance(badge) + 12;
    const QRectF badgeBox = mirrored(QRectF(cell.left() + 4, cell.bottom() - 4 - 20, badgeWidth, 20), cell, layoutDirection());
    p.setBrush(veil);
    p.drawPath(roundedRect(badgeBox, 8));
    p.setPen(Qt::white);
    p.drawText(badgeBox, Qt::AlignCenter, badge);
}

void CuratedImageGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = indexAt(event->position());
    m_pressAt = event->position();
    m_longPressed = false;
    if (m_pressed != count())
        return;
    QPointer<CuratedImageGrid> guard(this);
    m_longPress = RootScope::clockOf(this)->start(milliseconds(kLongPressMs), false, this, [guard] {
        if (!guard)
            return;
        guard->m_longPressed = true;
        if (guard->m_callbacks.paste)
            guard->m_callbacks.paste();
    });
}

void CuratedImageGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || m_pressed < 0)
        return;
    const bool movable = m_pressed < count() && !isPending(m_pressed);
    if (!m_dragging && movable
        && (event->position() - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
        m_dragging = true;
        m_longPress.reset();
    }
    if (m_dragging) {
        m_dragAt = event->position();
        update();
    }
}

void CuratedImageGrid::mouseReleaseEvent(QMouseEvent* event)
{
    m_longPress.reset();
    const int pressed = std::exchange(m_pressed, -1);
    if (event->button() != Qt::LeftButton || pressed < 0)
        return;
    if (std::exchange(m_dragging, false)) {
        update();
        const int target = std::clamp(indexAt(event->position()), 0, count() - 1);
        if (indexAt(event->position()) >= 0 && target != pressed && m_callbacks.reorder)
            m_callbacks.reorder(pressed, target > pressed ? target + 1 : target);
        return;
    }
    if (indexAt(event->position()) != pressed)
        return;
    setCurrent(pressed);  // the keys go on from the cell clicked
    if (pressed == count()) {
        if (!m_longPressed && m_callbacks.pick)
            m_callbacks.pick();
        return;
    }
    if (!isPending(pressed) && removeButtonRect(pressed).contains(event->position()) && m_callbacks.remove)
        m_callbacks.remove(pressed);
}

void CuratedImageGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int index = indexAt(event->position());
    if (index >= 0 && index < count() && !isPending(index) && !removeButtonRect(index).contains(event->position())
        && m_callbacks.relabel)
        m_callbacks.relabel(index);
}

void CuratedImageGrid::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int step = 0;
    if (key == Qt::Key_Left || key == Qt::Key_Right)
        step = (key == Qt::Key_Right) != rtl ? 1 : -1;
    else if (key == Qt::Key_Up || key == Qt::Key_Down)
        step = key == Qt::Key_Down ? columns() : -columns();
    const bool tile = m_current < count() && !isPending(m_current);
    const bool plain = modifiers == Qt::NoModifier;
    const bool onCell = (step != 0 && modifiers == Qt::ControlModifier) ||
                        (plain && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space ||
                                   key == Qt::Key_Delete || key == Qt::Key_Backspace));
    const int page = pageRows(this, int(cellRect(0).height()));
    const std::optional<int> jump =
        step == 0 ? itemStep(event, m_current, count() + 1, columns(), layoutDirection(), page) : std::nullopt;
    if ((step != 0 && plain) || jump) {
        markFocusForKeys(this);  // the arrows step a cell; Home, End and the page keys jump, the add tile last
        setCurrent(jump ? *jump : m_current + step);
    } else if (onCell && !currentItemShown(this, cellRect(m_current))) {
        // No cell showed as current: this key shows which one the next acts on.
        const QRectF cell = cellRect(m_current);
        ensureVisibleAround(this, cell.center().toPoint(), int(cell.width() / 2), int(cell.height() / 2));
        update();
    } else if (step != 0 && modifiers == Qt::ControlModifier) {
        const int to = m_current + step;
        if (!tile || to < 0 || to >= count() || !m_callbacks.reorder)
            return;
        const int from = m_current;
        setCurrent(to);
        m_callbacks.reorder(from, to > from ? to + 1 : to);
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && modifiers == Qt::NoModifier) {
        if (m_current == count()) {
            if (m_callbacks.pick)
                m_callbacks.pick();
        } else if (tile && m_callbacks.relabel) {
            m_callbacks.relabel(m_current);
        }
    } else if ((key == Qt::Key_Delete || key == Qt::Key_Backspace) && modifiers == Qt::NoModifier) {
        if (tile && m_callbacks.remove)
            m_callbacks.remove(m_current);
    } else {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CuratedImageGrid::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void CuratedImageGrid::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

bool CuratedImageGrid::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const int index = indexAt(help->pos());
    if (index >= 0 && index < count() && m_images[std::size_t(index)].label)
        QToolTip::showText(help->globalPos(), QString::fromStdString(*m_images[std::size_t(index)].label), this);
    else
        QToolTip::hideText();
    return true;
}

}  // namespace selvo::ui::landing_wizard
