#pragma once

// The rules of the AI landing page job that the tests read directly.

#include "selvo/attachments/attachment.h"
#include "selvo/products/product.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace selvo::ui::landing_wizard {

inline constexpr std::chrono::milliseconds kAiJobPollInterval{10'000};
// A job still running after this long fails the run.
inline constexpr std::chrono::milliseconds kAiJobTimeout{15 * 60 * 1000};

// The store (labelled with the current store's name when it is the product's
// store and the name is known, else with its id), the product, then the
// composer's attachments that are neither a store nor a product.
[[nodiscard]] std::vector<Attachment> aiLandingAttachments(const Product& product,
                                                           const std::optional<std::string>& currentStoreId,
                                                           const std::string& currentStoreName,
                                                           const std::vector<Attachment>& composer);

}  // namespace selvo::ui::landing_wizard
