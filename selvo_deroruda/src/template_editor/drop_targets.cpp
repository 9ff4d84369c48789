#include "selvo_deroruda/src/template_editor/drop_targets.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/core/animation.h"
#include "selvo_deroruda/src/core/painting.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/theme.h"
#include "selvo_deroruda/src/template_doc/drag_drop_session.h"
#include "selvo_deroruda/src/template_doc/template_editor_scope.h"
#include "selvo_deroruda/widgets/decorative.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace selvo::ui {

namespace {

using template_doc::DragDropSession;
using template_doc::DragDropValidator;
using template_doc::DragPayload;
using template_doc::DropHandler;
using template_doc::DropTargetInfo;
using template_doc::TemplateEditorScope;

constexpr int kStripHeight = 4;
constexpr int kEndBoxHeight = 44;
constexpr int kEmptySectionHeight = 60;
constexpr int kEmptyGridHeight = 40;
constexpr int kSlotFullHeight = 10;
constexpr int kSlotStripHeight = 48;

std::optional<DragPayload> acceptable(const QMimeData* data, const DropTargetInfo& info)
{
    // Another program's drag, or one this process no longer runs, never reaches the validator.
    std::optional<DragPayload> payload = DragDropSession::payloadOf(data);
    if (!payload || !DragDropValidator::canAccept(*payload, info))
        return std::nullopt;
    return payload;
}

// One controller call; a place that lies outside every editor scope does nothing.
void applyDrop(const QObject* where, const DragPayload& payload, const DropTargetInfo& info)
{
    if (template_doc::TemplateEditorController* controller = TemplateEditorScope::maybeOf(where))
        DropHandler(*controller).handleDrop(payload, info);
}

void paintLabel(QPainter& p, const QRectF& rect, const QString& text, const QFont& font, const QColor& color)
{
    p.setFont(font);
    p.setPen(color);
    p.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
}

// The "Drop here" box of an end gap, tinted while a drop would land in it.
void paintEndBox(QWidget* widget, bool hovering)
{
    const Theme& theme = RootScope::themeOf(widget);
    QPainter p(widget);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor scrim = theme.colors.scrim.isValid() ? theme.colors.scrim : QColor(Qt::black);
    p.fillPath(squircle(QRectF(widget->rect()), 13),
               hovering ? withOpacity(theme.colors.primary, 0.2) : withAlpha(scrim, 20));
    paintLabel(p, QRectF(widget->rect()), RootScope::translationsOf(widget).templateEditor().dropHere(),
               theme.text.bodySmall.font(), theme.colors.onSurfaceVariant);
}

QColor orFallback(const QColor& color, const QColor& fallback) { return color.isValid() ? color : fallback; }

}  // namespace

QPainterPath zigZagPath(const QSizeF& size, double amplitude, double step)
{
    QPainterPath path;
    const double width = size.width();
    const double middle = size.height() / 2;
    if (width <= 0 || size.height() <= 0)
        return path;
    path.moveTo(0, middle);
    int tooth = 0;
    for (double x = 0; x < width; x += step, ++tooth) {
        const double peak = tooth % 2 == 0 ? middle - amplitude : middle + amplitude;
        path.lineTo(std::min(x + step / 2, width), peak);
        path.lineTo(std::min(x + step, width), middle);
    }
    return path;
}

void paintDropIndicator(QPainter& painter, const QRectF& rect, const QColor& primary)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath bar = roundedRect(rect, 2);
    // The shadow: offset (0, 2), a 4 px blur, primary at 30 %.
    for (int spread = 2; spread >= 1; --spread) {
        const QRectF blur = rect.translated(0, 2).adjusted(-spread, -spread / 2.0, spread, spread / 2.0);
        painter.fillPath(roundedRect(blur, 2 + spread), withOpacity(primary, 0.3 / (spread + 1)));
    }
    painter.fillPath(bar, primary);
    painter.restore();
}

DropIndicator::DropIndicator(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dropIndicator"));
    setFixedHeight(kStripHeight);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DropIndicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintDropIndicator(p, QRectF(rect()), RootScope::themeOf(this).colors.primary);
}

DropTargetWidget::DropTargetWidget(DropTargetInfo info, QWidget* parent) : QWidget(parent), m_info(std::move(info))
{
    setAcceptDrops(true);
}

void DropTargetWidget::setTargetInfo(DropTargetInfo info)
{
    if (info == m_info)
        return;
    m_info = std::move(info);
    refreshLook();
}

void DropTargetWidget::setTapAction(TapAction action)
{
    const bool had = bool(m_tap);
    m_tap = std::move(action);
    // The look (cursor) changes only when the zone gains or loses its tap.
    if (had != bool(m_tap))
        refreshLook();
}

std::optional<DragPayload> DropTargetWidget::acceptedPayload(const QMimeData* data) const
{
    return isActive() ? acceptable(data, m_info) : std::nullopt;
}

void DropTargetWidget::refreshLook()
{
    setAcceptDrops(isActive());
    setCursor(isActive() && m_tap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (!isActive())
        setHovering(false);
    updateGeometry();
    update();
}

void DropTargetWidget::setHovering(bool hovering)
{
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    refreshLook();
}

void DropTargetWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (!acceptedPayload(event->mimeData())) {
        event->ignore();  // the idle look; a target around it may take it
        return;
    }
    event->acceptProposedAction();
    setHovering(true);
}

void DropTargetWidget::dragMoveEvent(QDragMoveEvent* event)
{
    const bool accepted = acceptedPayload(event->mimeData()).has_value();
    if (accepted)
        event->acceptProposedAction();
    else
        event->ignore();
    setHovering(accepted);
}

void DropTargetWidget::dragLeaveEvent(QDragLeaveEvent*) { setHovering(false); }

void DropTargetWidget::dropEvent(QDropEvent* event)
{
    setHovering(false);
    const std::optional<DragPayload> payload = acceptedPayload(event->mimeData());
    if (!payload) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    applyDrop(this, *payload, m_info);
}

void DropTargetWidget::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton && m_tap && isActive();
    if (m_pressed)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void DropTargetWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const bool tapped = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (!tapped)
        return QWidget::mouseReleaseEvent(event);
    event->accept();
    // A copy: the action may rebuild the canvas around this widget.
    const TapAction tap = m_tap;
    tap();
}

SectionDropTarget::SectionDropTarget(int layoutIndex, std::string sectionId, int insertIndex, QWidget* parent)
    : DropTargetWidget({.layoutIndex = layoutIndex, .sectionId = std::move(sectionId), .sectionInsertIndex = insertIndex},
                       parent)
{
    setObjectName(QStringLiteral("sectionDropTarget"));
    setFixedHeight(kStripHeight);
}

void SectionDropTarget::paintEvent(QPaintEvent*)
{
    if (!isHovering())
        return;
    QPainter p(this);
    paintDropIndicator(p, QRectF(rect()), RootScope::themeOf(this).colors.primary);
}

SectionEndDropTarget::SectionEndDropTarget(int layoutIndex, std::string sectionId, int insertIndex, QWidget* parent)
    : DropTargetWidget({.layoutIndex = layoutIndex, .sectionId = std::move(sectionId), .sectionInsertIndex = insertIndex},
                       parent)
{
    setObjectName(QStringLiteral("sectionEndDropTarget"));
    setFixedHeight(kEndBoxHeight);
}

void SectionEndDropTarget::paintEvent(QPaintEvent*) { paintEndBox(this, isHovering()); }

EmptySectionDropTarget::EmptySectionDropTarget(int layoutIndex, std::string sectionId, QWidget* parent)
    : DropTargetWidget({.layoutIndex = layoutIndex, .sectionId = std::move(sectionId), .sectionInsertIndex = 0}, parent)
{
    setObjectName(QStringLiteral("emptySectionDropTarget"));
    setFixedHeight(kEmptySectionHeight);
}

void EmptySectionDropTarget::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    const auto& texts = RootScope::translationsOf(this).templateEditor();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor idle = withOpacity(orFallback(theme.colors.surfaceContainerHighest, theme.colors.surface), 0.5);
    p.fillPath(roundedRect(QRectF(rect()), 12), isHovering() ? withOpacity(theme.colors.primary, 0.08) : idle);
    paintLabel(p, QRectF(rect()), isHovering() ? texts.dropHere() : texts.dragComponentsHere(),
               theme.text.bodyMedium.font(), isHovering() ? theme.colors.primary : theme.colors.onSurfaceVariant);
}

SlotDropTarget::SlotDropTarget(Place place, QWidget* parent)
    : DropTargetWidget({}, parent), m_childFollows(place.childFollows)
{
    setObjectName(QStringLiteral("slotDropTarget"));
    setPlace(std::move(place));
    refreshLook();
}

void SlotDropTarget::setPlace(Place place)
{
    m_childFollows = place.childFollows;
    setTargetInfo({.layoutIndex = place.layoutIndex,
                   .sectionId = std::move(place.sectionId),
                   .slotRootIndex = place.rootIndex,
                   .slotKey = std::move(place.slotKey),
                   .slotInsertIndex = place.insertIndex,
                   .slotPathPrefix = std::move(place.ownerPath),
                   .isSlotFull = place.isSlotFull});
    refreshLook();
}

bool SlotDropTarget::isActive() const { return !targetInfo().isSlotFull; }

void SlotDropTarget::refreshLook()
{
    if (isActive())
        setFixedHeight(m_childFollows ? kStripHeight : kEndBoxHeight);
    else
        setFixedHeight(m_childFollows ? 0 : kSlotFullHeight);
    DropTargetWidget::refreshLook();
}

void SlotDropTarget::paintEvent(QPaintEvent*)
{
    if (!isActive()) {
        if (m_childFollows)
            return;
        // The slot-full line: 8 px in from each side.
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(8, 0);
        const QColor line = orFallback(theme.colors.onSurfaceVariant, theme.colors.onSurface);
        p.setPen(QPen(withOpacity(line, 0.45), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(zigZagPath(QSizeF(width() - 16, height())));
        return;
    }
    if (!m_childFollows)
        return paintEndBox(this, isHovering());
    if (isHovering()) {
        QPainter p(this);
        paintDropIndicator(p, QRectF(rect()), RootScope::themeOf(this).colors.primary);
    }
}

GridChildDropTarget::GridChildDropTarget(int layoutIndex, std::string sectionId, int rootIndex,
                                         std::vector<int> parentPath, int insertIndex, QWidget* child, QWidget* parent)
    : DropTargetWidget({.layoutIndex = layoutIndex,
                        .sectionId = std::move(sectionId),
                        .layoutRootIndex = rootIndex,
                        .layoutParentPath = std::move(parentPath),
                        .layoutChildIndex = insertIndex},
                       parent),
      m_child(child)
{
    setObjectName(QStringLiteral("gridChildDropTarget"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_child)
        column->addWidget(m_child);
}

void GridChildDropTarget::refreshLook()
{
    // The indicator is made the first time a drop hovers here.
    if (isHovering() && !m_indicator) {
        m_indicator = new DropIndicator(this);
        static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_indicator);
    }
    if (m_indicator)
        m_indicator->setVisible(isHovering());
    if (isHovering() && !m_frame) {
        m_frame = new DashedBorder(new QWidget, 8, withOpacity(RootScope::themeOf(this).colors.primary, 0.7), 2, this);
        m_frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_frame->setGeometry(rect());
    }
    if (m_frame) {
        m_frame->setVisible(isHovering());
        m_frame->raise();
    }
    DropTargetWidget::refreshLook();
}

void GridChildDropTarget::resizeEvent(QResizeEvent* event)
{
    DropTargetWidget::resizeEvent(event);
    if (m_frame)
        m_frame->setGeometry(rect());
}

GridEmptyDropTarget::GridEmptyDropTarget(int layoutIndex, std::string sectionId, int rootIndex, std::vector<int> path,
                                         QWidget* parent)
    : DropTargetWidget({.layoutIndex = layoutIndex,
                        .sectionId = std::move(sectionId),
                        .layoutRootIndex = rootIndex,
                        .layoutParentPath = std::move(path),
                        .layoutChildIndex = 0},
                       parent)
{
    setObjectName(QStringLiteral("gridEmptyDropTarget"));
    setFixedHeight(kEmptyGridHeight);
}

void GridEmptyDropTarget::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    const auto& texts = RootScope::translationsOf(this).templateEditor();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath box = roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8);
    if (isHovering())
        p.fillPath(box, withOpacity(theme.colors.primary, 0.08));
    p.setPen(QPen(isHovering() ? theme.colors.primary : withOpacity(theme.dividerColor, 0.3), 1));
    p.drawPath(box);
    paintLabel(p, QRectF(rect()), isHovering() ? texts.dropHere() : texts.dragComponentsHere(),
               theme.text.bodySmall.withSize(11).font(), isHovering() ? theme.colors.primary : theme.colors.onSurfaceVariant);
}

InsertBeforeDropTarget::InsertBeforeDropTarget(DropTargetInfo info, QWidget* parent)
    : QWidget(parent), m_info(std::move(info))
{
    setObjectName(QStringLiteral("insertBeforeDropTarget"));
    setAcceptDrops(true);
    connect(&DragDropSession::instance(), &DragDropSession::activeDragsChanged, this,
            &InsertBeforeDropTarget::followDragCount);
    followDragCount(DragDropSession::activeDrags());
}

void InsertBeforeDropTarget::followDragCount(int count)
{
    // Outside a drag the tile under it takes every click and hover.
    setAttribute(Qt::WA_TransparentForMouseEvents, count == 0);
    if (count == 0)
        setHover(false, false);
}

void InsertBeforeDropTarget::setHover(bool hovering, bool accepting)
{
    const bool was = isHighlighted();
    m_hovering = hovering;
    m_accepting = accepting;
    if (was == isHighlighted())
        return;
    if (!m_highlight) {
        // Made on first use, when the strip sits in its window and finds the scope's clock.
        m_highlight = new Animation(RootScope::clockOf(this), milliseconds(150), Curve::easeOut, this);
        connect(m_highlight, &Animation::changed, this, qOverload<>(&QWidget::update));
    }
    m_highlight->animateTo(isHighlighted() ? 1 : 0, milliseconds(150));
}

void InsertBeforeDropTarget::dragEnterEvent(QDragEnterEvent* event)
{
    const std::optional<DragPayload> payload = DragDropSession::payloadOf(event->mimeData());
    if (!payload) {
        event->ignore();
        return;
    }
    // Taken so the line follows the pointer; the drop itself only when accepted.
    event->accept();
    setHover(true, DragDropValidator::canAccept(*payload, m_info));
    if (!m_accepting)
        event->setDropAction(Qt::IgnoreAction);
}

void InsertBeforeDropTarget::dragMoveEvent(QDragMoveEvent* event)
{
    const std::optional<DragPayload> payload = DragDropSession::payloadOf(event->mimeData());
    const bool accepting = payload && DragDropValidator::canAccept(*payload, m_info);
    if (accepting)
        event->acceptProposedAction();
    else
        event->ignore();
    setHover(payload.has_value(), accepting);
}

void InsertBeforeDropTarget::dragLeaveEvent(QDragLeaveEvent*) { setHover(false, false); }

void InsertBeforeDropTarget::dropEvent(QDropEvent* event)
{
    const std::optional<DragPayload> payload = acceptable(event->mimeData(), m_info);
    setHover(false, false);
    if (!payload) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    applyDrop(this, *payload, m_info);
}

void InsertBeforeDropTarget::paintEvent(QPaintEvent*)
{
    const double t = m_highlight ? m_highlight->value() : 0;
    if (t <= 0)
        return;
    const QColor primary = RootScope::themeOf(this).colors.primary;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = roundedRect(QRectF(rect()), 12);
    p.setClipPath(shape);
    p.fillPath(shape, withOpacity(primary, 0.08 * t));
    // Where the node will land: a line along the top edge.
    p.fillRect(QRectF(0, 0, width(), 2), withOpacity(primary, t));
}

HalfSplitDropTarget::HalfSplitDropTarget(int layoutIndex, std::string sectionId, int insertIndex, QWidget* child,
                                         std::optional<int> overlayHeight, QWidget* parent)
    : QWidget(parent), m_child(child), m_strip(nullptr), m_overlayHeight(overlayHeight)
{
    setObjectName(QStringLiteral("halfSplitDropTarget"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_child);
    m_strip = new InsertBeforeDropTarget({}, this);
    setPlace(layoutIndex, std::move(sectionId), insertIndex);
    m_strip->raise();
}

void HalfSplitDropTarget::setPlace(int layoutIndex, std::string sectionId, int insertIndex)
{
    m_strip->setTargetInfo({.layoutIndex = layoutIndex,
                            .sectionId = std::move(sectionId),
                            .sectionInsertIndex = insertIndex,
                            .isSlotFull = false});
}

void HalfSplitDropTarget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_strip->setGeometry(0, 0, width(), m_overlayHeight ? std::min(*m_overlayHeight, height()) : height());
    m_strip->raise();
}

HalfSplitSlotDropTarget::HalfSplitSlotDropTarget(Place place, QWidget* child, QWidget* parent)
    : QWidget(parent), m_child(child), m_strip(nullptr)
{
    setObjectName(QStringLiteral("halfSplitSlotDropTarget"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_child);
    m_strip = new InsertBeforeDropTarget({}, this);
    setPlace(std::move(place));
    m_strip->raise();
}

void HalfSplitSlotDropTarget::setPlace(Place place)
{
    m_strip->setTargetInfo({.layoutIndex = place.layoutIndex,
                            .sectionId = std::move(place.sectionId),
                            .slotRootIndex = place.rootIndex,
                            .slotKey = std::move(place.slotKey),
                            .slotInsertIndex = place.insertIndex,
                            .slotPathPrefix = std::move(place.ownerPath),
                            .isSlotFull = place.isSlotFull});
}

void HalfSplitSlotDropTarget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_strip->setGeometry(0, 0, width(), std::min(kSlotStripHeight, height()));
    m_strip->raise();
}

}  // namespace selvo::ui
