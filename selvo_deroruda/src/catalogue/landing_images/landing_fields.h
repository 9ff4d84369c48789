#pragma once

#include <QComboBox>

namespace selvo::ui::landing_images {

// A drop-down whose field shows the current item's icon and, 12 apart, its
// text at the reading side whatever the direction (the style sheet's own
// placement puts the text at the arrow right to left and loses it beside an
// icon).
class ReadingSideComboBox final : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Paints `box`'s field the way of ReadingSideComboBox.
void paintReadingSide(QComboBox* box);
// Makes a stock drop-down paint its field that way.
void paintAtReadingSide(QComboBox* box);

}  // namespace selvo::ui::landing_images
