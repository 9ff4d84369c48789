#pragma once

#include "selvo_deroruda/src/kit/widgets/date_range/date_range_picker_content.h"

#include <QCoroTask>

#include <optional>

namespace selvo::ui {

// What the picker reported before its sheet closed: a range, or none when
// the merchant cleared it (or pressed Apply with a day missing).
struct AppliedDateRange final {
    std::optional<DateTimeRange> range;
    bool operator==(const AppliedDateRange&) const = default;
};

// Opens the date range picker in a draggable modal bottom sheet over the root
// overlay. The first report closes the sheet (options.onApply, when set, is
// called before); nothing when the sheet is dismissed
// or `context` is deleted.
QCoro::Task<std::optional<AppliedDateRange>> showDateRangePickerSheet(QWidget* context,
                                                                      DateRangePickerContent::Options options);

}  // namespace selvo::ui
