#pragma once

// The variant tree editor: a card per level with its reorderable options, an
// option tile per option (value preview, inline price, edit, delete, nested
// level). It holds no copy of the tree: every edit is reported as a new root,
// and the host hands the new root back through setRoot, which keeps the tiles
// whose key (index, name, value) did not change.

#include "selvo/products/product_variant.h"

#include <QCoroTask>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace selvo::ui {

class ReorderableColumn;
class SelvoCard;

namespace variants {

class VariantNodeTile;

class VariantTree final : public QWidget {
    Q_OBJECT
public:
    VariantTree(ProductVariant root, QStringList productImages, std::function<void(ProductVariant)> onChanged,
                QWidget* parent = nullptr);
    void setRoot(const ProductVariant& root);
    [[nodiscard]] VariantNodeTile* rootTile() const { return m_root; }

private:
    VariantNodeTile* m_root;
};

class VariantOptionTile;

// One level: header (name, settings, fold), the option list or its empty state, "Add option".
class VariantNodeTile final : public QWidget {
    Q_OBJECT
public:
    VariantNodeTile(ProductVariant level, QStringList productImages, std::function<void(ProductVariant)> onChanged,
                    QWidget* parent = nullptr);
    void setLevel(const ProductVariant& level);
    [[nodiscard]] const ProductVariant& level() const { return m_level; }
    [[nodiscard]] const QList<VariantOptionTile*>& optionTiles() const { return m_tiles; }
    [[nodiscard]] ReorderableColumn* optionColumn() const { return m_column; }
    [[nodiscard]] bool isExpanded() const { return m_expanded; }

    void addOption();
    void moveOption(int oldIndex, int dropPosition);
    QCoro::Task<> openSettings();

protected:
    void changeEvent(QEvent* event) override;

private:
    void report(const ProductVariant& level);
    void rebuildTiles();
    void retranslate();
    void setExpanded(bool expanded);

    ProductVariant m_level;
    QStringList m_images;
    std::function<void(ProductVariant)> m_onChanged;
    bool m_expanded = true;
    QLabel* m_name;
    QWidget* m_body;
    ReorderableColumn* m_column;
    QWidget* m_empty;
    QLabel* m_emptyText;
    QWidget* m_add;
    QList<VariantOptionTile*> m_tiles;
};

// One option: drag indicator, name, value preview, inline price, Edit, Delete; unfolded the nested level.
class VariantOptionTile final : public QWidget {
    Q_OBJECT
public:
    VariantOptionTile(ProductVariantOption option, int index, QStringList productImages,
                      std::function<void(ProductVariantOption)> onChanged, std::function<void()> onDelete,
                      QWidget* parent = nullptr);
    void setOption(const ProductVariantOption& option);
    [[nodiscard]] const ProductVariantOption& option() const { return m_option; }
    [[nodiscard]] int index() const { return m_index; }
    [[nodiscard]] QString key() const;
    [[nodiscard]] QLineEdit* priceField() const { return m_price; }
    [[nodiscard]] VariantNodeTile* childTile() const { return m_child; }
    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);

    QCoro::Task<> edit();
    QCoro::Task<> confirmDelete();
    void addSubOptions();
    QCoro::Task<> confirmRemoveSubOptions();

private:
    void report(const ProductVariantOption& option);
    void refreshPreview();
    void refreshSubLevel();

    ProductVariantOption m_option;
    int m_index;
    QStringList m_images;
    std::function<void(ProductVariantOption)> m_onChanged;
    std::function<void()> m_onDelete;
    bool m_expanded = false;
    SelvoCard* m_card;
    QLabel* m_name;
    QWidget* m_preview;
    QLineEdit* m_price;
    QWidget* m_body;
    QVBoxLayout* m_bodyLayout;
    VariantNodeTile* m_child = nullptr;
    QWidget* m_addSub = nullptr;
    QWidget* m_removeSub = nullptr;
};

// The level settings dialog: the changed level, none when cancelled.
QCoro::Task<std::optional<ProductVariant>> showVariantSettingsDialog(QWidget* context, ProductVariant level);
// The option settings dialog: the changed option, none when cancelled.
QCoro::Task<std::optional<ProductVariantOption>> showOptionSettingsDialog(QWidget* context, ProductVariantOption option,
                                                                          QStringList productImages);
// The small preview of an option's value in its tile (at most 72 wide).
[[nodiscard]] QWidget* optionValuePreview(QWidget* parent, VariantOptionType type, const QString& valueText);

}  // namespace variants
}  // namespace selvo::ui
