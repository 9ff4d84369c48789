#pragma once

// Finding, pressing and dropping on the canvas's painted items in tests.

#include "selvo_deroruda/src/storefront/template_doc/drag_drop_session.h"
#include "selvo_deroruda/src/storefront/template_editor/canvas_items.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_viewport.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QTest>

#include <vector>

namespace selvo::ui::canvas_testing {

using canvas::Item;
using canvas::ItemKind;

// Every item of `kind` under `item` (itself included), in drawing order.
inline std::vector<const Item*> itemsOf(const Item& item, ItemKind kind)
{
    std::vector<const Item*> out;
    if (item.kind == kind)
        out.push_back(&item);
    for (const auto& child : item.children)
        for (const Item* found : itemsOf(*child, kind))
            out.push_back(found);
    return out;
}

inline const Item* firstOf(const Item& item, ItemKind kind)
{
    const std::vector<const Item*> all = itemsOf(item, kind);
    return all.empty() ? nullptr : all.front();
}

// The direct children of `item` of `kind`.
inline std::vector<const Item*> childrenOf(const Item& item, ItemKind kind)
{
    std::vector<const Item*> out;
    for (const auto& child : item.children)
        if (child->kind == kind)
            out.push_back(child.get());
    return out;
}

// Every item of `kind` on the canvas.
inline std::vector<const Item*> allOf(const EditorViewport& canvas, ItemKind kind)
{
    std::vector<const Item*> out;
    for (const auto& section : canvas.model().sections())
        for (const Item* found : itemsOf(*section, kind))
            out.push_back(found);
    return out;
}

// The card of the first node shown under `name` (its display name).
inline const Item* cardNamed(const EditorViewport& canvas, const QString& name)
{
    for (const Item* card : allOf(canvas, ItemKind::card))
        if (card->card.displayName() == name)
            return card;
    return nullptr;
}

// A left click in the middle of `box` of the canvas.
inline void clickAt(EditorViewport* canvas, const QRect& box)
{
    ASSERT_FALSE(box.isEmpty());
    QTest::mouseClick(canvas, Qt::LeftButton, {}, box.center());
}

// Sends the enter, move and drop of one drag at `at` on the canvas; answers whether it was taken.
inline bool dragOnto(EditorViewport* canvas, QPoint at, const QMimeData* data, bool drop = true)
{
    QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &enter);
    QDragMoveEvent move(at, Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &move);
    if (!drop)
        return move.isAccepted();
    QDropEvent dropped(QPointF(at), Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &dropped);
    return dropped.isAccepted();
}

// The deepest accessible item at a point of the canvas, as a screen reader finds it.
inline QAccessibleInterface* accessibleAt(EditorViewport* canvas, QPoint at)
{
    const QPoint global = canvas->mapToGlobal(at);
    QAccessibleInterface* found = QAccessible::queryAccessibleInterface(canvas);
    while (found) {
        QAccessibleInterface* deeper = found->childAt(global.x(), global.y());
        if (!deeper)
            break;
        found = deeper;
    }
    return found;
}

}  // namespace selvo::ui::canvas_testing
