#include "selvo_deroruda/src/orders/order_card/order_standard_card.h"
#include "selvo_deroruda/src/kit/core/bidi.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/order_card/competition_badge.h"
#include "selvo_deroruda/src/orders/order_card/order_card_marks.h"
#include "selvo_deroruda/src/orders/order_card/order_card_rules.h"

#include <QPainter>

namespace selvo::ui {

namespace {

constexpr double kCardPadH = 12;
constexpr double kCardPadV = 10;
constexpr double kLineGap = 4;
constexpr double kPartHeight = 30;
constexpr double kRunSpacing = 3;
constexpr double kCellGap = 8;
constexpr double kStatusMaxWidth = 200;

QFont cardFont(const OrderCardContext& c, double pixels, int weight = QFont::Normal)
{
    QFont f = c.theme->text.bodyMedium.font();
    f.setPixelSize(qRound(pixels));
    f.setWeight(QFont::Weight(weight));
    return f;
}

// The parts of one card, laid out left to right in the card's own coordinates.
struct CardLayout final {
    std::vector<QRectF> cells;
    QRectF selection, status, addTag, info;
    std::vector<QRectF> tags;
    double height = 0;
};

// The status and add-tag buttons' labels: measured in the face they are drawn in.
QFont buttonLabelFont(const OrderCardContext& c)
{
    return cardFont(c, 12, QFont::Medium);
}

double statusButtonWidth(const Order& order, const OrderCardContext& c)
{
    const QString label = orderStatusLabel(*c.texts, order, customStatusMappingFor(c.store->configs, order));
    return std::min(kStatusMaxWidth, 10 + 16 + 6 + QFontMetricsF(buttonLabelFont(c)).horizontalAdvance(label) + 12);
}

double tagChipWidth(const CustomOrderTagHistory& entry, const OrderCardContext& c)
{
    if (!builtInTagMark(entry.tag.name).isEmpty())
        return 10 + 18 + 10;
    return std::min(180.0, 10 + 10 + 5 + QFontMetricsF(cardFont(c, 12)).horizontalAdvance(QString::fromStdString(entry.tag.name)) + 10);
}

double addTagWidth(const OrderCardContext& c)
{
    if (c.compact)
        return 30;
    return 10 + 18 + 4 + QFontMetricsF(buttonLabelFont(c)).horizontalAdvance(c.texts->ordersView().customTags().tag()) + 12;
}

CardLayout layoutCard(const Order& order, const OrderCardContext& c, double width)
{
    CardLayout l;
    const double inner = std::max(0.0, width - 2 * kCardPadH);

    // Table line.
    const std::vector<OrderCardColumn>& columns = c.columns ? *c.columns : defaultOrderCardColumns();
    double fixed = 0;
    int flex = 0;
    for (const OrderCardColumn& col : columns) {
        if (col.width)
            fixed += *col.width;
        else
            flex += std::max(1, col.flex);
    }
    const double gaps = columns.empty() ? 0 : kCellGap * double(columns.size() - 1);
    const double share = flex > 0 ? std::max(0.0, inner - fixed - gaps) / flex : 0;
    double x = kCardPadH;
    for (const OrderCardColumn& col : columns) {
        const double w = col.width ? *col.width : share * std::max(1, col.flex);
        l.cells.emplace_back(x, kCardPadV, w, c.tableHeight);
        x += w + kCellGap;
    }

    // Action line: a wrapping run, the information chip at the end of its last row.
    double rowTop = kCardPadV + c.tableHeight + kLineGap;
    x = kCardPadH;
    const double right = kCardPadH + inner;
    const auto place = [&](double w) {
        if (x > kCardPadH && x + w > right) {
            x = kCardPadH;
            rowTop += kPartHeight + kRunSpacing;
        }
        QRectF r(x, rowTop, std::min(w, inner), kPartHeight);
        x += r.width() + kRunSpacing;
        return r;
    };
    l.selection = place(30);
    l.status = place(statusButtonWidth(order, c));
    for (const CustomOrderTagHistory& entry : tagEntriesOf(order))
        l.tags.push_back(place(tagChipWidth(entry, c)));
    l.addTag = place(addTagWidth(c));
    if (const std::optional<QString> info = infoChipText(*c.texts, order)) {
        const double w = QFontMetricsF(cardFont(c, 12)).horizontalAdvance(*info) + 20;
        if (x + w > right && x > kCardPadH) {
            rowTop += kPartHeight + kRunSpacing;
            x = kCardPadH;
        }
        l.info = QRectF(right - std::min(w, inner), rowTop, std::min(w, inner), kPartHeight);
    }
    l.height = rowTop + kPartHeight + kCardPadV;
    return l;
}

void drawCardLabel(QPainter& p, const QRectF& r, const QString& text, const QColor& color, const QFont& font,
                   Qt::Alignment align = Qt::AlignCenter)
{
    p.setFont(font);
    p.setPen(color);
    p.drawText(r, int(align) | Qt::TextSingleLine, elidedInOwnDirection(QFontMetricsF(font), text, r.width()));
}

void paintCardContent(QPainter& p, const QRectF& local, const Order& order, const OrderCardState& state,
                      const OrderCardContext& c, const CardLayout& l)
{
    const Theme& theme = *c.theme;
    const ColorScheme& cs = theme.colors;
    const auto at = [&](const QRectF& r) { return mirrored(r, local, c.direction); };
    const Qt::Alignment leading = startSide(c.direction) | Qt::AlignVCenter;

    // The tile: rounded, tinted when selected, a touch lighter when hovered.
    const QRectF tile = local.adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = roundedRect(tile, 14);
    p.fillPath(shape, theme.cardColor.isValid() ? theme.cardColor : cs.surfaceContainerLow);
    if (state.selected)
        p.fillPath(shape, withOpacity(cs.primaryContainer, 0.45));
    else if (state.hovered)
        p.fillPath(shape, withOpacity(cs.onSurface, 0.04));
    p.setPen(QPen(state.selected ? cs.primary : withOpacity(cs.outlineVariant, 0.8), state.selected ? 1.5 : 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);

    // Table line.
    const std::vector<OrderCardColumn>& columns = c.columns ? *c.columns : defaultOrderCardColumns();
    for (std::size_t i = 0; i < columns.size() && i < l.cells.size(); ++i) {
        if (columns[i].paint) {
            p.save();
            const QRectF cell = at(l.cells[i]);
            p.setClipRect(cell);
            columns[i].paint(p, cell, order, c);
            p.restore();
        }
    }

    // Selection box.
    {
        const QRectF box = at(l.selection).adjusted(6, 6, -6, -6);
        const QPainterPath path = roundedRect(box, 4);
        if (state.selected) {
            p.fillPath(path, cs.primary);
            paintGlyph(p, box, icons::check(), cs.onPrimary, 16);
        } else {
            p.setPen(QPen(cs.onSurfaceVariant, 2));
            p.drawPath(roundedRect(box.adjusted(1, 1, -1, -1), 3));
        }
    }

    // Status button.
    {
        const std::optional<CustomStatusMapping> mapping = customStatusMappingFor(c.store->configs, order);
        const QColor background = statusButtonColor(order, mapping);
        const QColor foreground = contrastForeground(background);
        const QRectF r = at(l.status);
        p.fillPath(roundedRect(r, r.height() / 2), background);
        const QRectF icon = at(QRectF(l.status.left() + 10, l.status.top() + 7, 16, 16));
        paintOrderCardMark(p, icon, integrationMark(order, c.couriers), order.status, foreground);
        const QRectF text = at(QRectF(l.status.left() + 32, l.status.top(), l.status.width() - 32 - 12, kPartHeight));
        drawCardLabel(p, text, orderStatusLabel(*c.texts, order, mapping), foreground, buttonLabelFont(c), leading);
    }

    // Tag chips.
    const QColor defaultTag = theme.isDark() ? QColor(Qt::white) : QColor(0, 0, 0, 138);
    const List<CustomOrderTagHistory> entries = tagEntriesOf(order);
    for (std::size_t i = 0; i < entries.size() && i < l.tags.size(); ++i) {
        const CustomOrderTagHistory& entry = entries[i];
        const QColor color = tagChipColor(entry, c.store->tags, defaultTag);
        const QRectF r = at(l.tags[i]);
        p.setPen(QPen(color, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(roundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 8));
        if (const QString mark = builtInTagMark(entry.tag.name); !mark.isEmpty()) {
            const QColor markColor = entry.tag.name == "#meta" ? QColor(0x40C4FF) : color;
            paintSilhouette(p, QRectF(r.center() - QPointF(9, 9), QSizeF(18, 18)), mark, markColor);
            continue;
        }
        const QRectF dot = at(QRectF(l.tags[i].left() + 10, l.tags[i].center().y() - 5, 10, 10));
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(dot);
        const QRectF text = at(QRectF(l.tags[i].left() + 25, l.tags[i].top(), l.tags[i].width() - 35, kPartHeight));
        drawCardLabel(p, text, QString::fromStdString(entry.tag.name), color, cardFont(c, 12), leading);
    }

    // Add-tag button.
    {
        const QRectF r = at(l.addTag);
        p.setPen(QPen(cs.outline, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(roundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 8));
        if (c.compact) {
            paintGlyph(p, r, icons::rounded("add"), cs.primary, 18);
        } else {
            paintGlyph(p, at(QRectF(l.addTag.left() + 10, l.addTag.top() + 6, 18, 18)), icons::rounded("add"),
                       cs.primary, 18);
            drawCardLabel(p, at(QRectF(l.addTag.left() + 32, l.addTag.top(), l.addTag.width() - 40, kPartHeight)),
                          c.texts->ordersView().customTags().tag(), cs.primary, buttonLabelFont(c), leading);
        }
    }

    // Information chip.
    if (const std::optional<QString> info = infoChipText(*c.texts, order); info && !l.info.isEmpty())
        drawCardLabel(p, at(l.info), *info, withOpacity(cs.onSurface, 0.6), cardFont(c, 12));
}

}  // namespace

double OrderStandardCard::height(const Order& order, const OrderCardContext& context, double width)
{
    return layoutCard(order, context, width).height;
}

void OrderStandardCard::paint(QPainter* painter, const QRectF& rect, const Order& order, const OrderCardState& state,
                              const OrderCardContext& context)
{
    const CardLayout layout = layoutCard(order, context, rect.width());
    const QRectF local(QPointF(0, 0), rect.size());
    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(rect.topLeft());
    if (!isCompetitionBlurred(*context.store, order)) {
        paintCardContent(p, local, order, state, context, layout);
        p.restore();
        return;
    }
    // Blurred under the surface colour at half opacity, with the badge centred on it.
    const double ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    QImage content(QSize(qCeil(rect.width() * ratio) + 20, qCeil(rect.height() * ratio) + 20),
                   QImage::Format_ARGB32_Premultiplied);
    content.setDevicePixelRatio(ratio);
    content.fill(Qt::transparent);
    {
        QPainter cp(&content);
        cp.setRenderHint(QPainter::Antialiasing);
        cp.translate(10 / ratio, 10 / ratio);
        OrderCardState plain = state;
        plain.hovered = false;
        paintCardContent(cp, local, order, plain, context, layout);
    }
    QImage soft = blurred(content, 5 * ratio);
    soft.setDevicePixelRatio(ratio);
    p.setClipPath(roundedRect(local, 14));
    p.drawImage(QPointF(-10 / ratio, -10 / ratio), soft);
    p.fillRect(local, withOpacity(context.theme->colors.surface, 0.5));
    const auto& t = context.texts->ordersView().orderStatus().competition();
    paintCompetitionBadge(p, local, state.pulse, t.confirmedByAnotherTeamMember(), t.beFasterConfirmOrdersBeforeOthers(),
                          state.badgePicture, context.direction);
    p.restore();
}

OrderCardHit OrderStandardCard::hitTest(const QPointF& point, const QRectF& rect, const Order& order,
                                        const OrderCardContext& context)
{
    if (!rect.contains(point) || isCompetitionBlurred(*context.store, order))
        return {};
    const CardLayout l = layoutCard(order, context, rect.width());
    const QRectF local(QPointF(0, 0), rect.size());
    const QPointF at = point - rect.topLeft();
    const auto hit = [&](const QRectF& r) { return mirrored(r, local, context.direction).contains(at); };
    const auto out = [&](OrderCardTarget target, const QRectF& r, int index = -1) {
        return OrderCardHit{target, index, mirrored(r, local, context.direction)};
    };
    if (hit(l.selection))
        return out(OrderCardTarget::selection, l.selection);
    if (hit(l.status))
        return out(OrderCardTarget::statusButton, l.status);
    for (std::size_t i = 0; i < l.tags.size(); ++i) {
        if (hit(l.tags[i]))
            return out(OrderCardTarget::tagChip, l.tags[i], int(i));
    }
    if (hit(l.addTag))
        return out(OrderCardTarget::addTag, l.addTag);
    return OrderCardHit{OrderCardTarget::card, -1, local};
}

QRectF OrderStandardCard::partRect(OrderCardTarget target, const QRectF& rect, const Order& order,
                                   const OrderCardContext& context, int tagIndex)
{
    const CardLayout l = layoutCard(order, context, rect.width());
    const QRectF local(QPointF(0, 0), rect.size());
    QRectF r;
    switch (target) {
    case OrderCardTarget::selection: r = l.selection; break;
    case OrderCardTarget::statusButton: r = l.status; break;
    case OrderCardTarget::addTag: r = l.addTag; break;
    case OrderCardTarget::tagChip:
        if (tagIndex >= 0 && std::size_t(tagIndex) < l.tags.size())
            r = l.tags[std::size_t(tagIndex)];
        break;
    case OrderCardTarget::card: r = local; break;
    case OrderCardTarget::none: break;
    }
    return r.isNull() ? QRectF() : mirrored(r, local, context.direction).translated(rect.topLeft());
}

}  // namespace selvo::ui
