#pragma once

#include <QString>

class QWidget;

namespace selvo::ui {

class RouterFrame;

// The frame around every "/stores/<id>/…" page: it makes the store current
// through the stores holder and shows the page below its header.
[[nodiscard]] RouterFrame* createStoreFrame(const QString& storeId, QWidget* parent = nullptr);

}  // namespace selvo::ui
