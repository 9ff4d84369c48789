#pragma once

// The room a scroll area leaves between its bar and what it scrolls.
#include <QRect>
#include <QScrollArea>
#include <QScrollBar>

#include <optional>

namespace selvo::testing {

// The pixels between the vertical bar `area` shows (its own or one floating
// over its content) and `rect` of `content`, on the bar's side; none while no
// bar shows.
[[nodiscard]] inline std::optional<int> roomBesideScrollBar(const QScrollArea* area, const QWidget* content, QRect rect)
{
    for (const QScrollBar* bar : area->findChildren<QScrollBar*>()) {
        if (bar->orientation() != Qt::Vertical || !bar->isVisible())
            continue;
        const QRect shown(bar->mapTo(area, QPoint(0, 0)), bar->size());
        const QRect beside(content->mapTo(area, rect.topLeft()), rect.size());
        return shown.center().x() < beside.center().x() ? beside.left() - shown.right() - 1
                                                        : shown.left() - beside.right() - 1;
    }
    return std::nullopt;
}

// Whether each vertical bar `area` shows stands on its end side: the left when
// `rightToLeft`, else the right.
[[nodiscard]] inline bool scrollBarsOnEndSide(const QScrollArea* area, bool rightToLeft)
{
    for (const QScrollBar* bar : area->findChildren<QScrollBar*>())
        if (bar->orientation() == Qt::Vertical && bar->isVisible()
            && (bar->mapTo(area, bar->rect().center()).x() < area->width() / 2) != rightToLeft)
            return false;
    return true;
}

}  // namespace selvo::testing
