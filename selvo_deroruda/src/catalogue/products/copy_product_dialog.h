#pragma once

#include "selvo/products/product.h"
#include "selvo_deroruda/src/catalogue/products/products_calls.h"

class QWidget;

namespace selvo::ui {

class Route;

// Copies one product as a draft into stores of the signed-in user, one store
// after the other through `calls`, then reports in a snack bar. Opens at
// once; nobody waits.
Route* showCopyProductDialog(QWidget* context, ProductsCallsRef calls, const Product& product);

}  // namespace selvo::ui
