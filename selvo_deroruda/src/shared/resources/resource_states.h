#pragma once

#include <QWidget>

#include <functional>

namespace selvo::ui {

// The list area's own states: an error with "Retry", the empty result and
// the small loading logo, all centred.
[[nodiscard]] QWidget* makeResourceErrorState(std::function<void()> onRetry, QWidget* parent = nullptr);
[[nodiscard]] QWidget* makeResourceEmptyState(QWidget* parent = nullptr);
[[nodiscard]] QWidget* makeResourceLoadingState(QWidget* parent = nullptr);

}  // namespace selvo::ui
