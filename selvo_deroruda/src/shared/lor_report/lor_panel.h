#pragma once

#include "selvo/orders/lite_orders_report.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace selvo::ui {

using LorPanelFetch = std::function<QCoro::Task<LiteOrdersReport>()>;

// Opens the 8-day report panel (side panel 520 wide from 500 wide, a bottom
// sheet below): `initialReport` at once, then one reload after the first
// frame; completes when the panel closes.
QCoro::Task<> showLorAnalyticsPanel(QWidget* context, QString title, std::optional<LiteOrdersReport> initialReport,
                                    LorPanelFetch fetch);

// The panel's body: header, figures, mix bar, stacked bars, legend. Keeps the
// last good report when a reload fails.
class LorAnalyticsPanelBody final : public QWidget {
    Q_OBJECT
public:
    LorAnalyticsPanelBody(QString title, std::optional<LiteOrdersReport> initialReport, LorPanelFetch fetch,
                          QWidget* parent = nullptr);

    enum class Shown { spinner, error, noOrders, report };
    [[nodiscard]] Shown shown() const;
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool showsCachedLine() const { return m_report && m_failed; }
    [[nodiscard]] const std::optional<LiteOrdersReport>& report() const { return m_report; }
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QCoro::Task<> runRefresh();
    void render();

    QString m_title;
    std::optional<LiteOrdersReport> m_report;
    LorPanelFetch m_fetch;
    bool m_loading = false;
    bool m_failed = false;
    bool m_started = false;
    QWidget* m_header = nullptr;
    QVBoxLayout* m_column = nullptr;  // what follows the header, made again by render()
};

}  // namespace selvo::ui
