#pragma once

#include "selvo/orders/lite_orders_report.h"

#include <QRectF>
#include <QWidget>

#include <optional>

class QPainter;

namespace selvo::ui {

// The small 8-day orders chart of a store card: one bar per day (completed,
// the rest, cancelled stacked), grey placeholder bars without a report. Its
// analytics panel comes with the analytics screens.
void paintStoreLorChart(QPainter& painter, const QRectF& rect, const LiteOrdersReport* report, const QWidget* context);

// The same as a widget, for places that show one chart alone.
class StoreLorChart final : public QWidget {
    Q_OBJECT
public:
    StoreLorChart(QString storeId, std::optional<LiteOrdersReport> report, QString title, QString slug,
                  QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override { return {71, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_storeId;
    std::optional<LiteOrdersReport> m_report;
    QString m_title;
    QString m_slug;
};

}  // namespace selvo::ui
