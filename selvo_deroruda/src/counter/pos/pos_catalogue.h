#pragma once

#include "selvo/products/product.h"

#include <QAbstractScrollArea>
#include <QSet>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace selvo::ui::pos {

// A price as the API sent it, the store's symbol right after.
[[nodiscard]] QString priceText(const Product& product, const QString& symbol);

// The catalogue grid: painted product cards, `columns` across, spacing 1,
// tiles 0.7 as wide as tall; a card in the cart is tinted and carries the
// delete button over its picture.
class ProductGrid final : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ProductGrid(QWidget* parent = nullptr);

    void setProducts(std::vector<Product> products, QString symbol);
    void setColumns(int columns);
    void setInCart(QSet<QString> ids);
    [[nodiscard]] int columns() const { return m_columns; }
    [[nodiscard]] const std::vector<Product>& products() const { return m_products; }
    // The card rectangle of product `index` in viewport coordinates, and its delete button.
    [[nodiscard]] QRectF tileRect(int index) const;
    [[nodiscard]] QRectF deleteRect(int index) const;

    std::function<void(const Product&)> onAdd;
    std::function<void(const Product&)> onRemove;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    [[nodiscard]] double tileWidth() const;
    [[nodiscard]] double tileHeight() const { return tileWidth() / 0.7; }
    void updateRange();

    std::vector<Product> m_products;
    QString m_symbol;
    QSet<QString> m_inCart;
    int m_columns = 4;
};

// The strip of recent products: 140-wide painted entries, 60 high, scrolled sideways.
class RecentStrip final : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit RecentStrip(QWidget* parent = nullptr);
    void setProducts(std::vector<Product> products, QString symbol);
    [[nodiscard]] QRectF entryRect(int index) const;
    std::function<void(const Product&)> onTap;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateRange();
    std::vector<Product> m_products;
    QString m_symbol;
};

// Round picture of a product (a circle, or a rounded square when `radius` is given).
void paintProductPicture(QPainter& painter, const QRectF& rect, const std::optional<std::string>& url,
                         QWidget* requester, double iconSize, double radius = -1);

}  // namespace selvo::ui::pos
