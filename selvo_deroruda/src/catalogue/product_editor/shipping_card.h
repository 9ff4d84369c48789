#pragma once

#include "selvo_deroruda/src/catalogue/product_editor/product_editor_calls.h"

#include <QCoroTask>
#include <QWidget>

class QLabel;

namespace selvo::ui {

class ProductEditorModel;

// The shipping card of the side column: the store's shipping methods while it
// has no selected country, else its shipping prices; a tap opens the panel
// that chooses one (or the store's default) and adds, edits or deletes them
// through the editor's shipping calls.
class ShippingCard final : public QWidget {
    Q_OBJECT
public:
    ShippingCard(ProductEditorModel& model, ProductEditorCallsRef calls, QWidget* parent = nullptr);
    [[nodiscard]] bool showsPrices() const;
    void render();
    QCoro::Task<> openPanel();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    ProductEditorModel& m_model;
    ProductEditorCallsRef m_calls;
    QLabel* m_title;
    QLabel* m_subtitle;
};

}  // namespace selvo::ui
