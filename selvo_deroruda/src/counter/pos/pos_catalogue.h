#pragma once

#include "selvo/products/product.h"

#include <QAbstractScrollArea>
#include <QSet>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QKeyEvent;

namespace selvo::ui::pos {

// A price as the API sent it, the store's symbol right after.
[[nodiscard]] QString priceText(const Product& product, const QString& symbol);

// The product the keys are on in a painted row or grid: it follows its product
// when the list is read again, and one gone leaves its place to the next.
class ProductKeys final {
public:
    [[nodiscard]] int current(const std::vector<Product>& products) const;
    void setCurrent(const std::vector<Product>& products, int index);
    // After the list changed: the same product, else the same place, where the
    // product now standing is not the keys' own until a key makes it so.
    void follow(const std::vector<Product>& products);
    // Whether the current product is the one the keys stood on, not one in the
    // place of a product filtered out or gone: only its mark is drawn.
    [[nodiscard]] bool onItsProduct(const std::vector<Product>& products) const;
    // Whether a key may act on the current product of `view`: its mark shows,
    // on the keys' own product, `inView`. Else that product becomes the keys'
    // one, for the view to bring into view: the next key acts on it.
    [[nodiscard]] bool shownIn(QWidget* view, const std::vector<Product>& products, bool inView);
    // What a key does: moves to another product (itemStep; Page Up and Page
    // Down go `pageRows` rows, none: the view scrolls), runs the current
    // one (Enter or Space; a held key runs it once), shows it when it did not
    // show (shownIn), or nothing.
    enum class Outcome { none, moved, shown, run, held };
    [[nodiscard]] Outcome press(const QKeyEvent* event, const std::vector<Product>& products, int columns,
                                QWidget* view, bool inView, int pageRows = 0);

private:
    int m_index = 0;
    std::string m_id;
};

// The catalogue grid: painted product cards, `columns` across, spacing 1,
// tiles 0.7 as wide as tall; a card in the cart is tinted and carries the
// delete button over its picture. One Tab stop: the arrows, Page Up and Down,
// Home and End walk the cards, Enter or Space adds the current one, Delete takes its line away.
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
    // The card the keys are on; -1 without cards.
    [[nodiscard]] int current() const { return m_keys.current(m_products); }

    std::function<void(const Product&)> onAdd;
    std::function<void(const Product&)> onRemove;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    [[nodiscard]] double tileWidth() const;
    [[nodiscard]] double tileHeight() const { return tileWidth() / 0.7; }
    void updateRange();
    void showCurrent();

    std::vector<Product> m_products;
    QString m_symbol;
    QSet<QString> m_inCart;
    int m_columns = 4;
    ProductKeys m_keys;
};

// The strip of recent products: 140-wide painted entries, 60 high, scrolled
// sideways. One Tab stop: the arrows, Page Up and Down (by the entries that
// show), Home and End walk it, Enter or Space adds.
class RecentStrip final : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit RecentStrip(QWidget* parent = nullptr);
    void setProducts(std::vector<Product> products, QString symbol);
    [[nodiscard]] QRectF entryRect(int index) const;
    [[nodiscard]] int current() const { return m_keys.current(m_products); }
    std::function<void(const Product&)> onTap;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void updateRange();
    void showCurrent();
    std::vector<Product> m_products;
    QString m_symbol;
    ProductKeys m_keys;
};

// Round picture of a product (a circle, or a rounded square when `radius` is given).
void paintProductPicture(QPainter& painter, const QRectF& rect, const std::optional<std::string>& url,
                         QWidget* requester, double iconSize, double radius = -1);

}  // namespace selvo::ui::pos
