#include "selvo_deroruda/src/shared/lor_report/lor_report_rules.h"

#include "selvo/core/model/number_sums.h"
#include "selvo_deroruda/i18n/token_text.h"
#include "selvo_deroruda/src/kit/charts/chart_model.h"
#include "selvo_deroruda/src/kit/charts/stacked_bar_chart.h"
#include "selvo_deroruda/src/kit/core/relative_time.h"

#include <QRegularExpression>

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace selvo::ui {

namespace {

constexpr std::size_t kLorParts = 3;

std::int64_t lorRowTotal(const LiteOrdersReportRow& row)
{
    return clampedSum(clampedSum(row.completed, row.cancelled), row.rest);
}

std::array<std::int64_t, kLorParts> lorRowParts(const LiteOrdersReportRow& row)
{
    return {row.completed, row.cancelled, row.rest};
}

QString lorFromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// ISO-8601 date or date-time; the flag tells a zone designator or offset.
std::optional<std::pair<QDateTime, bool>> lorParseIso(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (const QDate date = QDate::fromString(trimmed, Qt::ISODate); date.isValid() && trimmed.size() == 10)
        return std::pair{QDateTime(date, QTime(0, 0)), false};
    QString normalised = trimmed;
    normalised.replace(QLatin1Char(' '), QLatin1Char('T'));
    // Qt reads at most milliseconds: cut longer fractions.
    static const QRegularExpression fraction(QStringLiteral("(\\.\\d{3})\\d+"));
    normalised.replace(fraction, QStringLiteral("\\1"));
    const QDateTime parsed = QDateTime::fromString(normalised, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return std::pair{parsed, parsed.timeSpec() != Qt::LocalTime};
}

}  // namespace

std::array<std::int64_t, kLorDays> lorDayTotals(const LiteOrdersReport* report)
{
    std::array<std::int64_t, kLorDays> totals{};
    if (!report)
        return totals;
    const std::size_t rows = std::min(report->data.size(), kLorDays);
    for (std::size_t i = 0; i < rows; ++i)
        totals[i] = lorRowTotal(report->data[i]);
    return totals;
}

std::array<double, kLorDays> lorDayValues(const LiteOrdersReport* report)
{
    const auto totals = lorDayTotals(report);
    std::array<double, kLorDays> values{};
    std::transform(totals.begin(), totals.end(), values.begin(), [](std::int64_t t) { return double(t); });
    return values;
}

std::array<std::int64_t, 3> lorColumnSums(const LiteOrdersReport& report)
{
    std::array<std::int64_t, 3> sums{};
    for (const LiteOrdersReportRow& row : report.data) {
        sums[0] = clampedSum(sums[0], row.completed);
        sums[1] = clampedSum(sums[1], row.cancelled);
        sums[2] = clampedSum(sums[2], row.rest);
    }
    return sums;
}

bool lorHasAnyOrders(const LiteOrdersReport& report)
{
    return std::any_of(report.data.begin(), report.data.end(),
                       [](const LiteOrdersReportRow& row) { return lorRowTotal(row) > 0; })
           || report.totalOrders > 0;
}

QString lorPeakText(const LiteOrdersReport& report)
{
    const auto totals = lorDayTotals(&report);
    const std::int64_t peak = *std::max_element(totals.begin(), totals.end());
    return peak > 0 ? QString::number(peak) : QStringLiteral("—");
}

std::optional<QDate> lorWindowStartDate(const QString& lastItemDate)
{
    const auto parsed = lorParseIso(lastItemDate);
    if (!parsed)
        return std::nullopt;
    const QDate day = parsed->second ? parsed->first.toUTC().date() : parsed->first.date();
    return day.addDays(-7);
}

QString monthDayText(QDate date, const char* icuLocale)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(icuLocale);
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status))
        return date.toString(QStringLiteral("M/d"));
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(u"Md"), status);
    icu::SimpleDateFormat format(pattern, locale, status);
    if (U_FAILURE(status))
        return date.toString(QStringLiteral("M/d"));
    format.setTimeZone(*icu::TimeZone::getGMT());
    const UDate when = double(QDateTime(date, QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
    icu::UnicodeString text;
    format.format(when, text);
    return lorFromIcu(text);
}

std::array<QString, kLorDays> lorDayLabels(const LiteOrdersReport& report, const QString& today, const char* icuLocale)
{
    std::array<QString, kLorDays> labels;
    const std::optional<QDate> start = lorWindowStartDate(QString::fromStdString(report.lastItemDate));
    for (std::size_t i = 0; i + 1 < kLorDays; ++i)
        labels[i] = start ? monthDayText(start->addDays(qint64(i)), icuLocale) : QString::number(i + 1);
    labels[kLorDays - 1] = today;
    return labels;
}

QString lorUpdateTimeText(const QString& lastSync, const QDateTime& now, const i18n::Translations& texts)
{
    if (lastSync.isEmpty())
        return QStringLiteral("—");
    const auto parsed = lorParseIso(lastSync);
    return parsed ? relativeTimeText(parsed->first, now, texts) : lastSync;
}

QColor lorStatusColor(int part)
{
    switch (part) {
    case 0:
        return QColor(0x2E, 0x7D, 0x32);
    case 1:
        return QColor(0xC6, 0x28, 0x28);
    default:
        return QColor(0x86, 0x86, 0x86, 50);
    }
}

charts::StackedBarChartData lorStackedBars(const LiteOrdersReport& report,
                                           const std::array<QString, kLorDays>& dayLabels, const LorBarTexts& texts,
                                           const LorBarColors& colors)
{
    charts::StackedBarChartData data;
    const auto totals = lorDayTotals(&report);
    const std::int64_t largest = *std::max_element(totals.begin(), totals.end());
    data.maxY = charts::stackedAxisMax(double(largest));
    data.gridInterval = charts::gridInterval(data.maxY);
    data.labelInterval = data.gridInterval;
    QColor grid = colors.grid;
    grid.setAlphaF(0.12f);
    data.gridColor = grid;
    data.axisLabelColor = colors.axisLabel;
    data.tooltipText = colors.tooltipText;
    QColor tipBackground = colors.tooltipBackground;
    tipBackground.setAlphaF(0.94f);
    data.tooltipBackground = tipBackground;
    const double gap = charts::stackGap(data.maxY);
    for (std::size_t i = 0; i < kLorDays; ++i) {
        const bool last = i + 1 == kLorDays;
        const LiteOrdersReportRow row = i < report.data.size() ? report.data[i] : LiteOrdersReportRow{};
        charts::StackedBar bar;
        bar.total = double(totals[i]);
        bar.axisLabel = dayLabels[i];
        QColor fill = colors.barFill;
        fill.setAlphaF(last ? 0.24f : 0.4f);
        bar.fill = fill;
        const auto parts = lorRowParts(row);
        for (const charts::StackSegment& segment : charts::stackSegmentsWithGaps(parts, gap)) {
            QColor color = lorStatusColor(segment.part);
            if (last)
                color.setAlphaF(0.6f);
            bar.segments.push_back({.from = segment.from, .to = segment.to, .color = color,
                                    .label = QString::number(segment.count)});
        }
        if (i < report.data.size()) {
            const auto count = [&](const QString& label, std::int64_t n) { return texts.labelled(label, QString::number(n)); };
            bar.tooltip = i18n::fillTokens(texts.total, {{u"count", QString::number(totals[i])}}) + QLatin1Char('\n')
                          + count(texts.completed, row.completed) + QStringLiteral(" · ")
                          + count(texts.cancelled, row.cancelled) + QStringLiteral(" · ")
                          + count(texts.other, row.rest) + QLatin1Char('\n') + dayLabels[i];
        }
        data.bars.push_back(std::move(bar));
    }
    return data;
}

}  // namespace selvo::ui
