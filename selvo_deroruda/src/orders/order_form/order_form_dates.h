#pragma once

#include <QDateTime>
#include <QString>

namespace selvo::ui {

// A moment in local time by the ICU skeletons "yMd" then "jm" under `locale`
// ("ar-DZ" for the order history, "ar" for custom date-time fields).
[[nodiscard]] QString formatDateAndTime(const QDateTime& at, const char* locale = "ar-DZ");
// The day alone, skeleton "yMd".
[[nodiscard]] QString formatDate(const QDateTime& at, const char* locale = "ar");

}  // namespace selvo::ui
