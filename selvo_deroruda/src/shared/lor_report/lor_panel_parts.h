#pragma once

#include "selvo/orders/lite_orders_report.h"

#include <QString>
#include <QWidget>

#include <functional>

class QObject;

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// The translation tree above `object` (the application's outside a scope).
[[nodiscard]] const i18n::Translations& lorTranslations(const QObject* object);

// The panel header: chart icon in a tinted circle, title, subtitle and the
// refresh button. Made once: a reload keeps the button, and the focus on it.
[[nodiscard]] QWidget* makeLorPanelHeader(const QString& title, std::function<void()> onRefresh, QWidget* parent);
// Its subtitle, and the spinner in the refresh button while loading.
void showLorPanelHeader(QWidget* header, const QString& subtitle, bool loading);
// Three headline figures, the window mix bar and the three breakdown tiles.
[[nodiscard]] QWidget* makeLorKpiCard(const LiteOrdersReport& report, QWidget* parent);
// The card of the stacked bars, legend and caption.
[[nodiscard]] QWidget* makeLorBarsCard(const LiteOrdersReport& report, QWidget* parent);
// "Could not load the latest data." with "Retry".
[[nodiscard]] QWidget* makeLorErrorCard(std::function<void()> onRetry, QWidget* parent);

}  // namespace selvo::ui
