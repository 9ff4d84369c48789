#pragma once

// The panel that adds or edits one attribute of the variants wizard: name,
// type, required flag and values, each value with its preview and, by type, a
// colour picker or a chooser among the product's images. It works on its own
// copy and hands the finished attribute to onSave; the wizard closes it.

#include "selvo_deroruda/src/catalogue/product_variants/variant_rules.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace selvo::ui {

class ReorderableColumn;

namespace variants {

class AttributePanel final : public QWidget {
    Q_OBJECT
public:
    AttributePanel(std::optional<VariantAttribute> initialAttribute, std::function<void(VariantAttribute)> onSave,
                   QStringList productImages, QWidget* parent = nullptr);

    [[nodiscard]] const std::vector<VariantValue>& values() const { return m_values; }
    [[nodiscard]] VariantOptionType selectedType() const { return m_type; }

    void save();
    void addValue();
    void removeValue(int index);
    void reorderValues(int oldIndex, int dropPosition);
    QCoro::Task<> selectImage(int index);
    QCoro::Task<> selectColor(int index);

private:
    void rebuildCards();
    void refreshHeader();
    void setType(VariantOptionType type);

    bool m_isNew;
    std::function<void(VariantAttribute)> m_onSave;
    QStringList m_images;
    std::vector<VariantValue> m_values;
    VariantOptionType m_type = VariantOptionType::text;
    bool m_required = false;
    QLineEdit* m_name;
    QLabel* m_headerIcon;
    QLabel* m_count;
    QLabel* m_badge;
    ReorderableColumn* m_cards;
    QList<QPushButton*> m_segments;
};

// The chooser among the product's images for one value (a 460-wide drawer).
QCoro::Task<std::optional<QString>> showValueImageChooser(QWidget* context, QStringList productImages,
                                                          std::optional<QString> selected);

}  // namespace variants
}  // namespace selvo::ui
