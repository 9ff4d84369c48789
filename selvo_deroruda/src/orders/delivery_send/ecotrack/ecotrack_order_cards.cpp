#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_order_cards.h"

#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/item_keys.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/bulk_send_core.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_risk_banner.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"

#include <QFontMetricsF>
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace selvo::ui {

namespace {

constexpr int kCardPadding = 12;
constexpr int kLineHeight = 17;
constexpr int kCardGap = 8;
constexpr int kTrailingWidth = 96;

QColor statusColor(BulkRowStatus status, const Theme& theme)
{
    switch (status) {
    case BulkRowStatus::pending:
        return theme.colors.outline;
    case BulkRowStatus::validating:
    case BulkRowStatus::sending:
        return QColor(0x19, 0x76, 0xD2);
    case BulkRowStatus::success:
        return QColor(0x2E, 0x7D, 0x32);
    case BulkRowStatus::failed:
        return QColor(0xD3, 0x2F, 0x2F);
    case BulkRowStatus::skipped:
        return QColor(0xEF, 0x6C, 0x00);
    case BulkRowStatus::unknown:
        return QColor(0x6A, 0x1B, 0x9A);
    }
    return theme.colors.outline;
}

Glyph statusGlyph(BulkRowStatus status)
{
    switch (status) {
    case BulkRowStatus::pending:
        return icons::rounded("schedule");
    case BulkRowStatus::success:
        return icons::rounded("check_circle");
    case BulkRowStatus::failed:
        return icons::rounded("error");
    case BulkRowStatus::skipped:
        return icons::rounded("skip_next", true);
    case BulkRowStatus::unknown:
        return icons::rounded("help");
    default:
        break;
    }
    return icons::rounded("sync");
}

int statusLineLimit(BulkRowStatus status) { return status == BulkRowStatus::failed ? 12 : 2; }

QFont cardFont(int pixelSize, int weight = QFont::Normal)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    return font;
}

std::vector<QString> fieldErrorLinesOf(const BulkSendCore& state, const BulkSendRow& row)
{
    std::vector<QString> lines;
    if (!row.fieldErrors)
        return lines;
    for (const auto& [key, messages] : *row.fieldErrors) {
        if (lines.size() == state.fieldErrorLineLimit())
            break;
        if (!messages.empty())
            lines.push_back(QString::fromStdString(state.fieldErrorLine(key, messages.front())));
    }
    return lines;
}

// Lays `text` out in `width`, at most `maxLines` lines, the last one elided;
// paints it at `origin` when a painter is given. Answers the height used.
int wrappedText(QPainter* painter, const QString& text, const QFont& font, double width, int maxLines, QPointF origin,
                Qt::LayoutDirection direction)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(direction);
    option.setAlignment(direction == Qt::RightToLeft ? (Qt::AlignRight | Qt::AlignAbsolute) : Qt::AlignLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    double y = 0;
    std::vector<std::pair<QTextLine, double>> kept;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += kLineHeight;
        kept.emplace_back(line, y);
        if (++lines == maxLines)
            break;
    }
    layout.endLayout();
    if (painter && !kept.empty()) {
        const QTextLine last = kept.back().first;
        const bool cut = last.textStart() + last.textLength() < text.size();
        for (std::size_t i = 0; i + (cut ? 1 : 0) < kept.size(); ++i)
            kept[i].first.draw(painter, origin);
        if (cut) {
            const QFontMetricsF metrics(font);
            const QString rest = elidedInOwnDirection(QFontMetricsF(metrics), text.mid(last.textStart()), width);
            const QRectF box(origin.x(), origin.y() + last.position().y(), width, kLineHeight);
            painter->setFont(font);
            painter->drawText(box, Qt::AlignVCenter | startSide(direction),
                              rest);
        }
    }
    return lines * kLineHeight;
}

struct CardParts {
    QRectF banner;
    QRectF card;
    QRectF mark;
    QRectF body;
    QRectF trailing;
};

CardParts cardParts(const QRect& item, const BulkSendRow& row, Qt::LayoutDirection direction)
{
    CardParts parts;
    QRectF outer = QRectF(item).adjusted(0, 0, 0, -kCardGap);
    if (ecotrackReturnRiskOf(row.order.metadata.json())) {
        parts.banner = QRectF(outer.left(), outer.top(), outer.width(), kEcotrackRiskBannerHeight);
        outer.setTop(outer.top() + kEcotrackRiskBannerHeight + 4);
    }
    parts.card = outer.adjusted(0.5, 0.5, -0.5, -0.5);
    const QRectF inner = outer.adjusted(kCardPadding, kCardPadding, -kCardPadding, -kCardPadding);
    const QRectF mark(inner.left(), inner.top(), 40, 40);
    const QRectF trailing(inner.right() - kTrailingWidth, inner.top() + 4, kTrailingWidth, 32);
    const QRectF body(mark.right() + 12, inner.top(), trailing.left() - 12 - mark.right() - 12, inner.height());
    parts.mark = mirrored(mark, outer, direction);
    parts.trailing = mirrored(trailing, outer, direction);
    parts.body = mirrored(body, outer, direction);
    return parts;
}

bool hasTrailingButton(const BulkSendRow& row)
{
    return (row.status == BulkRowStatus::success && row.trackingCode) || row.retryable();
}

const BulkSendRow& rowOf(const QModelIndex& index)
{
    return static_cast<const BulkRowsModel*>(index.model())->state()->row(std::size_t(index.row()));
}

// The copy button of a sent card, at the end side of its trailing part.
QRectF copyButton(const QRectF& trailing, Qt::LayoutDirection direction)
{
    return {direction == Qt::RightToLeft ? trailing.left() : trailing.right() - 32, trailing.top(), 32, 32};
}

}  // namespace

int orderCardHeight(const BulkSendCore& state, int index)
{
    const BulkSendRow& row = state.row(std::size_t(index));
    const int width = 600 - 32 - 2 * kCardPadding - 40 - 24 - kTrailingWidth;
    const int status = wrappedText(nullptr, QString::fromStdString(state.statusMessage(std::size_t(index))),
                                   cardFont(12), width, statusLineLimit(row.status), {}, Qt::LeftToRight);
    const int errors = int(fieldErrorLinesOf(state, row).size()) * kLineHeight;
    int height = 2 * kCardPadding + 22 + kLineHeight + 2 + status + errors;
    height = std::max(height, 2 * kCardPadding + 48);
    if (ecotrackReturnRiskOf(row.order.metadata.json()))
        height += kEcotrackRiskBannerHeight + 4;
    return height + kCardGap;
}

BulkRowsModel::BulkRowsModel(const BulkSendCore* state, QObject* parent) : QAbstractListModel(parent), m_state(state)
{
    for (int i = 0; i < int(state->size()); ++i)
        m_heights.push_back(orderCardHeight(*state, i));
    connect(state, &BulkSendCore::rowChanged, this, &BulkRowsModel::onRowChanged);
}

int BulkRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_state->size()); }

QVariant BulkRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_state->size()))
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromStdString(m_state->row(std::size_t(index.row())).order.id);
    if (role == Qt::SizeHintRole)
        return QSize(0, m_heights[std::size_t(index.row())]);
    return {};
}

void BulkRowsModel::onRowChanged(int row)
{
    if (row < 0 || row >= int(m_heights.size()))
        return;
    const int height = orderCardHeight(*m_state, row);
    if (height != m_heights[std::size_t(row)]) {
        m_heights[std::size_t(row)] = height;
        // One relayout per event-loop turn, however many rows grew.
        if (!m_relayoutQueued) {
            m_relayoutQueued = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_relayoutQueued = false;
                    emit layoutChanged();
                },
                Qt::QueuedConnection);
        }
    }
    emit dataChanged(index(row), index(row));
}

void OrderCardDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = static_cast<const BulkRowsModel*>(index.model());
    const BulkSendCore& state = *model->state();
    const BulkSendRow& row = state.row(std::size_t(index.row()));
    const Theme& theme = RootScope::themeOf(option.widget);
    const Qt::LayoutDirection dir = option.direction;
    const CardParts parts = cardParts(option.rect, row, dir);
    const QColor color = statusColor(row.status, theme);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    if (const auto risk = ecotrackReturnRiskOf(row.order.metadata.json())) {
        QPainterPath clip = roundedRect(parts.banner, 8);
        p->save();
        p->setClipPath(clip);
        paintEcotrackRiskBanner(*p, parts.banner, *risk, returnRiskText(storesTexts(option.widget), *risk), dir);
        p->restore();
    }
    const QPainterPath card = roundedRect(parts.card, 12);
    if (row.status == BulkRowStatus::pending) {
        p->fillPath(card, withOpacity(theme.colors.surfaceContainer, 0.3));
        p->setPen(QPen(theme.colors.outline, 1));
    } else {
        p->fillPath(card, withOpacity(color, 0.1));
        p->setPen(QPen(color, 1));
    }
    p->drawPath(card);

    // Leading mark.
    p->setPen(Qt::NoPen);
    p->setBrush(withOpacity(color, 0.2));
    p->drawEllipse(parts.mark);
    if (row.status == BulkRowStatus::validating || row.status == BulkRowStatus::sending) {
        p->setPen(QPen(color, 2.5, Qt::SolidLine, Qt::RoundCap));
        p->setBrush(Qt::NoBrush);
        p->drawArc(parts.mark.adjusted(11, 11, -11, -11), 90 * 16, -270 * 16);
    } else {
        paintGlyph(*p, parts.mark, statusGlyph(row.status), color, 22, dir == Qt::RightToLeft);
    }

    // Body: name and total, id, status, field errors.
    const QRectF body = parts.body;
    const bool rtl = dir == Qt::RightToLeft;
    const int start = startSide(dir);
    const int end = endSide(dir);
    const QString name = row.order.customerName ? QString::fromStdString(*row.order.customerName) : m_texts.noName;
    const QString total = dinarsText(row.order.total.toDouble(), RootScope::translationsOf(option.widget));
    const QFont titleFont = cardFont(14, QFont::DemiBold);
    p->setFont(titleFont);
    p->setPen(theme.colors.onSurface);
    const QRectF titleRow(body.left(), body.top(), body.width(), 22);
    const double totalWidth = QFontMetricsF(titleFont).horizontalAdvance(total) + 8;
    p->drawText(titleRow, Qt::AlignVCenter | end, total);
    p->drawText(titleRow.adjusted(rtl ? totalWidth : 0, 0, rtl ? 0 : -totalWidth, 0), Qt::AlignVCenter | start,
                elidedInOwnDirection(QFontMetricsF(titleFont), name, body.width() - totalWidth));
    p->setFont(cardFont(11));
    p->setPen(theme.colors.onSurfaceVariant);
    p->drawText(QRectF(body.left(), titleRow.bottom(), body.width(), kLineHeight), Qt::AlignVCenter | start,
                QString::fromStdString(row.order.id));
    double y = titleRow.bottom() + kLineHeight + 2;
    p->setPen(color == theme.colors.outline ? theme.colors.onSurfaceVariant : color);
    y += wrappedText(p, QString::fromStdString(state.statusMessage(std::size_t(index.row()))), cardFont(12),
                     body.width(), statusLineLimit(row.status), QPointF(body.left(), y), dir);
    p->setPen(theme.colors.error);
    p->setFont(cardFont(12));
    for (const auto& line : fieldErrorLinesOf(state, row)) {
        p->drawText(QRectF(body.left(), y, body.width(), kLineHeight), Qt::AlignVCenter | start,
                    elidedInOwnDirection(QFontMetricsF(cardFont(12)), line, body.width()));
        y += kLineHeight;
    }

    // Trailing action.
    const QRectF trailing = parts.trailing;
    if (row.status == BulkRowStatus::success && row.trackingCode) {
        paintGlyph(*p, copyButton(trailing, dir), icons::copy(), color, 20);
    } else if (row.retryable()) {
        const QPainterPath pill = roundedRect(trailing, 16);
        // The container's own alpha (a tint in some themes), not a fixed one: the label stays readable.
        p->fillPath(pill, theme.colors.secondaryContainer);
        const QRectF icon(trailing.left() + 8, trailing.top() + 8, 16, 16);
        const QRectF label(trailing.left() + 28, trailing.top(), trailing.width() - 34, trailing.height());
        paintGlyph(*p, mirrored(icon, trailing, dir), icons::rounded("refresh"), theme.colors.onSecondaryContainer, 16);
        p->setPen(theme.colors.onSecondaryContainer);
        p->setFont(cardFont(12, QFont::Medium));
        p->drawText(mirrored(label, trailing, dir), Qt::AlignCenter, m_texts.retry);
    } else if (row.status == BulkRowStatus::pending) {
        const QRectF icon(rtl ? trailing.left() : trailing.right() - 24, trailing.top() + 4, 24, 24);
        paintGlyph(*p, icon, icons::rounded("edit"), theme.colors.outline, 18);
    }
    const auto* list = qobject_cast<const OrderCardList*>(option.widget);
    if (list && list->currentIndex() == index && showsFocusMark(list)) {
        if (list->keyPart() == 2 && hasTrailingButton(row))
            paintItemFocusMark(*p, row.retryable() ? trailing : copyButton(trailing, dir).adjusted(-2, -2, 2, 2),
                               row.retryable() ? 16 : 18, list);
        else
            paintItemFocusMark(*p, parts.card, 12, list);
    }
    p->restore();
}

QSize OrderCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    return index.data(Qt::SizeHintRole).toSize();
}

int OrderCardDelegate::partAt(const QRect& itemRect, const QModelIndex& index, const QPoint& point,
                              Qt::LayoutDirection direction) const
{
    const auto* model = static_cast<const BulkRowsModel*>(index.model());
    const BulkSendRow& row = model->state()->row(std::size_t(index.row()));
    const CardParts parts = cardParts(itemRect, row, direction);
    if (hasTrailingButton(row) && parts.trailing.contains(point))
        return 2;
    return parts.card.contains(point) ? 1 : 0;
}

bool OrderCardDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                    const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const int part = partAt(option.rect, index, mouse->position().toPoint(), option.direction);
    if (part != 0)
        run(index, part);
    return part != 0;
}

bool OrderCardDelegate::hasPart(const QModelIndex& index, int part)
{
    const BulkSendRow& row = rowOf(index);
    if (part == 2)
        return hasTrailingButton(row);
    return part == 1 && row.status != BulkRowStatus::success && row.status != BulkRowStatus::skipped;
}

void OrderCardDelegate::run(const QModelIndex& index, int part) const
{
    if (!hasPart(index, part))
        return;
    if (part == 2 && rowOf(index).retryable()) {
        if (onRetry)
            onRetry(index.row());
    } else if (part == 2) {
        if (onCopyTracking)
            onCopyTracking(index.row());
    } else if (onEdit) {
        onEdit(index.row());
    }
}

OrderCardList::OrderCardList(QWidget* parent) : QListView(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setProperty("ownFocusMark", true);
}

void OrderCardList::keyPressEvent(QKeyEvent* event)
{
    const int count = model() ? model()->rowCount() : 0;
    auto* cards = qobject_cast<OrderCardDelegate*>(itemDelegate());
    if (count == 0 || !cards) {
        QListView::keyPressEvent(event);
        return;
    }
    const int at = currentIndex().isValid() ? currentIndex().row() : 0;
    const QModelIndex current = model()->index(at, 0);
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const int forward = layoutDirection() == Qt::RightToLeft ? Qt::Key_Left : Qt::Key_Right;
    const int backward = forward == Qt::Key_Left ? Qt::Key_Right : Qt::Key_Left;
    const auto show = [&](const QModelIndex& index, int part) {
        markFocusForKeys(this);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        m_keyPart = part;
        scrollTo(index);
    };
    if (const std::optional<int> to = itemStep(event, at, count, 1, layoutDirection(), pageRows(this, visualRect(current).height()))) {
        show(model()->index(*to, 0), 1);
    } else if (plain && event->key() == forward && OrderCardDelegate::hasPart(current, 2)) {
        show(current, 2);
    } else if (plain && event->key() == backward) {
        show(current, 1);
    } else if (isRunKey(event)) {
        // A card not shown as current (the list focused by a click or the code,
        // the card scrolled away) is only shown: the next key runs it.
        if (!currentItemShown(this, currentIndex() == current && viewport()->rect().intersects(visualRect(current))))
            show(current, m_keyPart);
        else if (!event->isAutoRepeat())
            cards->run(current, m_keyPart == 2 && OrderCardDelegate::hasPart(current, 2) ? 2 : 1);
    } else if (isWalkKey(event)) {
        // No button on this card, or a modified key: the list has no selection to extend.
    } else {
        QListView::keyPressEvent(event);
        return;
    }
    event->accept();
    viewport()->update();
}

void OrderCardList::focusInEvent(QFocusEvent* event)
{
    QListView::focusInEvent(event);
    // The keys start from a card in view.
    if (model() && model()->rowCount() > 0 &&
        (!currentIndex().isValid() || !viewport()->rect().intersects(visualRect(currentIndex())))) {
        const QModelIndex top = indexAt(QPoint(viewport()->width() / 2, 4));
        selectionModel()->setCurrentIndex(top.isValid() ? top : model()->index(0, 0), QItemSelectionModel::NoUpdate);
        m_keyPart = 1;
    }
    viewport()->update();
}

void OrderCardList::focusOutEvent(QFocusEvent* event)
{
    QListView::focusOutEvent(event);
    viewport()->update();
}

}  // namespace selvo::ui
