#pragma once

// The side panel that blocks the customer of an order for a while through
// the store's security integration (IP, phone or device fingerprint).

#include "selvo/core/json.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace selvo {
struct Order;
struct Store;
}  // namespace selvo

namespace selvo::ui {

// Which blocks the store's settings and the order's data allow.
struct BlockPossibilities final {
    bool ipOption = false, phoneOption = false, fingerprintOption = false;  // active in the settings
    bool canBlockIp = false, canBlockPhone = false, canBlockFingerprint = false;
    bool hasPhone = false;
    [[nodiscard]] bool any() const { return canBlockIp || canBlockPhone || canBlockFingerprint; }
};

// claims.security.deviceFingerprint when it is text (even empty), else the
// metadata's "deviceFingerprint" text, else none.
[[nodiscard]] std::optional<std::string> readDeviceFingerprint(const Order& order);
// None when the store has no active security integration with options.
[[nodiscard]] std::optional<BlockPossibilities> blockPossibilities(const Order& order, const Store& store);
// {orderId, blockIp, blockPhone, blockFingerprint, ttlSeconds}.
[[nodiscard]] Json blockRequestBody(const std::string& orderId, bool ip, bool phone, bool fingerprint, int ttlSeconds);
// The server's "message", else the first "errors" entry's, else `fallback`.
[[nodiscard]] std::string blockFailureMessage(const Json& body, const std::string& fallback);

// Sends a block request body for the store; a refusal throws the HTTP error.
using BlockCustomerCall = std::function<QCoro::Task<>(QString storeId, Json body)>;

// Completes when the panel has closed, or at once when none opens.
QCoro::Task<> showSecurityBlockCustomerPanel(QWidget* context, const Order& order, const Store& store,
                                             BlockCustomerCall block);

}  // namespace selvo::ui
