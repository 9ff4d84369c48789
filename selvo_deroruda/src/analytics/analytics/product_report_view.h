#pragma once

#include "selvo_deroruda/src/analytics/analytics/analytics_calls.h"
#include "selvo_deroruda/src/analytics/analytics/analytics_parts.h"

#include <QCoroTask>
#include <QWidget>

#include <memory>

class QLabel;
class QVBoxLayout;

namespace selvo::ui {
class ClockTimer;
}

namespace selvo::ui::analytics {

// The product's sales report: a timeline bar over five ranges (played
// through every 2 s on the scope's clock), the key figures of the range and
// the sales per wilaya.
class ProductReportView final : public QWidget {
    Q_OBJECT
public:
    ProductReportView(QString storeId, QString productId, AnalyticsCallsRef calls, QWidget* parent = nullptr);
    ~ProductReportView() override;

    [[nodiscard]] const QString& selectedRange() const { return m_range; }
    [[nodiscard]] bool isPlaying() const { return m_timer != nullptr; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] bool hasReport() const;
    void selectRange(const QString& range);
    void startPlayback();
    void stopPlayback();
    QCoro::Task<> fetchReport();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build();
    void render();

    QString m_storeId;
    QString m_productId;
    AnalyticsCallsRef m_calls;
    bool m_built = false;
    bool m_loading = true;
    std::optional<QString> m_error;  // the failure as shown
    Wording m_failure;               // as the merchant reads it
    struct Held;
    std::unique_ptr<Held> m_held;
    QString m_range = QStringLiteral("today");
    std::unique_ptr<ClockTimer> m_timer;
    RequestScope m_fetching;
    QLabel* m_title = nullptr;
    QWidget* m_refresh = nullptr;
    QVBoxLayout* m_body = nullptr;
};

}  // namespace selvo::ui::analytics
