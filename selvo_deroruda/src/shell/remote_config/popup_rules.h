#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>

namespace selvo {
enum class PopupStrategy;
}

namespace selvo::ui {

// Replaces ":" + name by the value, for each path parameter in turn.
[[nodiscard]] QString injectPopupParams(QString text, const QHash<QString, QString>& pathParameters);

// Whether a pop-up route pattern covers the location: "/" only "/", any other
// pattern its own path and every path below it; ":name" stands for the
// current parameter's value. No wildcards.
[[nodiscard]] bool popupMatchesRoute(const QString& pattern, const QString& location,
                                     const QHash<QString, QString>& pathParameters);

// Whether the strategy lets the pop-up show now, given when it was last shown
// and whether the merchant used it.
[[nodiscard]] bool popupStrategyAllows(PopupStrategy strategy, const std::optional<QDateTime>& lastShown,
                                       bool interacted, const QDateTime& now);

}  // namespace selvo::ui
