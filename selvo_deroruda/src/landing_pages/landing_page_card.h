#pragma once

#include "selvo/orders/lite_orders_report.h"

#include <QRectF>
#include <QString>
#include <Qt>

#include <optional>

class QPainter;

namespace selvo::ui {

struct Theme;

// What one landing-page card shows.
struct LandingPageCardData final {
    QString name;
    std::optional<QString> description;
    QString updated;  // the last update as a relative time
    bool selected = false;
    bool hasPublicUrl = false;  // the open button and the chart badge need the store
    const LiteOrdersReport* lor = nullptr;
    bool lorUnavailable = false;
};

enum class LandingPageCardPart { none, card, checkbox, menu, open, badge };

// The card's hit parts, laid out for the direction (the checkbox at the start
// corner, the menu at the end corner, the badge at the preview's bottom end
// corner, the open button at the end of the footer).
struct LandingPageCardGeometry final {
    QRectF card, preview, checkbox, menu, open, badge;
    [[nodiscard]] LandingPageCardPart partAt(QPointF point, bool hasPublicUrl) const;
};
[[nodiscard]] LandingPageCardGeometry landingPageCardGeometry(const QRectF& card, Qt::LayoutDirection direction);

inline constexpr double kLandingPageCardHeight = 220;

// One card: preview placeholder, checkbox, menu button, chart badge, name,
// one line of description, the update time and the open button; a selected
// card has a 2 px primary border. The grid and a card shown alone both paint
// through this.
void paintLandingPageCard(QPainter& painter, const QRectF& card, const LandingPageCardData& data, const Theme& theme,
                          Qt::LayoutDirection direction, LandingPageCardPart hovered = LandingPageCardPart::none);

}  // namespace selvo::ui
