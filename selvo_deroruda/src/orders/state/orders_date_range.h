#pragma once

#include "selvo_deroruda/src/kit/widgets/date_range/date_presets.h"
#include "selvo_deroruda/src/kit/widgets/date_range/date_range_picker_content.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

namespace selvo::ui {

// The eight quick options of the orders date filter, in display order.
enum class OrdersViewDatePreset {
    today,
    lastTwoHours,
    yesterday,
    dayBeforeYesterday,
    last24Hours,
    last7Days,
    thisWeek,
    thisMonth
};
inline constexpr int ordersViewDatePresetCount = 8;

// The preset's range at `now` (local wall-clock time). Whole days run from
// 00:00:00 to 23:59:59 of their calendar day, whatever its length in hours.
[[nodiscard]] DateTimeRange ordersViewPresetRange(OrdersViewDatePreset preset, const QDateTime& now);

// The date panel's texts in `view`'s language, with the eight presets' labels
// (the orders' and the products' date filters).
[[nodiscard]] DateRangePickerContent::Options::Texts dateRangeTexts(const QWidget* view);

// The creation-date panel of the orders list: a start and an end (day and
// optional time), the eight presets, Clear and Apply. "Now" comes from the
// root scope's clock. Reports through onChanged and never closes itself.
class OrdersViewDateRangeContent final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::optional<QDateTime> initialStart;
        std::optional<QDateTime> initialEnd;
        std::function<void(std::optional<DateTimeRange>)> onChanged;
        std::function<QDateTime()> now;  // empty: the scope's clock
    };
    explicit OrdersViewDateRangeContent(Options options, QWidget* parent = nullptr);

    [[nodiscard]] DateRangePickerContent* content() const { return m_content; }
    [[nodiscard]] int highlightedPreset() const;

private:
    [[nodiscard]] QDateTime now() const;

    Options m_options;
    DateRangePickerContent* m_content = nullptr;
};

}  // namespace selvo::ui
