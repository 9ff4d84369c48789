#pragma once

#include <QDateTime>

class QObject;

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// The texts above `view` in the current language; Arabic for a view not yet
// placed in a window.
[[nodiscard]] const i18n::Translations& ordersTexts(const QObject* view);

// The present local date-time on the scope's clock: the wall clock for the
// system clock; for a test clock, its milliseconds read as time since the epoch.
[[nodiscard]] QDateTime scopeWallClock(const QObject* view);

}  // namespace selvo::ui
