#include "selvo_deroruda/src/kit/widgets/date_range/date_range_sheet.h"

#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/widgets/date_range/date_picker_sheet.h"

#include <QPointer>

namespace selvo::ui {

QCoro::Task<std::optional<AppliedDateRange>> showDateRangePickerSheet(QWidget* context,
                                                                      DateRangePickerContent::Options options)
{
    // The content closes the route it sits in; it is found when the report comes.
    auto content = std::make_shared<QPointer<DateRangePickerContent>>();
    options.onApply = [content, report = std::move(options.onApply)](std::optional<DateTimeRange> range) {
        if (report)
            report(range);
        Route* route = *content ? Route::of(content->data()) : nullptr;
        if (route && !route->isCompleted())
            route->close(AppliedDateRange{std::move(range)});
    };
    *content = new DateRangePickerContent(std::move(options));

    Route::Options ro;
    ro.enter = milliseconds(250);
    ro.exit = milliseconds(200);
    auto* route = new SheetRoute(ro, new DatePickerSheet(content->data()), 1.0);
    route->setObjectName(QStringLiteral("dateRangeSheetRoute"));
    dismissWhenGone(route, context);  // it goes with the widget it was opened for
    route->open(OverlayHost::rootOf(context));
    auto result = route->result<AppliedDateRange>();
    co_return co_await result;
}

}  // namespace selvo::ui
