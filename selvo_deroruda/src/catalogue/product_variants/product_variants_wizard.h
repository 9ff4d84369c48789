#pragma once

// The variants wizard: an ordered list of attributes turned into the product's
// variant tree (one level per attribute, every combination a path), the tree
// editor below it, and every new tree reported through onChanged.

#include "selvo_deroruda/src/catalogue/product_variants/variant_rules.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace selvo::ui {

class ReorderableColumn;
class Route;

namespace variants {

class VariantTree;

class ProductVariantsWizard final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::optional<ProductVariant> initialVariant;
        QStringList productImages;
        // Each regenerated or edited tree; none once no attribute is left.
        std::function<void(std::optional<ProductVariant>)> onChanged;
        std::function<QString()> sku;  // empty: the kit's SKU generator
    };
    explicit ProductVariantsWizard(Options options, QWidget* parent = nullptr);

    [[nodiscard]] const std::vector<VariantAttribute>& attributes() const { return m_attributes; }
    [[nodiscard]] const std::optional<ProductVariant>& previewVariant() const { return m_preview; }
    [[nodiscard]] VariantTree* tree() const { return m_tree; }

    // The panel on a new attribute (no index) or on the attribute at `index`.
    QCoro::Task<> showAttributeDialog(std::optional<VariantAttribute> attribute = {}, std::optional<int> index = {});
    QCoro::Task<> confirmRemoveAttribute(int index);
    void regeneratePreview();
    void reorderAttributes(int oldIndex, int dropPosition);

protected:
    void changeEvent(QEvent* event) override;

private:
    void saveAttribute(const VariantAttribute& attribute, std::optional<int> index);
    void removeAttribute(int index);
    void onTreeChanged(ProductVariant tree);
    void render();

    Options m_options;
    std::vector<VariantAttribute> m_attributes;
    std::optional<ProductVariant> m_preview;
    QPointer<Route> m_panel;
    QWidget* m_empty;
    QWidget* m_list;
    ReorderableColumn* m_rows;
    QWidget* m_buttons;
    VariantTree* m_tree = nullptr;
    QVBoxLayout* m_column;
};

}  // namespace variants
}  // namespace selvo::ui
