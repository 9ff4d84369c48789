#pragma once

// The courier-neutral parcel form: one order's ParcelSendRequest reviewed and
// corrected in a side panel (wilaya, commune, pickup office) before the
// courier's own send runs.

#include "selvo_deroruda/src/orders/order_actions/parcel_send_from_order.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// What a courier gives the form.
struct ParcelSendFormBindings final {
    std::function<QString(const i18n::Translations&)> title;
    std::function<QString(const i18n::Translations&)> successMessage;
    // Completes on success, throws on failure (validation, HTTP, hand-over).
    std::function<QCoro::Task<>(Order order, ParcelSendRequest request)> send;
    // A commune with a pickup office of the courier: marked in the menu, and the
    // office hints under the menus when pickup is chosen. Empty: none shown.
    std::function<bool(const City& city)> cityHasOffice;
    // The courier's hub of the wilaya `code` (two digits) of `country`, taken
    // when the commune gives none; none on any failure. Empty: no hub.
    std::function<QCoro::Task<std::optional<std::string>>(std::string country, std::string code)> wilayaHub;
    bool useParcelSendTexts = true; // labels of the parcel-send group, else of the ZR Express group
};

// Builds the request (awaiting the commune lookup), then opens the panel when
// `context` still lives; completes without waiting for the panel to close.
QCoro::Task<> showParcelSendFormDialog(QWidget* context, ParcelSendFormBindings bindings, Order order, Store store,
                                       TerritoryIdsFromCity territoryIdsFromCity);

}  // namespace selvo::ui
