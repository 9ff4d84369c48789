#pragma once

// What the rows' layout and their keys both use (product_rows_view.cpp,
// product_rows_keys.cpp only).

namespace selvo::ui::product_rows {

// The column header above the rows, under the pinned bar.
inline constexpr double kHeaderHeight = 20;

}  // namespace selvo::ui::product_rows
