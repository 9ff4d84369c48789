#pragma once

#include "selvo/orders/lite_orders_report.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

namespace charts {
struct StackedBarChartData;
}

// The figures of an 8-day orders report ([completed, cancelled, other] per
// day, oldest first; the eighth row is today).
inline constexpr std::size_t kLorDays = 8;

// Completed + cancelled + other of each of the first eight rows; 0 past the end.
[[nodiscard]] std::array<std::int64_t, kLorDays> lorDayTotals(const LiteOrdersReport* report);
[[nodiscard]] std::array<double, kLorDays> lorDayValues(const LiteOrdersReport* report);
// Each column summed over every row (not only the first eight).
[[nodiscard]] std::array<std::int64_t, 3> lorColumnSums(const LiteOrdersReport& report);
// Some row with a positive sum, else a positive report total.
[[nodiscard]] bool lorHasAnyOrders(const LiteOrdersReport& report);
// The largest day total as text, or "—" when no day had orders.
[[nodiscard]] QString lorPeakText(const LiteOrdersReport& report);

// The first day of the window: the calendar date of `lastItemDate` (its UTC
// date when the text carries a zone) minus 7 days; none when it does not parse.
[[nodiscard]] std::optional<QDate> lorWindowStartDate(const QString& lastItemDate);
// Day labels: "Md" of `icuLocale` for days 0–6 ("1"–"7" without a window
// start), `today` for day 7.
[[nodiscard]] std::array<QString, kLorDays> lorDayLabels(const LiteOrdersReport& report, const QString& today,
                                                          const char* icuLocale = "en_US");
// The month-and-day ("Md") form of a date in an ICU locale.
[[nodiscard]] QString monthDayText(QDate date, const char* icuLocale);

// The update time of the panel header: the relative time from `lastSync` to
// `now` in the language of `texts` when it parses; the text unchanged when it
// does not; "—" when it is empty.
[[nodiscard]] QString lorUpdateTimeText(const QString& lastSync, const QDateTime& now, const i18n::Translations& texts);

// The status colours: completed green, cancelled red, other faint grey.
[[nodiscard]] QColor lorStatusColor(int part);

struct LorBarTexts final {
    QString total;  // "Total: {count}"
    QString completed;
    QString cancelled;
    QString other;
    // "label: value" as the language writes it.
    std::function<QString(const QString& label, const QString& value)> labelled;
};
struct LorBarColors final {
    QColor barFill;  // surface-container-highest
    QColor grid;     // outline
    QColor axisLabel;
    QColor tooltipText;
    QColor tooltipBackground;
};
// The stacked-bar chart of the panel: eight days, segments with gaps, labels
// and tooltips; the last day drawn fainter.
[[nodiscard]] charts::StackedBarChartData lorStackedBars(const LiteOrdersReport& report,
                                                         const std::array<QString, kLorDays>& dayLabels,
                                                         const LorBarTexts& texts, const LorBarColors& colors);

}  // namespace selvo::ui
