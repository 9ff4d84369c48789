#pragma once

#include "selvo/realtime/realtime_crud_event.h"
#include "selvo/shipping_methods/shipping_method.h"
#include "selvo/stores/store.h"
#include "selvo/stores/store_create.h"
#include "selvo/stores/store_summary.h"
#include "selvo/stores/store_update.h"

#include <QString>

#include <variant>

namespace selvo::ui {

// The events of ReraviriStoresBloc: small immutable values with equality.
namespace reraviri_stores_event {

// Loads the user's stores and invitations unless they are loaded or loading.
struct Load final {
    bool operator==(const Load&) const = default;
};
// Loads them again unless a load runs.
struct Reload final {
    bool operator==(const Reload&) const = default;
};
// Back to the initial state.
struct Reset final {
    bool operator==(const Reset&) const = default;
};
// Makes the store current, from the list or fetched, with its shipping methods.
struct Find final {
    QString storeId;
    bool operator==(const Find&) const = default;
};
// Makes the store current and puts it in the list (replacing or appending).
struct Set final {
    Store store;
    bool operator==(const Set&) const = default;
};
// Fetches a listed store again; the current store follows when it is that one.
struct Refresh final {
    QString storeId;
    bool operator==(const Refresh&) const = default;
};
struct RefreshCurrentStore final {
    bool operator==(const RefreshCurrentStore&) const = default;
};
struct SetSummary final {
    StoreSummary summary;
    bool operator==(const SetSummary&) const = default;
};
// A method the screen has already created on the server; goes first.
struct AddShippingMethod final {
    ShippingMethod shippingMethod;
    bool operator==(const AddShippingMethod&) const = default;
};
// Replaces the loaded method with the same id.
struct EditShippingMethod final {
    ShippingMethod shippingMethod;
    bool operator==(const EditShippingMethod&) const = default;
};
struct RemoveShippingMethod final {
    QString id;
    bool operator==(const RemoveShippingMethod&) const = default;
};
// A message of the channel "stores/" + storeId.
struct HandleRealtimeEvent final {
    QString storeId;
    RealtimeCrudEvent event;
    bool operator==(const HandleRealtimeEvent&) const = default;
};
// Creating and updating through the holder; no screen sends them (screens call
// the repository, whose streams bring the result back).
struct Create final {
    StoreCreate store;
    bool operator==(const Create&) const = default;
};
struct Update final {
    QString storeId;
    StoreUpdate update;
    bool operator==(const Update&) const = default;
};
// Changes nothing.
struct AttachMember final {
    bool operator==(const AttachMember&) const = default;
};

}  // namespace reraviri_stores_event

using ReraviriStoresEvent =
    std::variant<reraviri_stores_event::Load, reraviri_stores_event::Reload, reraviri_stores_event::Reset,
                 reraviri_stores_event::Find, reraviri_stores_event::Set, reraviri_stores_event::Refresh,
                 reraviri_stores_event::RefreshCurrentStore, reraviri_stores_event::SetSummary,
                 reraviri_stores_event::AddShippingMethod, reraviri_stores_event::EditShippingMethod,
                 reraviri_stores_event::RemoveShippingMethod, reraviri_stores_event::HandleRealtimeEvent,
                 reraviri_stores_event::Create, reraviri_stores_event::Update, reraviri_stores_event::AttachMember>;

// "ReraviriStoresEvent.find(storeId: s1)" and the like.
[[nodiscard]] QString toString(const ReraviriStoresEvent& event);

}  // namespace selvo::ui
