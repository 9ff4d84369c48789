#pragma once

#include "selvo/products/product.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/catalogue/products/products_list_rules.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QPainter;
class QWidget;

namespace selvo::ui {

struct Theme;

// How a status is shown: its icon, colour and label.
struct StatusLook {
    Glyph icon;
    QColor color;
};
[[nodiscard]] StatusLook statusLook(ProductStatus status);
[[nodiscard]] QString statusLabel(const QObject* context, ProductStatus status);

// The texts a row and the column header paint, read once per language.
struct ProductRowTexts {
    QString product, price, stock, status;  // column headers
    std::array<QString, 4> statuses;        // in the order of ProductStatus
    QString chartLabel;
    QString skuLine;  // "SKU: %1" as the language writes a label and its value
};
[[nodiscard]] ProductRowTexts productRowTexts(const QObject* context);

// The parts of a row that take their own press.
enum class RowPart { none, row, selection, status, chart, actions };

struct ProductRowInputs {
    const Product* product = nullptr;
    const std::vector<products_list::Column>* columns = nullptr;
    const ProductRowTexts* texts = nullptr;
    QString currencySymbol;
    bool hasStore = false;  // the chart needs the current store
    bool selected = false;
    int index = 0;          // -1 for a row on its way out (counts as odd)
    RowPart hovered = RowPart::none;
    bool pressed = false;
    double phase = 0;       // 0..1, the moving stock bar's position
    std::function<std::optional<QImage>(const QString& url, QSize size)> image;
    const LiteOrdersReport* report = nullptr;  // the embedded or fetched report
    Qt::LayoutDirection direction = Qt::LeftToRight;
    const QWidget* context = nullptr;
};

inline constexpr double kProductRowHeight = 64;

void paintProductRow(QPainter& painter, const QRectF& rowRect, const ProductRowInputs& in, const Theme& theme);
// Where `column`'s cell stands in a row painted in `rowRect` (empty when not shown).
[[nodiscard]] QRectF productRowCellRect(const QRectF& rowRect, const std::vector<products_list::Column>& columns,
                                        products_list::Column column, Qt::LayoutDirection direction);
// The part under `position`, and its rectangle.
[[nodiscard]] RowPart hitProductRow(const QRectF& rowRect, const std::vector<products_list::Column>& columns,
                                    bool hasStore, QPointF position, Qt::LayoutDirection direction,
                                    QRectF* partRect = nullptr);
// The column header: header texts at half opacity, 20 high.
void paintProductColumnHeader(QPainter& painter, const QRectF& rect, const std::vector<products_list::Column>& columns,
                              const ProductRowTexts& texts, const Theme& theme, Qt::LayoutDirection direction);

}  // namespace selvo::ui
