#pragma once

#include "selvo/core/model/enum_table.h"

#include <array>
#include <string_view>

namespace selvo {

// An order's workflow status.
enum class OrderStatus { draft, pending, review, accepted, processing, completed, cancelled };

enum class PaymentStatus { unpaid, paid, received };

enum class DeliveryStatus { pending, delivering, delivered, returned };

template <>
struct EnumTable<OrderStatus> {
    static constexpr std::string_view typeName = "OrderStatus";
    static constexpr std::array entries =
        enumEntries("draft", "pending", "review", "accepted", "processing", "completed", "cancelled");
};

template <>
struct EnumTable<PaymentStatus> {
    static constexpr std::string_view typeName = "PaymentStatus";
    static constexpr std::array entries = enumEntries("unpaid", "paid", "received");
};

template <>
struct EnumTable<DeliveryStatus> {
    static constexpr std::string_view typeName = "DeliveryStatus";
    static constexpr std::array entries = enumEntries("pending", "delivering", "delivered", "returned");
};

}  // namespace selvo
