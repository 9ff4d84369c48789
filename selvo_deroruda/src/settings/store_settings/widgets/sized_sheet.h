#pragma once

// A bottom sheet whose height the merchant drags by its handle between two
// fractions of the window; dragging well below the smaller one closes it.

class QWidget;

namespace selvo::ui {
class Route;
}

namespace selvo::ui::store_settings {

struct SheetHeights {
    double initial = 0.7;
    double min = 0.5;
    double max = 0.95;
};

// Opens `content` in a sheet with rounded top corners (radius 16) under a
// 40 × 4 drag handle; returns its route (objectName "sizedSheet").
Route* openSizedSheet(QWidget* context, QWidget* content, SheetHeights heights = {});

}  // namespace selvo::ui::store_settings
