#pragma once

// The server requests of the product editor's AI assistant and fields' AI
// buttons, handed in where the application installs the product modifiers;
// `sdkProductAiCalls` sends them through the SDK.

#include "selvo/actions/action_results.h"
#include "selvo/actions/actions.h"
#include "selvo/config/app_config.h"

#include <QCoroTask>

#include <functional>
#include <memory>

namespace selvo::ui {

// Each request returns its task; the function object is not needed once it
// has returned.
struct ProductAiCalls final {
    std::function<QCoro::Task<ProductAiResult>(ProductAiRequest request)> askProductAi;
    // The remote configuration as last loaded (the models and prices); none before.
    std::function<std::shared_ptr<const AppConfig>()> cachedConfig;
};

using ProductAiCallsRef = std::shared_ptr<const ProductAiCalls>;

[[nodiscard]] ProductAiCallsRef sdkProductAiCalls();

}  // namespace selvo::ui
