#pragma once

// The decisions of the settings index, the location page and the store
// address dialog, apart from their views.

#include "selvo/stores/embadded_address.h"
#include "selvo/stores/store_banner.h"
#include "selvo/stores/store.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui::store_settings {

// The country code an address stands for: its own, else the store's selected
// country, else "dz".
[[nodiscard]] std::string countryCodeOf(const std::optional<EmbaddedAddress>& address, const Store* store);

// The position in `countries` of the first entry whose code is `code` exactly
// (case counts), else 0; none for an empty list.
[[nodiscard]] std::optional<std::size_t> countryEntryFor(const List<StoreCountryConfig>& countries,
                                                         const std::string& code);

// The location row: the native name of the configured country of the store's
// address (or of the first configured one), `algeria` without configured
// countries.
[[nodiscard]] QString settingsCountryName(const Store& store, const QString& algeria);

// What the address dialog works on: the five texts, the country entries of the
// store as it was when the dialog opened, the entry shown, and what it keeps.
struct AddressDraft {
    QString city, state, country, street, zip;
    std::vector<StoreCountryConfig> countries;
    std::optional<std::size_t> selected;
    std::optional<EmbaddedLocation> location;
    JsonMap metadata;
    bool editing = false;  // opened with an address

    // Picking an entry takes its code.
    void pick(std::size_t entry);
};
[[nodiscard]] AddressDraft addressDraft(const std::optional<EmbaddedAddress>& address, const Store* store);
// What the country field shows when the store configures no country: the
// draft's own country, which the address keeps ("dz" in any case as
// `algeria`, as the location row names it; another code as it is).
[[nodiscard]] QString unconfiguredCountryLabel(const AddressDraft& draft, const QString& algeria);
// The address the dialog answers: the texts trimmed (absent ones as ""), the
// location and metadata kept.
[[nodiscard]] EmbaddedAddress confirmedAddress(const AddressDraft& draft);

// The address a save sends over `stored`, the store's address when the write
// leaves: the fields the dialog changed from `opened` taken from `chosen`, the
// others as stored (a text the dialog only trimmed or gave as "" for none is
// no change); the country, state and city go together once one changed.
// `chosen` whole when either has no address.
[[nodiscard]] EmbaddedAddress addressOver(const std::optional<EmbaddedAddress>& opened, const EmbaddedAddress& chosen,
                                          const std::optional<EmbaddedAddress>& stored);
// The banner a save sends over `stored`: the fields the tagline dialog
// changed from `opened` taken from `edited`, the others and the metadata as
// stored; `edited` with the stored metadata when either has no banner.
[[nodiscard]] StoreBanner bannerOver(const std::optional<StoreBanner>& opened, StoreBanner edited,
                                     const std::optional<StoreBanner>& stored);

// "https://" + the custom domain's name, built host by host, only for a name
// the domain rule accepts; none otherwise (nothing to open).
[[nodiscard]] std::optional<QUrl> customDomainUrl(const Store& store);

// The receive-money code of a store: {"version":1,"type":"store","data":id}.
[[nodiscard]] QString storeQrCodeData(const std::string& storeId);

}  // namespace selvo::ui::store_settings
