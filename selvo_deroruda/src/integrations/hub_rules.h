#pragma once

// The integrations hub's decisions, apart from the views that show them.

#include "selvo/integrations/store_integrations.h"

#include <QString>

#include <optional>

namespace selvo::ui::integrations {

// Cards per row by window width: 1 below 500, 2 below 960, 3 below 1280, then 4.
[[nodiscard]] int hubColumnsForWidth(int windowWidth);
// A section's count in its pill: two digits at least ("01", "09", "12").
[[nodiscard]] QString sectionCountText(int count);
// The content's width: 1200, or the room left between the 20-wide margins.
[[nodiscard]] int hubContentWidth(int viewportWidth);

// Whether a measurement id holds only the characters the storefront script
// can take (letters, digits, "-" and "_"); the id is trimmed first.
[[nodiscard]] bool isSafeMeasurementId(const QString& id);

// Presence (connected) and activity (the logo's colour) of the four service members.
struct ServiceState final {
    bool present = false;
    bool active = false;
    bool listed = false;  // the member lists something the card acts on (pixels)
    bool operator==(const ServiceState&) const = default;
};
[[nodiscard]] ServiceState aiState(const StoreIntegrations& record);
[[nodiscard]] ServiceState customFieldsState(const StoreIntegrations& record);
[[nodiscard]] ServiceState paymentState(const StoreIntegrations& record);
// Connected whatever `active` says; never greyed.
[[nodiscard]] ServiceState googleAnalyticsState(const StoreIntegrations& record);
// The pixels: listed while the record has a pixel.
[[nodiscard]] ServiceState metaPixelState(const StoreIntegrations& record);
[[nodiscard]] ServiceState tiktokPixelState(const StoreIntegrations& record);

}  // namespace selvo::ui::integrations
