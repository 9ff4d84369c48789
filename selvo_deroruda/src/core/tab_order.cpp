#include "selvo_deroruda/src/core/tab_order.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QScrollArea>

#include <algorithm>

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

// The scroll area nearest `part` that holds `w` inside its viewport, if any.
QAbstractScrollArea* outerScrollAreaOf(const QWidget* w, const QWidget* part)
{
    QAbstractScrollArea* outer = nullptr;
    for (QWidget* a = w->parentWidget(); a && a != part; a = a->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(a); area && area->viewport()->isAncestorOf(w))
            outer = area;
    return outer;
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

// A scroll area's controls stand where the area stands, as one block, in the
// order of their places in its content: a field scrolled out of view is still
// before the buttons under the area.
QList<QWidget*> controlsInReadingOrder(QWidget* part)
{
    struct Stop {
        QWidget* widget;              // a control, or the scroll area standing for its own
        QRect rect;                   // in the part
        QAbstractScrollArea* area;    // set when the stop stands for an area's controls
    };
    std::vector<Stop> stops;
    QList<QAbstractScrollArea*> areas;
    for (QWidget* w : tabStopsIn(part)) {
        if (QAbstractScrollArea* area = outerScrollAreaOf(w, part)) {
            if (!areas.contains(area)) {
                areas.append(area);
                stops.push_back({area, QRect(area->mapTo(part, QPoint(0, 0)), area->size()), area});
            }
            continue;
        }
        stops.push_back({w, QRect(w->mapTo(part, QPoint(0, 0)), w->size()), nullptr});
    }
    std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) { return a.rect.top() < b.rect.top(); });
    // Rows: a control whose middle lies within the first one's height stands beside it.
    std::vector<std::vector<Stop>> rows;
    for (const Stop& stop : stops) {
        if (rows.empty() || stop.rect.center().y() > rows.back().front().rect.bottom())
            rows.emplace_back();
        rows.back().push_back(stop);
    }
    const bool rtl = part->layoutDirection() == Qt::RightToLeft;
    QList<QWidget*> ordered;
    for (std::vector<Stop>& row : rows) {
        std::stable_sort(row.begin(), row.end(), [rtl](const Stop& a, const Stop& b) {
            return rtl ? a.rect.right() > b.rect.right() : a.rect.left() < b.rect.left();
        });
        for (const Stop& stop : row) {
            if (!stop.area) {
                ordered.append(stop.widget);
                continue;
            }
            QWidget* content = stop.area->viewport();
            if (auto* scroll = qobject_cast<QScrollArea*>(stop.area); scroll && scroll->widget())
                content = scroll->widget();
            ordered += controlsInReadingOrder(content);
        }
    }
    return ordered;
}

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
    for (const Ordered& ordered : containers) {
        if (!window || ordered.container->window() != window || !ordered.container->isVisible())
            continue;
        const QList<QWidget*> wanted = wantedOrder(ordered);
        if (wanted.size() < 2)
            continue;
        // Nothing to do when the chain already walks them so.
        QHash<const QWidget*, int> at;
        int index = 0;
        for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
            at.insert(w, index++);
        bool inOrder = true;
        for (qsizetype i = 1; i < wanted.size() && inOrder; ++i)
            inOrder = at.value(wanted[i - 1], -1) < at.value(wanted[i], -1);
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
