#pragma once

// The store overview's Ecotrack card: finance and statistics of the connected
// account, loaded together once, in two views switched without a request. A
// store without Ecotrack gives no card and no space.

#include "selvo/stores/store.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_calls.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

namespace selvo {
struct EcotrackFinanceData;
struct EcotrackStatisticsData;
}

namespace selvo::ui {
class ReraviriStoresBloc;
}

namespace selvo::ui::integrations {

// A metric's text: the whole part, cut toward zero, plain digits.
[[nodiscard]] QString summaryMetricText(double value);
// A ratio as a percentage with one decimal: 0.4567 -> "45.7%".
[[nodiscard]] QString summaryPercentText(double ratio);
// a / (a + b), 0 when the sum is 0.
[[nodiscard]] double summaryShare(double a, double b);
// The bar's two weights: 1000 x each share within 0..1000, halves away from zero.
[[nodiscard]] std::pair<int, int> summaryWeights(double a, double b);
// A progress bar's value out of 1000 for a ratio, within the bar.
[[nodiscard]] int summaryBarValue(double ratio);

class EcotrackSummaryCard final : public QWidget {
    Q_OBJECT
public:
    enum class View { finance, stats };

    explicit EcotrackSummaryCard(CarrierCallsRef calls, QWidget* parent = nullptr);
    ~EcotrackSummaryCard() override;

    [[nodiscard]] View view() const { return m_view; }
    void setView(View view);
    void refresh();

protected:
    bool event(QEvent* event) override;

private:
    struct Answers;
    void follow();
    void render();
    QWidget* buildData();

    CarrierCallsRef m_calls;
    QPointer<ReraviriStoresBloc> m_holder;
    std::unique_ptr<Answers> m_answers;
    bool m_started = false;
    bool m_loading = false;
    bool m_failed = false;
    View m_view = View::finance;
    QWidget* m_content = nullptr;
};

}  // namespace selvo::ui::integrations
