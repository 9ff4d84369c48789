#include "selvo_deroruda/src/storefront/template_editor/editor_viewport.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_viewport_names.h"

// Drags: a painted node drags from here; drops land on the place under the pointer.

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/item_keys.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/storefront/template_doc/drag_drop_session.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_editor/ai_placeholder_card.h"
#include "selvo_deroruda/src/storefront/template_editor/draggable_widget.h"
#include "selvo_deroruda/src/storefront/template_editor/drop_targets.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu.h"
#include "selvo_deroruda/src/kit/widgets/scrollable_area.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>

namespace selvo::ui {

bool EditorViewport::startDrag(const Item& node)
{
    if (m_dragging)
        return false;
    const std::optional<template_doc::DragPayload> payload = canvas::dragPayloadOf(node);
    if (!payload)
        return false;
    // The picture: the card alone for a slot child, else what the node shows
    // (a root painted alone fills its frame, its open slots in it).
    const Item* shown = &node;
    if (node.kind == ItemKind::slotChild)
        if (const Item* card = node.cardItem())
            shown = card;
    QPixmap picture(shown->rect.size() * devicePixelRatioF());
    picture.setDevicePixelRatio(devicePixelRatioF());
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        canvas::paintItemAlone(p, m_model, paintState(), *shown);
    }
    const std::uint64_t serial = node.serial;
    const QSize size = shown->rect.size();
    return runTemplateDrag(this, *payload, picture, QPoint(size.width() / 2, std::min(size.height() / 2, 24)),
                           [this, serial](bool dimmed) {
                               m_dragging = dimmed ? serial : 0;
                               if (!dimmed)
                                   setDropHover(nullptr, false);
                               update();
                           });
}

const Item* EditorViewport::dropPlaceAt(QPoint point, const QMimeData* data) const
{
    const std::optional<template_doc::DragPayload> payload = DragDropSession::payloadOf(data);
    if (!payload)
        return nullptr;
    // The chain of places under the point, topmost first; nothing inside the dragged node.
    std::vector<const Item*> chain;
    const std::function<bool(const Item&)> walk = [&](const Item& item) -> bool {
        if (!item.rect.contains(point) || (m_dragging && item.serial == m_dragging))
            return false;
        bool deeper = false;
        for (auto it = item.children.rbegin(); it != item.children.rend() && !deeper; ++it)
            deeper = walk(**it);
        if (item.isDropPlace())
            chain.push_back(&item);
        return true;
    };
    for (const auto& section : model().sections())
        if (walk(*section))
            break;
    for (const Item* place : chain)
        if (acceptedPayload(data, place->drop))
            return place;
    // A strip shows the line over a tile even where the drop is refused.
    if (!chain.empty() && chain.front()->kind == ItemKind::insertBefore)
        return chain.front();
    return nullptr;
}

const Item* EditorViewport::draggedNode() const
{
    return m_dragging ? m_model.bySerial(m_dragging) : nullptr;
}

const Item* EditorViewport::dropPlace() const
{
    return m_dropHover ? m_model.bySerial(m_dropHover) : nullptr;
}

void EditorViewport::setDropHover(const Item* place, bool highlight)
{
    const std::uint64_t serial = place ? place->serial : 0;
    if (serial == m_dropHover && highlight == m_dropHighlight)
        return;
    if (const Item* before = dropPlace())
        update(before->rect.adjusted(-4, -6, 4, 4));
    m_dropHover = serial;
    m_dropHighlight = highlight;
    if (place)
        update(place->rect.adjusted(-4, -6, 4, 4));
}

void EditorViewport::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DragDropSession::payloadOf(event->mimeData())) {
        event->ignore();
        return;
    }
    // Taken even where nothing accepts, so the moves that follow reach the canvas; a drop only where one accepts.
    dragMoveEvent(event);
    if (!event->isAccepted())
        event->setDropAction(Qt::IgnoreAction);
    event->accept();
}

void EditorViewport::dragMoveEvent(QDragMoveEvent* event)
{
    const Item* place = dropPlaceAt(event->position().toPoint(), event->mimeData());
    const bool accepting = place && acceptedPayload(event->mimeData(), place->drop);
    setDropHover(place, place != nullptr);
    if (accepting)
        event->acceptProposedAction();
    else
        event->ignore();
}

void EditorViewport::dragLeaveEvent(QDragLeaveEvent*)
{
    setDropHover(nullptr, false);
}

void EditorViewport::dropEvent(QDropEvent* event)
{
    const Item* place = dropPlaceAt(event->position().toPoint(), event->mimeData());
    setDropHover(nullptr, false);
    const std::optional<template_doc::DragPayload> payload = place ? acceptedPayload(event->mimeData(), place->drop)
                                                                   : std::nullopt;
    if (!payload) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const template_doc::DropTargetInfo info = place->drop;
    applyDrop(this, *payload, info);
}

}  // namespace selvo::ui
