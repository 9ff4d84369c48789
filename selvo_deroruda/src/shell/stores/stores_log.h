#pragma once

#include <QLoggingCategory>

namespace selvo::ui {

// The stores holder's and screens' developer log.
Q_DECLARE_LOGGING_CATEGORY(lcStores)

}  // namespace selvo::ui
