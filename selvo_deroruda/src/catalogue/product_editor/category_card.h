#pragma once

#include <QCoroTask>
#include <QWidget>

class QLabel;
class QMenu;
class QPushButton;

namespace selvo::ui {

class ProductEditorModel;
class SelvoAnimatedLogo;

// The category selector with its menu, the line under it and the
// create-category dialog.
class CategoryCard final : public QWidget {
    Q_OBJECT
public:
    CategoryCard(ProductEditorModel& model, QWidget* parent = nullptr);
    void render();
    void fillMenu(QMenu* menu);
    QCoro::Task<> showCreateCategoryDialog();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    ProductEditorModel& m_model;
    QPushButton* m_selector;
    QLabel* m_label;
    QLabel* m_line;
};

}  // namespace selvo::ui
