// The product AI assistant's requests through the SDK: the one place of the
// folder that reaches the SDK root.
#include "selvo_deroruda/src/catalogue/product_modifiers/product_ai_calls.h"

#include "selvo/config/config_repository.h"
#include "selvo/selvo.h"

namespace selvo::ui {

ProductAiCallsRef sdkProductAiCalls()
{
    auto calls = std::make_shared<ProductAiCalls>();
    calls->askProductAi = [](ProductAiRequest request) { return sv.actions.updateProductUsingAi(std::move(request)); };
    calls->cachedConfig = [] { return sv.configs.cached(); };
    return calls;
}

}  // namespace selvo::ui
