#pragma once

#include "selvo/delivery/delivery_service.h"
#include "selvo/delivery/noest/noest_order_create_request.h"
#include "selvo/integrations/noest_delivery_integration.h"

#include <QUrl>

#include <memory>

namespace selvo {

struct NoestOrderResponse final {
    std::string tracking;
    bool operator==(const NoestOrderResponse&) const = default;
};

// A plain client for the Noest public API: no base path of the platform, no
// bearer token, no default headers.
[[nodiscard]] std::unique_ptr<HttpClient> makeNoestClient(QString baseUrl = {});
// Whether Noest may be reached at this base: https, or http on the local host.
[[nodiscard]] bool isAllowedNoestBase(const QString& baseUrl);

// Noest through its own public API with the store's token and guid. The base
// address is the client's (the build setting noestApiBaseUrl by default).
class NoestDeliveryService final : public DeliveryService<NoestDeliveryIntegration> {
public:
    using DeliveryService::DeliveryService;

    [[nodiscard]] std::string_view name() const override { return "noest"; }

    QCoro::Task<NoestOrderResponse> send(Order order, NoestOrderCreateRequest request, bool confirmUnknown = false);
    // Deletes the parcel at Noest; an answer without success is an error.
    QCoro::Task<> remove(Order order);
    // Deletes the parcel first and removes the link only after Noest agreed.
    QCoro::Task<> detach(Order order) override;
    // The label address; it carries the token: open it, never log it.
    [[nodiscard]] QUrl getLabelUri(const Order& order) const;

private:
    void requireSecureBase() const;
};

}  // namespace selvo
