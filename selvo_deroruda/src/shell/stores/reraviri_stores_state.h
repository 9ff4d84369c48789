#pragma once

#include "selvo/core/validation_exception.h"
#include "selvo/shipping_methods/shipping_method.h"
#include "selvo/stores/store.h"
#include "selvo/stores/store_invite.h"
#include "selvo/stores/store_summary.h"

#include <QString>

#include <optional>
#include <vector>

namespace selvo::ui {

// Sixteen values; the wire string of each is its name. The holder emits the
// first seven (and creating/created, updating/updated for the create and
// update events); the product values exist in the type only.
enum class ReraviriStoresStatus {
    initial,
    loading,
    loaded,
    loadError,
    finding,
    found,
    findError,
    creating,
    created,
    createError,
    updating,
    updated,
    updateError,
    loadingProducts,
    loadedProducts,
    loadProductsError,
};

// "loadError" and the like.
[[nodiscard]] QString toWire(ReraviriStoresStatus status);
// "ReraviriStoresStatus.loadError".
[[nodiscard]] QString toString(ReraviriStoresStatus status);

struct ReraviriStoresStateChanges;

// The merchant's stores, the invitations waiting for them and the current
// store with its shipping methods and summary. An immutable value; the lists
// are read through the const state.
struct ReraviriStoresState final {
    ReraviriStoresStatus status = ReraviriStoresStatus::initial;
    std::vector<Store> stores;
    std::vector<StoreInvite> pendingInvites;
    std::optional<Store> store;  // the current store
    std::optional<StoreSummary> summary;
    std::optional<std::vector<ShippingMethod>> shippingMethods;  // none: not loaded
    std::optional<SelvoValidationException> error;
    std::optional<QString> errorMessage;

    // Status, lists kept unless given; the optional fields tell "not given"
    // (keep) from an explicit none (clear).
    [[nodiscard]] ReraviriStoresState copyWith(ReraviriStoresStateChanges changes) const;

    // The entry of `stores` with that id, or none.
    [[nodiscard]] const Store* storeById(const std::string& id) const;

    // {"status", "stores", "pendingInvites", "store", "summary",
    // "shippingMethods", "error", "errorMessage"}; nulls stay null. Never read back.
    [[nodiscard]] Json toJson() const;
    // "ReraviriStoresState(status: …, stores: …, …, errorMessage: …)".
    [[nodiscard]] QString toString() const;

    bool operator==(const ReraviriStoresState&) const = default;
};

// An optional field of a copy: default-made keeps the old value; a value or
// std::nullopt given to it replaces the old one (std::nullopt clears it).
template <typename T>
class ChangeOf final {
public:
    ChangeOf() = default;
    ChangeOf(std::nullopt_t) : m_given(true) {}  // NOLINT(google-explicit-constructor)
    ChangeOf(T value) : m_given(true), m_value(std::move(value)) {}  // NOLINT(google-explicit-constructor)
    ChangeOf(std::optional<T> value) : m_given(true), m_value(std::move(value)) {}  // NOLINT(google-explicit-constructor)

    [[nodiscard]] std::optional<T> applyTo(const std::optional<T>& old) const { return m_given ? m_value : old; }

private:
    bool m_given = false;
    std::optional<T> m_value;
};

struct ReraviriStoresStateChanges final {
    std::optional<ReraviriStoresStatus> status;
    std::optional<std::vector<Store>> stores;
    std::optional<std::vector<StoreInvite>> pendingInvites;
    ChangeOf<Store> store;
    ChangeOf<StoreSummary> summary;
    ChangeOf<std::vector<ShippingMethod>> shippingMethods;
    ChangeOf<SelvoValidationException> error;
    ChangeOf<QString> errorMessage;
};

}  // namespace selvo::ui
