#pragma once

// The courier-neutral parcel form: one order's ParcelSendRequest reviewed and
// corrected in a side panel (wilaya, commune, pickup office) before the
// courier's own send runs.

#include "selvo_deroruda/src/order_actions/parcel_send_from_order.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace selvo {
struct State;
}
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
    bool showHubBadges = false;     // mark communes with a ZR Express pickup office
    bool showOfficeHints = false;   // the office hints under the menus when pickup is chosen
    bool useParcelSendTexts = true; // labels of the parcel-send group, else of the ZR Express group
};

// A commune whose metadata "zrexpress" holds a non-empty "hubIds" list.
[[nodiscard]] bool zrexpressCityHasOffice(const City& city);
// The first of a wilaya's metadata "zrexpress.hubIds" when it is text.
[[nodiscard]] std::optional<std::string> zrexpressStateHubId(const State& state);
// That hub of the wilaya `code` of `country` (GET /states); none on any failure.
QCoro::Task<std::optional<std::string>> zrexpressWilayaHub(std::string country, std::string code);

// Builds the request (awaiting the commune lookup), then opens the panel when
// `context` still lives; completes without waiting for the panel to close.
QCoro::Task<> showParcelSendFormDialog(QWidget* context, ParcelSendFormBindings bindings, Order order, Store store,
                                       TerritoryIdsFromCity territoryIdsFromCity);

}  // namespace selvo::ui
