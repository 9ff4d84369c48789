#pragma once

#include <QString>

class QWidget;

namespace selvo::ui {

// The page of /stores/<storeId>/orders: makes the page's OrdersBloc and shows
// the orders filter bar over the list (a placeholder until the list screen
// lands) that reports what the holder loaded.
[[nodiscard]] QWidget* createOrdersPage(const QString& storeId, QWidget* parent);

}  // namespace selvo::ui
