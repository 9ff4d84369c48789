// The tracking base comes from the build's API origin, which is the API base
// without "/v1".
#include "selvo_deroruda/src/orders/order_list_actions/list_actions_rules.h"

namespace selvo::ui::list_actions {

QString buildTrackingBaseUrl() { return trackingBaseFrom(QStringLiteral(SELVO_TRACKING_BASE_URL)); }

}  // namespace selvo::ui::list_actions
