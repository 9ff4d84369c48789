#pragma once

#include "selvo_deroruda/src/shared/lor_report/lor_report_cache.h"

#include <QWidget>

#include <optional>

class QPainter;

namespace selvo::ui {

// The 8-day sparkline of one report in `box` (its line in `line`, the
// on-surface colour); `unavailable` draws the "no figures" look of a failed
// request instead of the flat "no orders" line. What list delegates call.
void paintLorChart(QPainter& painter, const QRectF& box, const LiteOrdersReport* report, const QColor& line,
                   bool unavailable = false);

// Opens the report panel for `target`: `initial` shown at once, then a fresh
// request (each opening asks again).
void openLorPanel(QWidget* context, const LorTarget& target, const LiteOrdersReport* initial,
                  LorFetcher fetcher = {});

// A tappable 8-day chart of one record, filling the box it is given: drawn
// from the record's own report, else from one request of its own; a tap
// opens the report panel. Store, product and landing-page charts are this
// widget with their target's kind.
class LorChart final : public QWidget {
    Q_OBJECT
public:
    LorChart(LorTarget target, std::optional<LiteOrdersReport> lor, QWidget* parent = nullptr,
             LorFetcher fetcher = {});

    [[nodiscard]] const LorTarget& target() const { return m_target; }
    [[nodiscard]] LorShown shown() const;
    [[nodiscard]] QSize sizeHint() const override { return {50, 28}; }

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    LorTarget m_target;
    std::optional<LiteOrdersReport> m_lor;
    LorReportCache* m_cache;
    bool m_hovered = false;
};

[[nodiscard]] LorChart* makeStoreLorChart(const QString& storeId, std::optional<LiteOrdersReport> lor,
                                          const QString& title, QWidget* parent);
[[nodiscard]] LorChart* makeProductLorChart(const QString& storeId, const QString& productId,
                                            std::optional<LiteOrdersReport> lor, const QString& title, QWidget* parent);
[[nodiscard]] LorChart* makeLandingPageLorChart(const QString& storeId, const QString& landingPageId,
                                                std::optional<LiteOrdersReport> lor, const QString& title,
                                                QWidget* parent);

}  // namespace selvo::ui
