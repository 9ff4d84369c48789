#include "selvo_deroruda/src/orders/state/orders_date_range.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/src/kit/widgets/date_range/date_range_picker_content.h"
#include "selvo_deroruda/src/kit/widgets/date_range/preset_button.h"

#include <QTimeZone>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

constexpr qint64 kHourSeconds = 3600;
constexpr qint64 kDaySeconds = 24 * kHourSeconds;

// The whole calendar day, 00:00:00 to 23:59:59, in the zone of `like`.
DateTimeRange wholeDay(QDate day, const QDateTime& like)
{
    const auto at = [&](QTime time) {
        switch (like.timeSpec()) {
        case Qt::TimeZone: return QDateTime(day, time, like.timeZone());
        case Qt::OffsetFromUTC: return QDateTime(day, time, Qt::OffsetFromUTC, like.offsetFromUtc());
        default: return QDateTime(day, time, like.timeSpec());
        }
    };
    return {at(QTime(0, 0)), at(QTime(23, 59, 59))};
}

QDateTime midnightOf(QDate day, const QDateTime& like)
{
    return wholeDay(day, like).start;
}

Glyph presetGlyph(int index)
{
    static const char* const names[] = {"today",          "schedule",       "calendar_view_day", "event_repeat",
                                        "nest_clock_farsight_analog", "date_range", "view_week", "calendar_month"};
    return icons::rounded(names[index]);
}

}  // namespace

DateTimeRange ordersViewPresetRange(OrdersViewDatePreset preset, const QDateTime& now)
{
    const QDate today = now.date();
    switch (preset) {
    case OrdersViewDatePreset::today: return wholeDay(today, now);
    case OrdersViewDatePreset::lastTwoHours: return {now.addSecs(-2 * kHourSeconds), now};
    case OrdersViewDatePreset::yesterday: return wholeDay(today.addDays(-1), now);
    case OrdersViewDatePreset::dayBeforeYesterday: return wholeDay(today.addDays(-2), now);
    case OrdersViewDatePreset::last24Hours: return {now.addSecs(-kDaySeconds), now};
    case OrdersViewDatePreset::last7Days: return {now.addSecs(-7 * kDaySeconds), now};
    case OrdersViewDatePreset::thisWeek: return {midnightOf(today.addDays(-(today.dayOfWeek() - 1)), now), now};
    case OrdersViewDatePreset::thisMonth: return {midnightOf(QDate(today.year(), today.month(), 1), now), now};
    }
    return {now, now};
}

OrdersViewDateRangeContent::OrdersViewDateRangeContent(Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("ordersViewDateRangeContent"));
    DateRangePickerContent::Options o;
    o.initialStartDate = m_options.initialStart;
    o.initialEndDate = m_options.initialEnd;
    o.onApply = [this](std::optional<DateTimeRange> range) {
        if (m_options.onChanged)
            m_options.onChanged(std::move(range));
    };
    o.now = [this] { return now(); };
    for (int i = 0; i < ordersViewDatePresetCount; ++i)
        o.presets.push_back({presetGlyph(i), [i](const QDateTime& at) {
                                 return ordersViewPresetRange(static_cast<OrdersViewDatePreset>(i), at);
                             }});
    o.texts = dateRangeTexts;
    m_content = new DateRangePickerContent(std::move(o), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_content);
    setSizePolicy(m_content->sizePolicy());
}

DateRangePickerContent::Options::Texts dateRangeTexts(const QWidget* view)
{
    const auto& t = ordersTexts(view).ordersView();
    const auto& d = t.dateRange();
    return DateRangePickerContent::Options::Texts{
        d.fromDate(), d.toDate(), d.time(), d.chooseDate(), d.quickOptions(), t.clear(), t.apply(),
        {d.today(), d.lastTwoHours(), d.yesterday(), d.dayBeforeYesterday(), d.last24Hours(), d.last7Days(),
         d.thisWeek(), d.thisMonth()}};
}

int OrdersViewDateRangeContent::highlightedPreset() const
{
    return m_content->selectedPresetIndex();
}

QDateTime OrdersViewDateRangeContent::now() const
{
    if (m_options.now)
        return m_options.now();
    return scopeWallClock(this);
}

}  // namespace selvo::ui
