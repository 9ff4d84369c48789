#pragma once

// The file texts of the orders export: CSV (24 columns, Arabic titles, CR LF
// between rows) and indented JSON.

#include <memory>
#include <string>
#include <vector>

namespace selvo {
struct Order;
}

namespace selvo::ui {

using ExportOrders = std::vector<std::shared_ptr<const Order>>;

// One CSV field: a text cell beginning with "=", "+", "-", "@", tab or CR gets
// a leading "'" (spreadsheets would run it as a formula); a field holding a
// comma, a double quote, CR or LF is quoted with inner quotes doubled.
[[nodiscard]] std::string csvTextField(std::string_view text);
[[nodiscard]] std::string ordersToCsv(const ExportOrders& orders);
// An array of one object per order, two spaces of indentation per level.
[[nodiscard]] std::string ordersToJson(const ExportOrders& orders);

}  // namespace selvo::ui
