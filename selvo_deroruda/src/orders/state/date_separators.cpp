#include "selvo_deroruda/src/orders/state/date_separators.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/theme.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

namespace selvo::ui {

namespace {

constexpr double kSeparatorSideMargin = 16;
constexpr double kSeparatorVerticalMargin = 12;
constexpr double kPillPaddingX = 8;
constexpr double kPillPaddingY = 3;
constexpr double kPillRadius = 16;

QDate calendarDayOf(const DateTime& at)
{
    return QDate(at.year(), at.month(), at.day());
}

int weekIndexOf(QDate day)
{
    return (day.dayOfYear() - 1) / 7;
}

DateTime localMidnight(QDate day)
{
    return DateTime::local(day.year(), day.month(), day.day());
}

}  // namespace

DateSeparatorTexts DateSeparatorTexts::of(const i18n::Translations& texts)
{
    const auto& s = texts.ordersView().dateSeparators();
    return DateSeparatorTexts{s.today(),     s.yesterday(), s.thisWeek(),  s.lastWeek(), s.thisMonth(),
                              s.lastMonth(), s.monthsAgo(), s.n1YearAgo(), s.yearsAgo()};
}

QString dateSeparatorLabel(qint64 age, const DateSeparatorTexts& t)
{
    if (age < 0)
        return t.thisWeek;
    if (age == 0)
        return t.today;
    if (age == 1)
        return t.yesterday;
    if (age <= 7)
        return t.thisWeek;
    if (age <= 14)
        return t.lastWeek;
    if (age <= 30)
        return t.thisMonth;
    if (age <= 60)
        return t.lastMonth;
    if (age <= 365) {
        QString text = t.monthsAgo;
        return text.replace(QStringLiteral("{months}"), QString::number(age / 30));
    }
    const qint64 years = age / 365;
    if (years == 1)
        return t.oneYearAgo;
    QString text = t.yearsAgo;
    return text.replace(QStringLiteral("{years}"), QString::number(years));
}

std::vector<OrderListItem> buildOrdersWithDateSeparators(const OrderRefs& orders, QDate today,
                                                         const DateSeparatorTexts& texts)
{
    std::vector<OrderListItem> rows;
    if (orders.empty())
        return rows;
    rows.reserve(orders.size() + orders.size() / 8 + 1);
    QDate previous;
    for (std::size_t i = 0; i < orders.size(); ++i) {
        const QDate day = calendarDayOf(orders[i]->createdAt);
        bool separate = false;
        if (i == 0) {
            separate = day.daysTo(today) >= 1;
        } else {
            const qint64 gap = day.daysTo(previous);
            separate = gap >= 3 || (gap >= 1 && weekIndexOf(previous) != weekIndexOf(day));
        }
        if (separate)
            rows.emplace_back(order_list_item::DateSeparatorItem{localMidnight(day), dateSeparatorLabel(day.daysTo(today), texts)});
        rows.emplace_back(order_list_item::OrderItem{orders[i]});
        previous = day;
    }
    return rows;
}

QString orderListItemKey(const OrderListItem& item)
{
    if (const auto* order = std::get_if<order_list_item::OrderItem>(&item))
        return QString::fromStdString(order->order->id);
    const auto& separator = std::get<order_list_item::DateSeparatorItem>(item);
    // Whole milliseconds, rounded down also before 1970.
    const std::int64_t micros = separator.date.microsecondsSinceEpoch();
    const std::int64_t millis = micros >= 0 ? micros / 1000 : -((-micros + 999) / 1000);
    return QStringLiteral("sep_") + QString::number(millis);
}

bool displayedListMatchesTarget(const std::vector<OrderListItem>& displayed, const std::vector<OrderListItem>& target)
{
    if (displayed.size() != target.size())
        return false;
    for (std::size_t i = 0; i < displayed.size(); ++i)
        if (orderListItemKey(displayed[i]) != orderListItemKey(target[i]))
            return false;
    return true;
}

int dateSeparatorHeight(const Theme& theme)
{
    const QFontMetricsF metrics(theme.text.bodySmall.withWeight(500).font());
    return static_cast<int>(std::ceil(metrics.height() + 2 * kPillPaddingY + 2 + 2 * kSeparatorVerticalMargin));
}

void paintDateSeparator(QPainter& painter, const QRectF& row, const QString& label, const Theme& theme,
                        Qt::LayoutDirection direction)
{
    const ColorScheme& c = theme.colors;
    const QFont font = theme.text.bodySmall.withWeight(500).font();
    const QFontMetricsF metrics(font);
    const QRectF inner = row.adjusted(kSeparatorSideMargin, kSeparatorVerticalMargin, -kSeparatorSideMargin,
                                      -kSeparatorVerticalMargin);
    const double pillWidth = metrics.horizontalAdvance(label) + 2 * kPillPaddingX + 2;
    const double pillHeight = metrics.height() + 2 * kPillPaddingY + 2;
    const QRectF pill(inner.center().x() - pillWidth / 2, inner.center().y() - pillHeight / 2, pillWidth, pillHeight);
    const QColor line = withOpacity(c.onSurface, 0.2);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The line before the label fades toward the start edge, the one after
    // toward the end edge; in right to left the two swap sides.
    const double y = inner.center().y();
    const QRectF leftLine(inner.left(), y, pill.left() - inner.left() - 8, 1);
    const QRectF rightLine(pill.right() + 8, y, inner.right() - pill.right() - 8, 1);
    for (const bool towardLeft : {true, false}) {
        const QRectF r = towardLeft ? leftLine : rightLine;
        if (r.width() <= 0)
            continue;
        QLinearGradient gradient(towardLeft ? r.topRight() : r.topLeft(), towardLeft ? r.topLeft() : r.topRight());
        gradient.setColorAt(0, line);
        gradient.setColorAt(1, withOpacity(c.onSurface, 0));
        painter.fillRect(r, gradient);
    }
    Q_UNUSED(direction)  // both lines fade outward, so the row is its own mirror image
    const QPainterPath shape = roundedRect(pill.adjusted(0.5, 0.5, -0.5, -0.5), kPillRadius);
    painter.fillPath(shape, c.surface);
    painter.setPen(QPen(line, 1));
    painter.drawPath(shape);
    painter.setFont(font);
    painter.setPen(withOpacity(c.onSurface, 0.7));
    painter.drawText(pill, Qt::AlignCenter, label);
    painter.restore();
}

}  // namespace selvo::ui
