#pragma once

#include "selvo_deroruda/src/catalogue/landing_pages/landing_pages_calls.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace selvo::ui {

// The landing pages of a store as a grid of cards with search, filters,
// selection and bulk delete, following the store's landing-page channel.
// With a product id only that product's pages are listed (and arrive live).
// Its requests go through `calls`.
[[nodiscard]] QWidget* createLandingPagesPage(const QString& storeId, std::optional<QString> productId,
                                              LandingPagesCallsRef calls, QWidget* parent = nullptr);

}  // namespace selvo::ui
