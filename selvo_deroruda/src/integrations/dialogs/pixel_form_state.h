#pragma once

// What the Meta and TikTok pixel forms edit, apart from their views: the
// pixel list, the two events, the report mode and the switch, the record a
// Save builds from them and the status rules it carries over.

#include "selvo/integrations/meta_pixel_integration.h"
#include "selvo/integrations/tiktok_pixel_integration.h"
#include "selvo/stores/store.h"

#include <optional>
#include <string>
#include <vector>

namespace selvo::ui::integrations {

// One pixel of either platform; `key` is Meta's API key or TikTok's access token.
struct PixelFormEntry {
    std::string name;
    std::string id;
    std::optional<std::string> key;
    bool operator==(const PixelFormEntry&) const = default;
};

// The form's values; the events are the index of the platform's event.
struct PixelFormValues {
    std::vector<PixelFormEntry> pixels;
    bool active = true;
    int objective = 0;
    int draftObjective = 0;
    std::optional<PixelReportMode> mode;
    bool operator==(const PixelFormValues&) const = default;
};

[[nodiscard]] PixelFormValues pixelFormValues(const std::optional<MetaPixelIntegration>& integration);
[[nodiscard]] PixelFormValues pixelFormValues(const std::optional<TiktokPixelIntegration>& integration);

// The name a confirmation shows: the name, or the id when the name is blank.
[[nodiscard]] std::string pixelDeleteLabel(const PixelFormEntry& pixel);

// The rules a Save carries over: the current store's, when it is the form's
// store and holds the member, else the opened record's, else none.
[[nodiscard]] std::vector<PixelStatusRule> preservedMetaStatusRules(const std::optional<Store>& current,
                                                                    const std::string& storeId,
                                                                    const std::optional<MetaPixelIntegration>& opened);
[[nodiscard]] std::vector<PixelStatusRule> preservedTiktokStatusRules(
    const std::optional<Store>& current, const std::string& storeId, const std::optional<TiktokPixelIntegration>& opened);

// The record a Save stores: the opened id and metadata (else "default" and
// none), the pixels with an id, the form's choices, the rules rebuilt for the
// platform. Meta keeps the form's grant, else the opened one.
[[nodiscard]] MetaPixelIntegration metaPixelRecord(const std::optional<MetaPixelIntegration>& opened,
                                                   const PixelFormValues& values,
                                                   const std::optional<FacebookMarketingOAuth>& grant,
                                                   const std::vector<PixelStatusRule>& rules);
[[nodiscard]] TiktokPixelIntegration tiktokPixelRecord(const std::optional<TiktokPixelIntegration>& opened,
                                                       const PixelFormValues& values,
                                                       const std::vector<PixelStatusRule>& rules);

}  // namespace selvo::ui::integrations
