#pragma once

#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"

#include <QCoroTask>
#include <QPointer>

#include <functional>
#include <optional>

namespace selvo::ui {

// Waits for the first later state of `stores` that satisfies `condition`, for
// at most `timeout` on `clock` when one is given; a time-out ends the wait
// silently, and so does the holder going away.
QCoro::Task<> waitForState(QPointer<ReraviriStoresBloc> stores,
                           std::function<bool(const ReraviriStoresState&)> condition, Clock* clock = nullptr,
                           std::optional<milliseconds> timeout = std::nullopt);

}  // namespace selvo::ui
