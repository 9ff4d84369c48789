#pragma once

// The server requests of the logo studio, handed in by the route;
// `sdkLogoCalls` sends them through the SDK.

#include "selvo/actions/action_results.h"
#include "selvo/actions/actions.h"
#include "selvo/core/json.h"
#include "selvo/image_generations/landed_generation.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>

namespace selvo::ui::logo_studio {

// Each request returns its task; the function object is not needed once it
// has returned.
struct LogoCalls final {
    std::function<QCoro::Task<LogoResult>(LogoRequest request)> generateLogo;
    // The generation record a submission answered with.
    std::function<QCoro::Task<Json>(QString generationId)> findGeneration;
    // The user's generations of a tag, newest first: where a start whose answer was lost is looked for.
    GenerationsCall listGenerations;
};

using LogoCallsRef = std::shared_ptr<const LogoCalls>;

[[nodiscard]] LogoCallsRef sdkLogoCalls();

}  // namespace selvo::ui::logo_studio
