#pragma once

// The Meta and TikTok pixel cards of the hub (and the TikTok card of the store
// overview): the card, its overview panel with the test event, settings,
// status rules and catalogue tiles, the test-event dialogs and the disconnects.
// Their requests go through `calls`.

#include "selvo/integrations/meta_pixel_integration.h"
#include "selvo/integrations/tiktok_pixel_integration.h"
#include "selvo_deroruda/src/integrations/calls/integrations_calls.h"
#include "selvo_deroruda/src/integrations/widgets/service_card.h"

namespace selvo::ui::integrations {

[[nodiscard]] ServiceCardLayout metaPixelCardLayout(IntegrationsCallsRef calls);
[[nodiscard]] ServiceCardLayout tiktokPixelCardLayout(IntegrationsCallsRef calls);

// The cards themselves ("metaPixelCard", "tiktokPixelCard").
[[nodiscard]] ServiceIntegrationCard* createMetaPixelIntegrationCard(const Store& store, IntegrationsCallsRef calls,
                                                                     QWidget* parent);
[[nodiscard]] ServiceIntegrationCard* createTiktokPixelIntegrationCard(const Store& store, IntegrationsCallsRef calls,
                                                                       QWidget* parent);

// Asks the server to send a test event to one pixel with the typed code; the
// dialog stays open with the generic error when the request fails.
void showSendMetaPixelTestEventDialog(QWidget* context, const MetaPixel& pixel, IntegrationsCallsRef calls);
void showSendTiktokPixelTestEventDialog(QWidget* context, const TiktokPixel& pixel, IntegrationsCallsRef calls);

}  // namespace selvo::ui::integrations
