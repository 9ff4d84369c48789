#pragma once

#include "selvo_deroruda/src/kit/widgets/date_range/date_range_picker_content.h"

#include <QDateTime>

#include <functional>
#include <optional>

namespace selvo::ui {

// The products list's creation-date picker: the orders list's eight presets
// with fixed Arabic texts. Reports a preset's exact range, Apply's joined range
// (none with a day missing) and Clear (none); never closes itself.
[[nodiscard]] DateRangePickerContent::Options productsViewDateRangeOptions(
    std::optional<QDateTime> initialStart, std::optional<QDateTime> initialEnd,
    std::function<void(std::optional<DateTimeRange>)> onChanged, std::function<QDateTime()> now);

class ProductsViewDateRangeContent final : public QWidget {
    Q_OBJECT
public:
    ProductsViewDateRangeContent(DateRangePickerContent::Options options, QWidget* parent = nullptr);
    [[nodiscard]] DateRangePickerContent* content() const { return m_content; }

private:
    DateRangePickerContent* m_content;
};

}  // namespace selvo::ui
