#pragma once

#include <QCoroTask>
#include <QWidget>

class QLabel;

namespace selvo::ui {

class ProductEditorModel;

// The shipping card of the side column: the store's shipping methods while it
// has no selected country, else its shipping prices; a tap opens the panel
// that chooses one (or the store's default) and adds, edits or deletes them.
class ShippingCard final : public QWidget {
    Q_OBJECT
public:
    ShippingCard(ProductEditorModel& model, QWidget* parent = nullptr);
    [[nodiscard]] bool showsPrices() const;
    void render();
    QCoro::Task<> openPanel();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    ProductEditorModel& m_model;
    QLabel* m_title;
    QLabel* m_subtitle;
};

}  // namespace selvo::ui
