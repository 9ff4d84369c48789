#pragma once

// The per-product tools the product editor's panels open: the variants wizard
// and the four per-product integration dialogs. The record button and the AI
// content dialog stay empty until they exist.

#include <memory>

namespace selvo::ui {

struct ProductToolsSeams;

[[nodiscard]] std::shared_ptr<ProductToolsSeams> productToolsSeams();

}  // namespace selvo::ui
