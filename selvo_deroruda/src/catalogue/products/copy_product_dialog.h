#pragma once

#include "selvo/products/product.h"

class QWidget;

namespace selvo::ui {

class Route;

// Copies one product as a draft into stores of the signed-in user, one store
// after the other, then reports in a snack bar. Opens at once; nobody waits.
Route* showCopyProductDialog(QWidget* context, const Product& product);

}  // namespace selvo::ui
