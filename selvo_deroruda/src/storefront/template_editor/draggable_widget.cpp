#include "selvo_deroruda/src/storefront/template_editor/draggable_widget.h"

#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/storefront/template_doc/drag_drop_session.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_scope.h"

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

bool runTemplateDrag(QObject* source, const DragPayload& payload, const QPixmap& picture, QPoint hotSpot,
                     const std::function<void(bool)>& dim)
{
    auto* drag = new QDrag(source);
    QMimeData* data = DragDropSession::holdPayload(payload);
    drag->setMimeData(data);
    drag->setPixmap(picture);
    drag->setHotSpot(hotSpot);

    DragDropSession::startDrag();
    DragDropSession::runDragStartHook();
    dim(true);
    // QDrag runs a nested event loop: the canvas puts its rebuilds off until
    // the count is back at 0, so the source outlives the run.
    QPointer<QObject> self(source);
    const DraggableWidget::DragRunner& runner = dragRunner();
    const bool dropped = runner ? runner(drag) : drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction) != Qt::IgnoreAction;
    DragDropSession::endDrag();  // dropped or cancelled
    DragDropSession::releasePayload(data);
    DragDropSession::endDrag();  // and ended: the floor absorbs the second call
    if (self) {
        dim(false);
        drag->deleteLater();
    }
    return dropped;
}

bool DraggableWidget::startDrag()
{
    if (m_dragging)
        return false;
    const std::optional<DragPayload> carried = payload();
    if (!carried)
        return false;
    m_dragging = true;
    const QPixmap picture = m_content->grab();
    QPointer<DraggableWidget> self(this);
    const bool dropped = runTemplateDrag(this, *carried, picture,
                                         QPoint(picture.width() / 2, std::min(picture.height() / 2, 24)),
                                         [this](bool dimmed) { setDimmed(dimmed); });
    if (self)
        m_dragging = false;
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

NodeDraggable::NodeDraggable(Payload payload, QWidget* content, QWidget* parent)
    : DraggableWidget(content, parent), m_payload(std::move(payload))
{
    setObjectName(QStringLiteral("nodeDraggable"));
}

std::optional<DragPayload> NodeDraggable::payload() const
{
    return m_payload ? m_payload() : std::nullopt;
}

}  // namespace selvo::ui
