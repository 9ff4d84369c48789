#include "selvo_deroruda/src/stores/store_lor_chart.h"

#include "selvo_deroruda/src/core/painting.h"
#include "selvo_deroruda/src/core/root_scope.h"

#include <QPainter>

#include <algorithm>

namespace selvo::ui {

void paintStoreLorChart(QPainter& p, const QRectF& rect, const LiteOrdersReport* report, const QWidget* context)
{
    const Theme& theme = RootScope::themeOf(context);
    constexpr int kDays = 8;
    const double gap = 2;
    const double barWidth = (rect.width() - gap * (kDays - 1)) / kDays;
    std::int64_t top = 1;
    if (report)
        for (const auto& row : report->data)
            top = std::max(top, row.completed + row.cancelled + row.rest);
    p.save();
    p.setPen(Qt::NoPen);
    const bool rtl = context && context->layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < kDays; ++i) {
        // Oldest day first, at the start edge.
        const int slot = rtl ? kDays - 1 - i : i;
        const double x = rect.left() + slot * (barWidth + gap);
        // The last eight days of the report.
        const LiteOrdersReportRow* row = nullptr;
        if (report) {
            const std::size_t count = report->data.size();
            const std::size_t offset = count > kDays ? count - kDays : 0;
            if (offset + std::size_t(i) < count)
                row = &report->data[offset + std::size_t(i)];
        }
        if (!row) {
            const double h = rect.height() * (0.25 + 0.08 * ((i * 5) % 7));
            p.setBrush(withOpacity(theme.colors.outline, 0.25));
            p.drawRoundedRect(QRectF(x, rect.bottom() - h, barWidth, h), 1.5, 1.5);
            continue;
        }
        double bottom = rect.bottom();
        const std::pair<std::int64_t, QColor> parts[] = {
            {row->completed, theme.colors.primary},
            {row->rest, withOpacity(theme.colors.primary, 0.45)},
            {row->cancelled, theme.colors.error},
        };
        p.setBrush(withOpacity(theme.colors.outline, 0.12));
        p.drawRoundedRect(QRectF(x, rect.top(), barWidth, rect.height()), 1.5, 1.5);
        for (const auto& [count, color] : parts) {
            const double h = rect.height() * double(count) / double(top);
            if (h <= 0)
                continue;
            p.setBrush(color);
            p.drawRect(QRectF(x, bottom - h, barWidth, h));
            bottom -= h;
        }
    }
    p.restore();
}

StoreLorChart::StoreLorChart(QString storeId, std::optional<LiteOrdersReport> report, QString title, QString slug,
                             QWidget* parent)
    : QWidget(parent)
    , m_storeId(std::move(storeId))
    , m_report(std::move(report))
    , m_title(std::move(title))
    , m_slug(std::move(slug))
{
    setObjectName(QStringLiteral("storeLorChart"));
}

void StoreLorChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintStoreLorChart(p, QRectF(rect()), m_report ? &*m_report : nullptr, this);
}

}  // namespace selvo::ui
