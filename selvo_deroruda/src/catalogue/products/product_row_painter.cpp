#include "selvo_deroruda/src/catalogue/products/product_row_painter.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_dashboard.h"
#include "selvo_deroruda/i18n/strings_app_products.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_products_view.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/src/catalogue/products/model_tile.h"
#include "selvo_deroruda/src/catalogue/products/product_lor_chart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <cmath>

namespace selvo::ui {

using products_list::Column;

namespace {

constexpr double kChartGap = 6;

double chartSlotWidth()
{
    return kProductLorChartWidth + 2 * kChartGap;
}

std::vector<QRectF> rowCellRects(const QRectF& content, const std::vector<Column>& columns, Qt::LayoutDirection direction)
{
    std::vector<QRectF> rects;
    for (const auto& [x, w] : products_list::columnSpans(columns, content.width()))
        rects.push_back(mirrored(QRectF(content.left() + x, content.top(), w, content.height()), content, direction));
    return rects;
}

// The start or end part of `cell` `extent` wide.
QRectF startPart(const QRectF& cell, double extent, Qt::LayoutDirection d)
{
    return d == Qt::RightToLeft ? QRectF(cell.right() - extent, cell.top(), extent, cell.height())
                                : QRectF(cell.left(), cell.top(), extent, cell.height());
}
QRectF endPart(const QRectF& cell, double extent, Qt::LayoutDirection d)
{
    return startPart(cell, extent, d == Qt::RightToLeft ? Qt::LeftToRight : Qt::RightToLeft);
}

QRectF checkboxRect(const QRectF& cell)
{
    return QRectF(cell.center().x() - 9, cell.center().y() - 9, 18, 18);
}

QRectF chartRect(const QRectF& nameCell, Qt::LayoutDirection d)
{
    const QRectF slot = endPart(nameCell, chartSlotWidth(), d);
    return QRectF(slot.center().x() - kProductLorChartWidth / 2, slot.center().y() - kProductLorChartHeight / 2,
                  kProductLorChartWidth, kProductLorChartHeight);
}

QRectF statusChipRect(const QRectF& cell, const QString& label, const QFont& font, Qt::LayoutDirection d)
{
    const double textWidth = std::max(50.0, double(QFontMetricsF(font).horizontalAdvance(label)));
    const double width = std::min(cell.width(), 8 + 16 + 6 + textWidth + 10);
    const QRectF part = startPart(cell, width, d);
    return QRectF(part.left(), cell.center().y() - 13, width, 26);
}

QRectF actionsRect(const QRectF& cell)
{
    return QRectF(cell.center().x() - 18, cell.center().y() - 18, 36, 36);
}

// Up to `lines` lines of `text` in `rect`, the last one cut with an ellipsis.
void drawWrapped(QPainter& p, const QRectF& rect, const QString& text, const QFont& font, int lines, Qt::LayoutDirection d)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(d);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const QFontMetricsF metrics(font);
    QStringList shown;
    layout.beginLayout();
    for (int i = 0; i < lines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(rect.width());
        const QString part = text.mid(line.textStart(), line.textLength());
        if (i == lines - 1 && line.textStart() + line.textLength() < text.size())
            shown << elidedInOwnDirection(QFontMetricsF(metrics), text.mid(line.textStart()), rect.width());
        else
            shown << part.trimmed();
    }
    layout.endLayout();
    p.setFont(font);
    const double lineHeight = metrics.height();
    const int align = startSide(d) | Qt::AlignVCenter;
    double y = rect.top();
    for (const QString& line : shown) {
        p.drawText(QRectF(rect.left(), y, rect.width(), lineHeight), align, line);
        y += lineHeight;
    }
}

void paintImageCell(QPainter& p, const QRectF& cell, const ProductRowInputs& in, const Theme& theme)
{
    const QRectF box = startPart(cell, 48, in.direction).adjusted(0, 0, 0, 0);
    const QRectF square(box.left(), cell.center().y() - 24, 48, 48);
    const QPainterPath shape = squircle(square, 13);
    p.fillPath(shape, theme.colors.surfaceContainerHighest);
    const QString url = in.product->photoUrl ? QString::fromStdString(*in.product->photoUrl).trimmed() : QString();
    std::optional<QImage> image;
    if (!url.isEmpty() && in.image)
        image = in.image(url, QSize(96, 96));
    if (image && !image->isNull()) {
        const QSizeF size = image->size();
        const double scale = std::max(square.width() / size.width(), square.height() / size.height());
        const QSizeF shown(square.width() / scale, square.height() / scale);
        p.save();
        p.setClipPath(shape);
        p.drawImage(square, *image,
                    QRectF((size.width() - shown.width()) / 2, (size.height() - shown.height()) / 2, shown.width(), shown.height()));
        p.restore();
    } else {
        paintGlyph(p, square, icons::rounded("image"), theme.colors.onSurfaceVariant, 22);
    }
}

void paintNameCell(QPainter& p, const QRectF& cell, const ProductRowInputs& in, const Theme& theme)
{
    QRectF text = cell;
    if (in.hasStore) {
        const double slot = chartSlotWidth();
        text = startPart(cell, std::max(0.0, cell.width() - slot), in.direction);
        paintProductLorChart(p, chartRect(cell, in.direction), in.report, in.context);
    }
    const QFont nameFont = theme.text.bodyMedium.withWeight(500).font();
    const QFontMetricsF nameMetrics(nameFont);
    const bool hasSku = in.product->sku.has_value();
    const QFont skuFont = theme.text.titleSmall.font();
    const double skuHeight = hasSku ? QFontMetricsF(skuFont).height() : 0;
    const QString name = QString::fromStdString(in.product->name);
    const int nameLines = nameMetrics.horizontalAdvance(name) > text.width() ? 2 : 1;
    const double total = nameLines * nameMetrics.height() + skuHeight;
    const double top = text.center().y() - total / 2;
    p.setPen(theme.colors.onSurface);
    drawWrapped(p, QRectF(text.left(), top, text.width(), nameLines * nameMetrics.height()), name, nameFont, 2, in.direction);
    if (hasSku) {
        const QString sku = in.texts->skuLine.arg(QString::fromStdString(*in.product->sku));
        p.setFont(skuFont);
        p.setPen(theme.colors.secondary);
        const int align = startSide(in.direction) | Qt::AlignVCenter;
        p.drawText(QRectF(text.left(), top + nameLines * nameMetrics.height(), text.width(), skuHeight), align,
                   elidedInOwnDirection(QFontMetricsF(skuFont), sku, text.width()));
    }
}

void paintPriceCell(QPainter& p, const QRectF& cell, const ProductRowInputs& in, const Theme& theme)
{
    const products_list::PriceCell price = products_list::priceCellOf(*in.product, in.currencySymbol);
    const QFont main = theme.text.titleSmall.font();
    QFont small = theme.text.bodySmall.font();
    small.setPixelSize(11);
    const double h1 = QFontMetricsF(main).height();
    const double h2 = price.discount ? QFontMetricsF(small).height() : 0;
    const double top = cell.center().y() - (h1 + h2) / 2;
    const int align = startSide(in.direction) | Qt::AlignVCenter;
    p.setFont(main);
    p.setPen(theme.colors.secondary);
    p.drawText(QRectF(cell.left(), top, cell.width(), h1), align, elidedInOwnDirection(QFontMetricsF(main), price.price, cell.width()));
    if (price.discount) {
        // Laid out left to right whatever the language: a sign before the amount.
        QTextOption option{Qt::Alignment(align)};
        option.setTextDirection(Qt::LeftToRight);
        p.setFont(small);
        p.setPen(QColor(0xFFF44336));
        p.drawText(QRectF(cell.left(), top + h1, cell.width(), h2), QString(QChar(0x202A)) + *price.discount + QChar(0x202C), option);
    }
}

void paintStockCell(QPainter& p, const QRectF& cell, const ProductRowInputs& in, const Theme& theme)
{
    const products_list::StockCell stock = products_list::stockCellOf(*in.product);
    const QRectF inner = startPart(cell, std::min(120.0, cell.width()), in.direction).adjusted(8, 0, -8, 0);
    const QFont font = theme.text.titleSmall.font();
    const double h = QFontMetricsF(font).height();
    const double total = h + (stock.hasBar ? 8 : 0);
    const double top = cell.center().y() - total / 2;
    p.setFont(font);
    p.setPen(stock.color.value_or(theme.colors.onSurface));
    const int align = startSide(in.direction) | Qt::AlignVCenter;
    p.drawText(QRectF(inner.left(), top, inner.width(), h), align, stock.text);
    if (!stock.hasBar)
        return;
    const QRectF track(inner.left(), top + h + 4, inner.width(), 4);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(roundedRect(track, 2), theme.colors.surfaceContainerHighest.isValid() ? theme.colors.surfaceContainerHighest
                                                                                      : theme.colors.surface);
    const QColor bar = stock.color.value_or(theme.colors.primary);
    if (stock.ratio) {
        const double fraction = std::clamp(*stock.ratio, 0.0, 1.0);
        if (fraction > 0)
            p.fillPath(roundedRect(mirrored(QRectF(track.left(), track.top(), track.width() * fraction, track.height()), track,
                                            in.direction),
                                   2),
                       bar);
    } else {
        // The moving bar: a segment a third of the track wide sweeping across.
        const double w = track.width() / 3;
        const double x = track.left() - w + (track.width() + w) * in.phase;
        p.setClipRect(track);
        p.fillPath(roundedRect(mirrored(QRectF(x, track.top(), w, track.height()), track, in.direction), 2), bar);
    }
    p.restore();
}

void paintStatusCell(QPainter& p, const QRectF& cell, const ProductRowInputs& in, const Theme& theme)
{
    const StatusLook look = statusLook(in.product->status);
    const QString label = in.texts->statuses[std::size_t(in.product->status)];
    const QFont font = theme.text.labelLarge.font();
    const QRectF chip = statusChipRect(cell, label, font, in.direction);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = squircle(chip, 13);
    p.fillPath(shape, withOpacity(look.color, in.hovered == RowPart::status ? 0.22 : 0.12));
    const QRectF icon = startPart(chip.adjusted(8, 0, -8, 0), 16, in.direction);
    paintGlyph(p, icon, look.icon, look.color, 16);
    const QRectF text = endPart(chip.adjusted(8, 0, -10, 0), chip.width() - 8 - 16 - 6 - 10, in.direction);
    p.setFont(font);
    p.setPen(theme.colors.onSurface);
    p.drawText(text, startSide(in.direction) | Qt::AlignVCenter,
               elidedInOwnDirection(QFontMetricsF(font), label, text.width()));
    p.restore();
}

void paintSelectionCell(QPainter& p, const QRectF& cell, const ProductRowInputs& in, const Theme& theme)
{
    const QRectF box = checkboxRect(cell);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (in.selected) {
        p.fillPath(roundedRect(box, 3), theme.colors.primary);
        paintGlyph(p, box, icons::check(), theme.colors.onPrimary, 16);
    } else {
        p.setPen(QPen(in.hovered == RowPart::selection ? theme.colors.primary : theme.colors.onSurfaceVariant, 2));
        p.drawPath(roundedRect(box.adjusted(1, 1, -1, -1), 2));
    }
    p.restore();
}

void paintActionsCell(QPainter& p, const QRectF& cell, const ProductRowInputs& in, const Theme& theme)
{
    const QRectF button = actionsRect(cell);
    if (in.hovered == RowPart::actions) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath circle;
        circle.addEllipse(button);
        p.fillPath(circle, withOpacity(theme.colors.onSurface, 0.08));
        p.restore();
    }
    paintGlyph(p, button, icons::rounded("more_vert"), theme.colors.onSurfaceVariant, 22);
}

}  // namespace

StatusLook statusLook(ProductStatus status)
{
    switch (status) {
    case ProductStatus::draft: return {icons::rounded("edit_note"), QColor(0xFFFF9800)};
    case ProductStatus::published: return {icons::rounded("public"), QColor(0xFF4CAF50)};
    case ProductStatus::archived: return {icons::rounded("inventory_2"), QColor(0xFF9E9E9E)};
    case ProductStatus::unlisted: return {icons::rounded("visibility_off"), QColor(0xFF2196F3)};
    }
    return {icons::rounded("edit_note"), QColor(0xFFFF9800)};
}

ProductRowTexts productRowTexts(const QObject* context)
{
    const i18n::Translations& t = ordersTexts(context);
    const auto& s = t.productsView().filterOptions().status();
    const auto& sections = t.app().dashboard().sections().products();
    return ProductRowTexts{
        .product = sections.product(),
        .price = sections.price(),
        .stock = t.app().products().fields().stock().stock(),
        .status = t.app().products().fields().status().status(),
        .statuses = {s.draft(), s.published(), s.archived(), s.unlisted()},
        .chartLabel = t.productsView().lorPanel().open8DayOrderActivityChart(),
        .skuLine = t.g().labelled(QStringLiteral("SKU"), QStringLiteral("%1")),
    };
}

QString statusLabel(const QObject* context, ProductStatus status)
{
    return productRowTexts(context).statuses[std::size_t(status)];
}

void paintProductRow(QPainter& p, const QRectF& rowRect, const ProductRowInputs& in, const Theme& theme)
{
    const ModelTileState tile{.selected = in.selected,
                              .oddRow = in.index < 0 || in.index % 2 == 1,
                              .hovered = in.hovered != RowPart::none,
                              .pressed = in.pressed};
    const QRectF content = paintModelTile(p, rowRect, tile, theme);
    const std::vector<QRectF> cells = rowCellRects(content, *in.columns, in.direction);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        switch ((*in.columns)[i]) {
        case Column::selection: paintSelectionCell(p, cells[i], in, theme); break;
        case Column::image: paintImageCell(p, cells[i], in, theme); break;
        case Column::name: paintNameCell(p, cells[i], in, theme); break;
        case Column::price: paintPriceCell(p, cells[i], in, theme); break;
        case Column::stock: paintStockCell(p, cells[i], in, theme); break;
        case Column::status: paintStatusCell(p, cells[i], in, theme); break;
        case Column::actions: paintActionsCell(p, cells[i], in, theme); break;
        }
    }
}

QRectF productRowCellRect(const QRectF& rowRect, const std::vector<Column>& columns, Column column,
                          Qt::LayoutDirection direction)
{
    const auto at = std::find(columns.begin(), columns.end(), column);
    if (at == columns.end())
        return {};
    return rowCellRects(modelTileContentRect(rowRect), columns, direction)[std::size_t(at - columns.begin())];
}

RowPart hitProductRow(const QRectF& rowRect, const std::vector<Column>& columns, bool hasStore, QPointF position,
                      Qt::LayoutDirection direction, QRectF* partRect)
{
    if (!rowRect.contains(position))
        return RowPart::none;
    const QRectF content = modelTileContentRect(rowRect);
    const std::vector<QRectF> cells = rowCellRects(content, columns, direction);
    const auto hit = [&](RowPart, const QRectF& rect) {
        if (!rect.adjusted(-4, -4, 4, 4).contains(position))
            return false;
        if (partRect)
            *partRect = rect;
        return true;
    };
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const QRectF& cell = cells[i];
        switch (columns[i]) {
        case Column::selection:
            if (hit(RowPart::selection, QRectF(cell.left(), rowRect.top(), cell.width(), rowRect.height())))
                return RowPart::selection;
            break;
        case Column::name:
            if (hasStore && hit(RowPart::chart, chartRect(cell, direction)))
                return RowPart::chart;
            break;
        case Column::status: {
            // The chip spans at most the cell; a press anywhere on it opens the menu.
            if (hit(RowPart::status, QRectF(startPart(cell, std::min(cell.width(), 140.0), direction).left(),
                                            cell.center().y() - 13, std::min(cell.width(), 140.0), 26)))
                return RowPart::status;
            break;
        }
        case Column::actions:
            if (hit(RowPart::actions, actionsRect(cell)))
                return RowPart::actions;
            break;
        default: break;
        }
    }
    if (partRect)
        *partRect = rowRect;
    return RowPart::row;
}

void paintProductColumnHeader(QPainter& p, const QRectF& rect, const std::vector<Column>& columns,
                              const ProductRowTexts& texts, const Theme& theme, Qt::LayoutDirection direction)
{
    const QRectF inner = rect.adjusted(16, 0, -16, 0);
    const std::vector<QRectF> cells = rowCellRects(inner.adjusted(8, 0, -8, 0), columns, direction);
    p.save();
    p.setOpacity(0.5);
    p.setFont(theme.text.labelMedium.font());
    p.setPen(theme.colors.onSurface);
    const int align = startSide(direction) | Qt::AlignVCenter;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        QString text;
        QRectF cell = cells[i];
        switch (columns[i]) {
        case Column::image:
            text = texts.product;
            // Shown at its natural width, over the name column too.
            cell = startPart(cell, std::max(cell.width(), double(QFontMetricsF(p.font()).horizontalAdvance(text)) + 4), direction);
            break;
        case Column::price: text = texts.price; break;
        case Column::stock: text = texts.stock; cell = cell.adjusted(8, 0, -8, 0); break;
        case Column::status: text = texts.status; break;
        default: break;
        }
        if (!text.isEmpty())
            p.drawText(cell, align, text);
    }
    p.restore();
}

}  // namespace selvo::ui
