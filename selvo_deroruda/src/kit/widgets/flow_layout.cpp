#include "selvo_deroruda/src/kit/widgets/flow_layout.h"

#include <QWidget>

namespace selvo::ui {

namespace {

// An item's size in its line: its hint, as tall as its width needs where its
// height follows its width (a card of wrapped text measured at another width).
QSize sizeInLine(QLayoutItem* item)
{
    QSize s = item->sizeHint();
    if (item->hasHeightForWidth())
        s.setHeight(item->heightForWidth(s.width()));
    return s;
}

}  // namespace

FlowLayout::FlowLayout(QWidget* parent, int hSpacing, int vSpacing, Qt::Alignment lineAlignment)
    : QLayout(parent), m_h(hSpacing), m_v(vSpacing), m_alignment(lineAlignment)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, false);
}

QSize FlowLayout::sizeHint() const
{
    int w = 0, h = 0;
    for (QLayoutItem* item : m_items) {
        const QSize s = sizeInLine(item);
        w += s.width() + (w ? m_h : 0);
        h = std::max(h, s.height());
    }
    return {w, h};
}

QSize FlowLayout::minimumSize() const
{
    QSize s;
    for (QLayoutItem* item : m_items)
        s = s.expandedTo(item->minimumSize());
    return s;
}

int FlowLayout::arrange(const QRect& rect, bool measureOnly) const
{
    const bool rtl = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
    const bool atEnd = (m_alignment & Qt::AlignTrailing) || (m_alignment & Qt::AlignRight);
    QList<QList<QLayoutItem*>> lines{{}};
    int lineWidth = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const int w = item->sizeHint().width();
        if (!lines.last().isEmpty() && lineWidth + m_h + w > rect.width()) {
            lines.append(QList<QLayoutItem*>());
            lineWidth = 0;
        }
        lineWidth += (lines.last().isEmpty() ? 0 : m_h) + w;
        lines.last().append(item);
    }
    int y = rect.y();
    for (const auto& line : lines) {
        if (line.isEmpty())
            continue;
        int total = 0, height = 0;
        for (QLayoutItem* item : line) {
            const QSize s = sizeInLine(item);
            total += s.width() + (total ? m_h : 0);
            height = std::max(height, s.height());
        }
        // Start edge: left in LTR, right in RTL; end edge the other one.
        const bool fromRight = atEnd != rtl;
        int x = fromRight ? rect.right() + 1 - total : rect.x();
        const QList<QLayoutItem*> ordered = rtl ? QList<QLayoutItem*>(line.rbegin(), line.rend()) : line;
        for (QLayoutItem* item : ordered) {
            const QSize s = sizeInLine(item);
            if (!measureOnly)
                item->setGeometry(QRect(QPoint(x, y + (height - s.height()) / 2), s));
            x += s.width() + m_h;
        }
        y += height + m_v;
    }
    return y - rect.y() - (y > rect.y() ? m_v : 0);
}

}  // namespace selvo::ui
