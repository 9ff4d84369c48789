#include "selvo_deroruda/src/kit/core/tab_order.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QHash>
#include <QLayout>
#include <QSet>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>

#include <algorithm>
#include <climits>

namespace selvo::ui {

namespace {

struct Ordered {
    QPointer<QWidget> container;
    std::vector<TabPart> parts;
};

std::vector<Ordered>& orderedContainers()
{
    static std::vector<Ordered> containers;
    return containers;
}

QList<QWidget*> tabStopsIn(QWidget* part)
{
    QList<QWidget*> stops;
    if (isTabStop(part))
        stops.append(part);
    for (QWidget* w : part->findChildren<QWidget*>())
        if (w->window() == part->window() && isTabStop(w))
            stops.append(w);
    return stops;
}

constexpr char kReadingBlock[] = "selvoReadingBlock";

// What a control stands in below a part, the outermost first: scroll areas,
// widgets marked by setReadingBlock, and the items of the layouts holding it.
// A block's controls walk together at its place.
struct Holder {
    const void* key;               // the area, the marked widget, or the layout item
    QRect rect;                    // in the part
    const QLayout* layout = nullptr;  // set for a layout item
};

struct StopPlace {
    QWidget* widget;
    QRect rect;  // in the part
    std::vector<Holder> holders;
};

// The items of `layout` and the layouts inside it holding `child`, the outermost first.
bool collectItems(const QLayout* layout, const QWidget* child, QPoint offset, std::vector<Holder>& path)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        const QLayout* inner = item->layout();
        if (item->widget() != child && !inner)
            continue;
        path.push_back({item, item->geometry().translated(offset), layout});
        if (item->widget() == child || collectItems(inner, child, offset, path))
            return true;
        path.pop_back();
    }
    return false;
}

StopPlace placeOf(QWidget* w, QWidget* part)
{
    StopPlace place{w, QRect(w->mapTo(part, QPoint(0, 0)), w->size()), {}};
    // The part itself a stop (a scroll area's content taking the keys): a plain
    // stop, not the block around it, which would walk the part again.
    if (w == part)
        return place;
    // From the inside out, turned round at the end.
    for (QWidget* child = w; child != part;) {
        QWidget* parent = child->parentWidget();
        if (!parent)
            break;
        if (const QLayout* layout = parent->layout()) {
            std::vector<Holder> items;
            collectItems(layout, child, parent->mapTo(part, QPoint(0, 0)), items);
            place.holders.insert(place.holders.end(), items.rbegin(), items.rend());
        }
        if (parent != part) {
            const QRect rect(parent->mapTo(part, QPoint(0, 0)), parent->size());
            if (auto* area = qobject_cast<QAbstractScrollArea*>(parent); area && area->viewport()->isAncestorOf(w))
                place.holders.push_back({area, rect, nullptr});
            else if (parent->property(kReadingBlock).toBool())
                place.holders.push_back({parent, rect, nullptr});
        }
        child = parent;
    }
    std::reverse(place.holders.begin(), place.holders.end());
    return place;
}

// The layout items standing as columns: an item holding controls on more than
// one row beside another item of its layout holding controls. Each is read to
// its end before the next, as a marked block is.
QSet<const void*> columnItems(const std::vector<StopPlace>& places)
{
    struct Held {
        const QLayout* layout;
        QRect rect;
        int topmostBottom = INT_MAX;
        int lowestCentre = INT_MIN;
    };
    QHash<const void*, Held> held;
    for (const StopPlace& place : places)
        for (const Holder& holder : place.holders)
            if (holder.layout) {
                Held& h = held[holder.key];
                h.layout = holder.layout;
                h.rect = holder.rect;
                h.topmostBottom = std::min(h.topmostBottom, place.rect.bottom());
                h.lowestCentre = std::max(h.lowestCentre, place.rect.center().y());
            }
    QSet<const void*> columns;
    for (auto it = held.cbegin(); it != held.cend(); ++it) {
        const Held& h = it.value();
        if (h.lowestCentre <= h.topmostBottom)
            continue;  // its controls stand on one row
        for (auto other = held.cbegin(); other != held.cend(); ++other) {
            const QRect& o = other.value().rect;
            const bool beside = o.top() <= h.rect.bottom() && h.rect.top() <= o.bottom() &&
                                (o.left() > h.rect.right() || h.rect.left() > o.right());
            if (other.key() != it.key() && other.value().layout == h.layout && beside) {
                columns.insert(it.key());
                break;
            }
        }
    }
    return columns;
}

// The controls of `part` as the focus chain of its window holds them now.
QList<QWidget*> inChainOrder(QWidget* part)
{
    QList<QWidget*> stops;
    QWidget* window = part->window();
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if ((w == part || part->isAncestorOf(w)) && isTabStop(w))
            stops.append(w);
    return stops;
}

const char* const kTabAfterField = "tabAfterField";

// The field whose own buttons `w` stands among, if any (below `part`'s window).
QWidget* ownerFieldOf(const QWidget* w)
{
    for (const QWidget* a = w; a && !a->isWindow(); a = a->parentWidget())
        if (const QVariant field = a->property(kTabAfterField); field.isValid())
            return field.value<QPointer<QWidget>>().data();
    return nullptr;
}

// Moves each field's own buttons right after the field (or its last control).
void placeFieldButtons(QList<QWidget*>& ordered)
{
    QList<QWidget*> moved;
    for (QWidget* w : ordered)
        if (QWidget* field = ownerFieldOf(w); field && field != w && !field->isAncestorOf(w))
            moved.append(w);
    for (QWidget* w : moved) {
        QWidget* field = ownerFieldOf(w);
        const qsizetype was = ordered.indexOf(w);
        ordered.removeAt(was);
        qsizetype after = -1;
        for (qsizetype i = 0; i < ordered.size(); ++i)
            if (ordered[i] == field || field->isAncestorOf(ordered[i]))
                after = i;
        // After the buttons already placed behind that field.
        while (after >= 0 && after + 1 < ordered.size() && moved.contains(ordered[after + 1]) &&
               ownerFieldOf(ordered[after + 1]) == field)
            ++after;
        ordered.insert(after >= 0 ? after + 1 : was, w);  // a field not shown: where they stand
    }
}

}  // namespace

// A control Tab stops at. A compound control (a spin box and its field, which
// it hands the focus on to) counts once, as the outer widget: the chain keeps
// its inner parts right after it.
bool isTabStop(const QWidget* w)
{
    if (w->isWindow() || !w->isVisible() || !w->isEnabled())
        return false;
    // Inside a compound control (a parent handing its focus on to a part of
    // itself); a scroll area's viewport hands its focus up to the area instead.
    for (const QWidget* a = w->parentWidget(); a && !a->isWindow(); a = a->parentWidget())
        if (const QWidget* proxy = a->focusProxy(); proxy && a->isAncestorOf(proxy))
            return false;
    if (const QWidget* proxy = w->focusProxy())
        return !proxy->isAncestorOf(w) && (proxy->focusPolicy() & Qt::TabFocus);
    return w->focusPolicy() & Qt::TabFocus;
}

bool isTextField(const QWidget* w)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(w))
        return !line->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return !plain->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(w))
        return !rich->isReadOnly();
    return qobject_cast<const QAbstractSpinBox*>(w) != nullptr;
}

namespace {

// A control with the blocks it walks in (its holders but the layout items
// that are no columns), the outermost first.
struct Placed {
    QWidget* widget;
    QRect rect;
    std::vector<Holder> blocks;
};

struct Stop {
    QRect rect;
    QWidget* widget = nullptr;                // a control, or none for a block
    const Holder* block = nullptr;            // the block standing for its controls
    std::vector<const Placed*> members = {};  // a block's controls
};

// A widget of what `stop` stands for: a block's first control lies inside it.
QWidget* widgetOf(const Stop* stop) { return stop->widget ? stop->widget : stop->members.front()->widget; }

void orderByPlace(const std::vector<const Placed*>& placed, size_t depth, QList<QWidget*>& ordered);

// The stops of one row in the order their layouts lay them: from the start
// side of the widget holding them all, by its own direction (a bar laid left
// to right in an Arabic dialog reads left to right), each of its children's
// share read the same way inside.
void orderRow(std::vector<const Stop*> row, size_t depth, QList<QWidget*>& ordered)
{
    if (row.size() > 1) {
        QWidget* common = widgetOf(row.front());
        for (const Stop* stop : row)
            while (common && common != widgetOf(stop) && !common->isAncestorOf(widgetOf(stop)))
                common = common->parentWidget();
        const bool rtl = common && common->layoutDirection() == Qt::RightToLeft;
        // The stops by the child of `common` they stand in, with the room they take together.
        struct Share {
            const QWidget* child;
            QRect rect;
            std::vector<const Stop*> stops;
        };
        std::vector<Share> shares;
        for (const Stop* stop : row) {
            const QWidget* child = widgetOf(stop);
            while (child != common && child->parentWidget() != common)
                child = child->parentWidget();
            auto share = std::find_if(shares.begin(), shares.end(), [child](const Share& s) { return s.child == child; });
            if (share == shares.end() || child == common)
                share = shares.insert(shares.end(), Share{child, stop->rect, {}});
            share->rect |= stop->rect;
            share->stops.push_back(stop);
        }
        if (shares.size() > 1) {
            std::stable_sort(shares.begin(), shares.end(), [rtl](const Share& a, const Share& b) {
                return rtl ? a.rect.right() > b.rect.right() : a.rect.left() < b.rect.left();
            });
            for (Share& share : shares)
                orderRow(std::move(share.stops), depth, ordered);
            return;
        }
        std::stable_sort(row.begin(), row.end(), [rtl](const Stop* a, const Stop* b) {
            return rtl ? a->rect.right() > b->rect.right() : a->rect.left() < b->rect.left();
        });
    }
    for (const Stop* stop : row) {
        if (stop->block)
            orderByPlace(stop->members, depth + 1, ordered);
        else
            ordered.append(stop->widget);
    }
}

// The controls of `placed`, all inside the blocks before `depth`, in reading
// order: rows from the top, each from its start side, a block's controls at
// the block's place.
void orderByPlace(const std::vector<const Placed*>& placed, size_t depth, QList<QWidget*>& ordered)
{
    std::vector<Stop> stops;
    QHash<const void*, size_t> blockAt;
    for (const Placed* p : placed) {
        if (p->blocks.size() <= depth) {
            stops.push_back({p->rect, p->widget});
            continue;
        }
        const Holder& block = p->blocks[depth];
        const auto known = blockAt.constFind(block.key);
        if (known != blockAt.cend()) {
            stops[*known].members.push_back(p);
            continue;
        }
        blockAt.insert(block.key, stops.size());
        stops.push_back({block.rect, nullptr, &block, {p}});
    }
    std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) { return a.rect.top() < b.rect.top(); });
    // Rows: a control whose middle lies within the first one's height stands
    // beside it; one floating over a block (a page's bar over its scroll
    // area) comes after the block's own.
    std::vector<std::vector<const Stop*>> rows;
    for (const Stop& stop : stops) {
        const Stop* first = rows.empty() ? nullptr : rows.back().front();
        if (!first || stop.rect.center().y() > first->rect.bottom() ||
            (first->block && !stop.block && first->rect.contains(stop.rect.center())))
            rows.emplace_back();
        rows.back().push_back(&stop);
    }
    for (std::vector<const Stop*>& row : rows)
        orderRow(std::move(row), depth, ordered);
}

}  // namespace

// A scroll area's controls stand where the area stands, as one block, in the
// order of their places in its content: a field scrolled out of view is still
// before the buttons under the area. So do a marked block's, and a column's
// beside another of its layout.
QList<QWidget*> controlsInReadingOrder(QWidget* part)
{
    std::vector<StopPlace> places;
    for (QWidget* w : tabStopsIn(part))
        places.push_back(placeOf(w, part));
    const QSet<const void*> columns = columnItems(places);
    std::vector<Placed> placed;
    placed.reserve(places.size());
    for (const StopPlace& place : places) {
        Placed p{place.widget, place.rect, {}};
        for (const Holder& holder : place.holders)
            if (!holder.layout || columns.contains(holder.key))
                p.blocks.push_back(holder);
        placed.push_back(std::move(p));
    }
    std::vector<const Placed*> all;
    for (const Placed& p : placed)
        all.push_back(&p);
    QList<QWidget*> ordered;
    orderByPlace(all, 0, ordered);
    placeFieldButtons(ordered);
    return ordered;
}

void tabAfterField(QWidget* buttons, QWidget* field)
{
    if (buttons && field)
        buttons->setProperty(kTabAfterField, QVariant::fromValue(QPointer<QWidget>(field)));
}

void setArrowRowMember(QWidget* control) { control->setProperty("selvoArrowRow", true); }

bool isArrowRowMember(const QWidget* control) { return control->property("selvoArrowRow").toBool(); }

void setReadingBlock(QWidget* block) { block->setProperty(kReadingBlock, true); }

void setReadingTabOrder(QWidget* container, std::vector<TabPart> parts)
{
    if (!container)
        return;
    auto& containers = orderedContainers();
    std::erase_if(containers, [container](const Ordered& o) { return !o.container || o.container == container; });
    containers.push_back({container, std::move(parts)});
    applyReadingTabOrders(container->window());
}

namespace {

QList<QWidget*> wantedOrder(const Ordered& ordered)
{
    QList<QWidget*> wanted;
    for (const TabPart& part : ordered.parts)
        if (part.widget && part.widget->isVisible())
            wanted += part.byPlace ? controlsInReadingOrder(part.widget) : inChainOrder(part.widget);
    return wanted;
}

}  // namespace

QWidget* firstInReadingOrder(QWidget* window)
{
    if (!window)
        return nullptr;
    applyReadingTabOrders(window);
    QWidget* first = nullptr;
    for (QWidget* w = window->nextInFocusChain(); w && w != window && !first; w = w->nextInFocusChain())
        if (w->window() == window && isTabStop(w))
            first = w;
    if (!first)
        return nullptr;
    // Qt cannot lay a control before one that stands first in the chain with
    // nothing focusable ahead of it: the container's own first answers.
    for (const Ordered& ordered : orderedContainers())
        if (ordered.container && ordered.container->window() == window && ordered.container->isVisible() &&
            ordered.container->isAncestorOf(first))
            if (const QList<QWidget*> wanted = wantedOrder(ordered); !wanted.isEmpty())
                return wanted.front();
    return first;
}

void applyReadingTabOrders(QWidget* window)
{
    auto& containers = orderedContainers();
    std::erase_if(containers, [](const Ordered& o) { return !o.container; });
    // Outer containers first, so one inside another (a page in the shell) has
    // the last word on its own controls, whichever was made first.
    std::vector<const Ordered*> outerFirst;
    for (const Ordered& ordered : containers)
        if (window && ordered.container->window() == window && ordered.container->isVisible())
            outerFirst.push_back(&ordered);
    const auto depth = [](const QWidget* w) {
        int d = 0;
        for (; w && !w->isWindow(); w = w->parentWidget())
            ++d;
        return d;
    };
    std::stable_sort(outerFirst.begin(), outerFirst.end(), [&depth](const Ordered* a, const Ordered* b) {
        return depth(a->container) < depth(b->container);
    });
    for (const Ordered* entry : outerFirst) {
        const Ordered& ordered = *entry;
        const QList<QWidget*> wanted = wantedOrder(ordered);
        if (wanted.size() < 2)
            continue;
        // Nothing to do when the chain already walks them so: in that order,
        // and with no stop outside the container between two of them. A
        // control made later joins the chain at its end, behind whatever was
        // made meanwhile (a panel's rows remade on a language switch, behind
        // the page's own remade first): Tab would go out to those.
        QHash<const QWidget*, int> at;
        QList<int> outsideBefore{0};  // the stops outside the container before each place in the chain
        int index = 0;
        for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
            at.insert(w, index++);
            outsideBefore << outsideBefore.back() + (isTabStop(w) && !ordered.container->isAncestorOf(w) ? 1 : 0);
        }
        bool inOrder = true;
        for (qsizetype i = 1; i < wanted.size() && inOrder; ++i) {
            const int from = at.value(wanted[i - 1], -1);
            const int to = at.value(wanted[i], -1);
            inOrder = from < to && (from < 0 || outsideBefore[to] == outsideBefore[from + 1]);
        }
        if (inOrder)
            continue;
        // The first goes where the earliest of them stands now, the rest after it.
        QWidget* earliest = *std::min_element(wanted.begin(), wanted.end(), [&at](QWidget* a, QWidget* b) {
            return at.value(a, -1) < at.value(b, -1);
        });
        if (earliest != wanted.front())
            if (QWidget* before = earliest->previousInFocusChain(); before && before != wanted.front())
                QWidget::setTabOrder(before, wanted.front());
        for (qsizetype i = 1; i < wanted.size(); ++i)
            QWidget::setTabOrder(wanted[i - 1], wanted[i]);
    }
}

}  // namespace selvo::ui
