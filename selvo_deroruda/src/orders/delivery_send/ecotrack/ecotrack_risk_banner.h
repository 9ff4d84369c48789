#pragma once

#include "selvo/core/json.h"

#include <QWidget>

#include <optional>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

enum class ReturnRiskLevel { veryHigh, high, medium, low };

struct EcotrackReturnRisk final {
    ReturnRiskLevel level = ReturnRiskLevel::low;
    qint64 returned = 0;
    qint64 total = 0;
    bool operator==(const EcotrackReturnRisk&) const = default;
};

// The risk of the two metadata values as stored; nothing when the total does not
// read as a whole number above 0 or the score is not a finite number.
[[nodiscard]] std::optional<EcotrackReturnRisk> ecotrackReturnRisk(const Json& riskOfReturnScoreInEcotrack,
                                                                   const Json& totalPreviousOrdersInEcotrack);
// The risk of an order's metadata (both keys present and not null).
[[nodiscard]] std::optional<EcotrackReturnRisk> ecotrackReturnRiskOf(const Json& metadata);
[[nodiscard]] QString returnRiskText(const i18n::Translations& texts, const EcotrackReturnRisk& risk);
[[nodiscard]] QColor returnRiskColor(ReturnRiskLevel level);

inline constexpr int kEcotrackRiskBannerHeight = 28;
// The strip as lists and the banner widget paint it.
void paintEcotrackRiskBanner(QPainter& painter, const QRectF& rect, const EcotrackReturnRisk& risk,
                             const QString& text, Qt::LayoutDirection direction);

// The one-line strip above an order's card; zero size when there is no risk to show.
class EcotrackRiskBanner final : public QWidget {
    Q_OBJECT
public:
    EcotrackRiskBanner(Json riskOfReturnScoreInEcotrack, Json totalPreviousOrdersInEcotrack,
                       QWidget* parent = nullptr);

    [[nodiscard]] const std::optional<EcotrackReturnRisk>& risk() const { return m_risk; }
    [[nodiscard]] QString text() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<EcotrackReturnRisk> m_risk;
};

}  // namespace selvo::ui
