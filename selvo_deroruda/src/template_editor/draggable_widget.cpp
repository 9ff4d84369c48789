#include "selvo_deroruda/src/template_editor/draggable_widget.h"

#include "selvo_deroruda/src/core/clock.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/template_doc/drag_drop_session.h"
#include "selvo_deroruda/src/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/template_doc/template_editor_scope.h"

#include <QApplication>
#include <QDrag>
#include <QGraphicsOpacityEffect>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

using template_doc::DragDropSession;
using template_doc::DragPayload;

DraggableWidget::DragRunner& dragRunner()
{
    static DraggableWidget::DragRunner runner;
    return runner;
}

}  // namespace

void DraggableWidget::setDragRunner(DragRunner runner) { dragRunner() = std::move(runner); }

DraggableWidget::DraggableWidget(QWidget* content, QWidget* parent) : QWidget(parent), m_content(content)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_content);
    watch(m_content);
}

DraggableWidget::~DraggableWidget() = default;

void DraggableWidget::watch(QObject* object)
{
    // Presses anywhere in the content start a drag, while the content keeps its clicks.
    object->installEventFilter(this);
    for (QObject* child : object->children())
        if (child->isWidgetType())
            watch(child);
}

void DraggableWidget::cancelPress()
{
    m_pressAt.reset();
    m_longPress.reset();
    m_longPressed = false;
}

bool DraggableWidget::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded: {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType())
            watch(child);
        break;
    }
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() != Qt::LeftButton || m_dragging)
            break;
        m_pressAt = press->globalPosition().toPoint();
        m_longPressed = false;
        m_longPress.reset();
        if (window()->width() < kImmediateDragWidth) {
            m_longPress = RootScope::clockOf(this)->start(milliseconds(kLongPressMs), false, this, [this] {
                m_longPress.reset();
                if (m_pressAt)
                    m_longPressed = true;
            });
        }
        break;
    }
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        if (!m_pressAt || !(move->buttons() & Qt::LeftButton))
            break;
        const bool moved = (move->globalPosition().toPoint() - *m_pressAt).manhattanLength()
                           >= QApplication::startDragDistance();
        if (!moved)
            break;
        const bool narrow = window()->width() < kImmediateDragWidth;
        if (narrow && !m_longPressed) {
            cancelPress();  // a move before the long press scrolls instead
            break;
        }
        cancelPress();
        startDrag();
        return true;
    }
    case QEvent::MouseButtonRelease:
        cancelPress();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void DraggableWidget::setDimmed(bool dimmed)
{
    if (dimmed) {
        auto* effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(0.4);
        setGraphicsEffect(effect);
    } else {
        setGraphicsEffect(nullptr);
    }
    // Nothing inside the dragged node can be a drop place for it.
    setAttribute(Qt::WA_TransparentForMouseEvents, dimmed);
}

bool DraggableWidget::startDrag()
{
    if (m_dragging)
        return false;
    const std::optional<DragPayload> carried = payload();
    if (!carried)
        return false;
    m_dragging = true;
    auto* drag = new QDrag(this);
    QMimeData* data = DragDropSession::holdPayload(*carried);
    drag->setMimeData(data);
    const QPixmap picture = m_content->grab();
    drag->setPixmap(picture);
    drag->setHotSpot(QPoint(picture.width() / 2, std::min(picture.height() / 2, 24)));

    DragDropSession::startDrag();
    DragDropSession::runDragStartHook();
    setDimmed(true);
    // QDrag runs a nested event loop: the canvas puts its rebuilds off until
    // the count is back at 0, so this widget outlives the run.
    QPointer<DraggableWidget> self(this);
    const DragRunner& runner = dragRunner();
    const bool dropped = runner ? runner(drag) : drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction) != Qt::IgnoreAction;
    DragDropSession::endDrag();  // dropped or cancelled
    DragDropSession::releasePayload(data);
    DragDropSession::endDrag();  // and ended: the floor absorbs the second call
    if (self) {
        setDimmed(false);
        m_dragging = false;
        drag->deleteLater();
    }
    return dropped;
}

LibraryComponentDraggable::LibraryComponentDraggable(std::string componentType, QWidget* content, QWidget* parent)
    : DraggableWidget(content, parent), m_componentType(std::move(componentType))
{
    setObjectName(QStringLiteral("libraryComponentDraggable"));
}

std::optional<DragPayload> LibraryComponentDraggable::payload() const
{
    template_doc::NewComponentPayload made{.componentType = m_componentType};
    if (const auto* controller = template_doc::TemplateEditorScope::maybeOf(this)) {
        made.layoutIndex = controller->selection().layout.value_or(0);
        made.sectionId = controller->selection().section.value_or(std::string());
    }
    return made;
}

ComponentDraggable::ComponentDraggable(Address address, QWidget* content, QWidget* parent)
    : DraggableWidget(content, parent), m_address(std::move(address))
{
    setObjectName(QStringLiteral("componentDraggable"));
}

std::optional<DragPayload> ComponentDraggable::payload() const
{
    return template_doc::SectionComponentPayload{.layoutIndex = m_address.layoutIndex,
                                                 .sectionId = m_address.sectionId,
                                                 .componentIndex = m_address.componentIndex,
                                                 .instanceId = m_address.instanceId};
}

GridChildDraggable::GridChildDraggable(Address address, QWidget* content, QWidget* parent)
    : DraggableWidget(content, parent), m_address(std::move(address))
{
    setObjectName(QStringLiteral("gridChildDraggable"));
}

std::optional<DragPayload> GridChildDraggable::payload() const
{
    return template_doc::GridChildPayload{.layoutIndex = m_address.layoutIndex,
                                          .sectionId = m_address.sectionId,
                                          .layoutRootIndex = m_address.rootIndex,
                                          .layoutParentPath = m_address.parentPath,
                                          .layoutChildIndex = m_address.childIndex,
                                          .instanceId = m_address.instanceId};
}

SlotChildDraggable::SlotChildDraggable(Address address, QWidget* content, QWidget* parent)
    : DraggableWidget(content, parent), m_address(std::move(address))
{
    setObjectName(QStringLiteral("slotChildDraggable"));
}

std::optional<DragPayload> SlotChildDraggable::payload() const
{
    const auto& path = m_address.slotPath;
    if (path.empty())
        return std::nullopt;  // a root is no slot child
    template_doc::SlotChildPayload made{.layoutIndex = m_address.layoutIndex,
                                        .sectionId = m_address.sectionId,
                                        .slotRootIndex = m_address.rootIndex,
                                        .slotKey = path.back().key,
                                        .slotChildIndex = path.back().index,
                                        .instanceId = m_address.instanceId};
    if (path.size() >= 2)
        made.slotPathPrefix = std::vector<template_doc::SlotPathSegment>(path.begin(), path.end() - 1);
    return made;
}

}  // namespace selvo::ui
