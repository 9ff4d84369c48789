#pragma once

#include <QWidget>

namespace selvo::ui {

// The card behind the products list's dialogs: the low surface colour with
// corners of 20.
class ProductsDialogCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace selvo::ui
