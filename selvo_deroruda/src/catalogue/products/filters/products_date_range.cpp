#include "selvo_deroruda/src/catalogue/products/filters/products_date_range.h"

#include "selvo_deroruda/src/orders/state/orders_date_range.h"

#include <QVBoxLayout>

namespace selvo::ui {

DateRangePickerContent::Options productsViewDateRangeOptions(std::optional<QDateTime> initialStart,
                                                             std::optional<QDateTime> initialEnd,
                                                             std::function<void(std::optional<DateTimeRange>)> onChanged,
                                                             std::function<QDateTime()> now)
{
    static const char* const glyphs[] = {"today",          "schedule",   "calendar_month", "calendar_view_day",
                                         "nest_clock_farsight_analog", "date_range", "view_week", "calendar_view_month"};
    DateRangePickerContent::Options o;
    o.initialStartDate = std::move(initialStart);
    o.initialEndDate = std::move(initialEnd);
    o.onApply = std::move(onChanged);
    o.now = std::move(now);
    for (int i = 0; i < ordersViewDatePresetCount; ++i)
        o.presets.push_back({icons::rounded(glyphs[i]), [i](const QDateTime& at) {
                                 return ordersViewPresetRange(static_cast<OrdersViewDatePreset>(i), at);
                             }});
    o.texts = dateRangeTexts;
    return o;
}

ProductsViewDateRangeContent::ProductsViewDateRangeContent(DateRangePickerContent::Options options, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("productsViewDateRangeContent"));
    m_content = new DateRangePickerContent(std::move(options), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_content);
    setSizePolicy(m_content->sizePolicy());  // fits a low window's pop-up as the content does
}

}  // namespace selvo::ui
