#pragma once

// The decisions of the shipping price editor and its add-states sheet, apart
// from the widgets: the rate text rules, the working draft and its changes,
// the create and update bodies, and the sheet's selection.

#include "selvo/shipping_prices/shipping_price.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace selvo::ui::shipping_prices {

// A stored rate as the field shows it: an integer without a decimal point, a
// real always with one, none as empty text.
[[nodiscard]] QString rateText(const std::optional<Number>& rate);
// A typed rate: trimmed, a plain integer or decimal (digits, one optional
// point, an optional leading minus); anything else ("nan", "inf", "1e5",
// letters, empty) and values that do not fit a finite double are none.
[[nodiscard]] std::optional<Number> rateFromText(const QString& text);

// The logo address of a price to load: only an http or https address with a host.
[[nodiscard]] std::optional<QString> logoAddress(const ShippingPrice& price);

// Whether two state codes name one state: the same text, or the same whole
// number ("9" and "09": prices and orders write a wilaya's number unpadded,
// the states list pads it).
[[nodiscard]] bool sameStateCode(const QString& a, const QString& b);

struct DraftState {
    QString code;
    QString home;
    QString desk;
    QString pickup;
    bool operator==(const DraftState&) const = default;
};
struct DraftCountry {
    QString code;
    std::vector<DraftState> states;
    bool operator==(const DraftCountry&) const = default;
};
// The editor's working state.
struct PriceDraft {
    QString name;
    std::optional<std::string> logoUrl;
    ShippingPriceStatus status = ShippingPriceStatus::published;
    std::vector<DraftCountry> countries;
    bool operator==(const PriceDraft&) const = default;
};

[[nodiscard]] PriceDraft draftFromPrice(const ShippingPrice& price);
// A country not yet held is appended without states; a held one is ignored.
[[nodiscard]] PriceDraft withCountry(PriceDraft draft, const QString& code);
[[nodiscard]] PriceDraft withoutCountry(PriceDraft draft, const QString& code);
// Appends the codes the country does not hold yet, in order, with empty rates.
[[nodiscard]] PriceDraft withStates(PriceDraft draft, const QString& country, const std::vector<QString>& codes);
[[nodiscard]] PriceDraft withoutState(PriceDraft draft, const QString& country, const QString& state);
[[nodiscard]] const DraftCountry* countryOf(const PriceDraft& draft, const QString& code);
// The base of the next save when `draft` changed a rate, the name, the logo or
// the status from `opened` that `theirs` (the price read at the save) changed
// to another value: `opened` with those as `theirs` has them, so that save
// sends them; none when nothing was changed on both sides.
[[nodiscard]] std::optional<PriceDraft> toldBase(const PriceDraft& opened, const PriceDraft& draft, const PriceDraft& theirs);

// Every country in order (an empty object when it has no states), every state
// with its three rates read by rateFromText.
[[nodiscard]] ShippingPriceTable pricesOf(const PriceDraft& draft);
// A new price: the name as typed, no logo, published, empty metadata.
[[nodiscard]] ShippingPriceCreate createBody(const PriceDraft& draft, const std::string& storeId);
// The id of the listed price a create whose answer was lost made: one of the
// store's with the name and table it sent; none when it did not land.
[[nodiscard]] std::optional<std::string> landedCreate(const std::vector<ShippingPrice>& listed,
                                                      const ShippingPriceCreate& sent);
// An edit: the name as typed when it changed from the draft the editor loaded
// (`opened`), and the table as the server holds it when the save leaves
// (`theirs`) with each country and state the editor changed, added or removed
// since it opened taken from the editor (a state's home, desk and pickup rates
// each on its own); the logo and status it does not edit,
// a name left as it opened and rates written elsewhere meanwhile that the
// editor left alone stay as the server has them.
[[nodiscard]] ShippingPriceUpdate updateBody(const PriceDraft& opened, const PriceDraft& draft,
                                             const ShippingPriceTable& theirs);

// The add-states sheet: the states offered (those not held, server order),
// the query and the codes chosen in the order chosen.
struct StateOption {
    QString code;
    QString label;
    bool operator==(const StateOption&) const = default;
};
struct StatesSheet {
    std::vector<StateOption> available;
    QString query;  // lower-cased
    std::vector<QString> selected;
    bool operator==(const StatesSheet&) const = default;
};
[[nodiscard]] std::vector<StateOption> listedStates(const StatesSheet& sheet);
// Ticked only when something is listed and every listed code is chosen
// (earlier choices hidden by the search do not count).
[[nodiscard]] bool allListedSelected(const StatesSheet& sheet);
// Ticked: the choice is emptied; else it becomes exactly the listed codes.
[[nodiscard]] StatesSheet toggledSelectAll(StatesSheet sheet);
[[nodiscard]] StatesSheet toggledState(StatesSheet sheet, const QString& code);

}  // namespace selvo::ui::shipping_prices
