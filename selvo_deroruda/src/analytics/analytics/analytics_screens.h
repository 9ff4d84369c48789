#pragma once

#include "selvo_deroruda/src/analytics/analytics/analytics_calls.h"
#include "selvo_deroruda/src/analytics/analytics/analytics_rules.h"

#include <QString>

class QWidget;

namespace selvo::ui::analytics {

// The store's home at /stores/<id>: greeting, period menu, status pie, map,
// orders line, quick links.
[[nodiscard]] QWidget* createStoreOverview(const QString& storeId, AnalyticsCallsRef calls, QWidget* parent,
                                           WallClock now = systemWallClock());
// /stores/<id>/analytics: filter chips and the four cards.
[[nodiscard]] QWidget* createAnalyticsView(const QString& storeId, AnalyticsCallsRef calls, QWidget* parent,
                                           WallClock now = systemWallClock());
// /stores/<id>/leaderboard.
[[nodiscard]] QWidget* createLeaderboardView(const QString& storeId, AnalyticsCallsRef calls, QWidget* parent);
// /stores/<id>/products/<productId>/report.
[[nodiscard]] QWidget* createProductReportView(const QString& storeId, const QString& productId, AnalyticsCallsRef calls,
                                               QWidget* parent);
// /stores/<id>/statistics.
[[nodiscard]] QWidget* createStatisticsView(QWidget* parent);

}  // namespace selvo::ui::analytics
