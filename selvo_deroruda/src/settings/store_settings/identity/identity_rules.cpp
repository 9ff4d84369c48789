#include "selvo_deroruda/src/settings/store_settings/identity/identity_rules.h"

#include "selvo/core/model/merge.h"
#include "selvo/transfers/qr_code_payload.h"
#include "selvo_deroruda/src/kit/core/utilities/validators.h"

namespace selvo::ui::store_settings {

namespace {

const List<StoreCountryConfig>& configuredCountries(const Store* store)
{
    static const List<StoreCountryConfig> none;
    return store && store->configs ? store->configs->countries : none;
}

}  // namespace

std::string countryCodeOf(const std::optional<EmbaddedAddress>& address, const Store* store)
{
    if (address && address->country)
        return *address->country;
    if (store && store->configs && store->configs->selectedCountry)
        return *store->configs->selectedCountry;
    return "dz";
}

std::optional<std::size_t> countryEntryFor(const List<StoreCountryConfig>& countries, const std::string& code)
{
    if (countries.empty())
        return std::nullopt;
    for (std::size_t i = 0; i < countries.size(); ++i)
        if (countries[i].code == code)
            return i;
    return 0;
}

QString settingsCountryName(const Store& store, const QString& algeria)
{
    const List<StoreCountryConfig>& countries = configuredCountries(&store);
    const std::optional<std::size_t> entry = countryEntryFor(countries, countryCodeOf(store.address, &store));
    return entry ? QString::fromStdString(countries[*entry].nativeName) : algeria;
}

void AddressDraft::pick(std::size_t entry)
{
    if (entry >= countries.size())
        return;
    selected = entry;
    country = QString::fromStdString(countries[entry].code);
}

AddressDraft addressDraft(const std::optional<EmbaddedAddress>& address, const Store* store)
{
    AddressDraft draft;
    draft.editing = address.has_value();
    if (address) {
        draft.city = QString::fromStdString(address->city.value_or(""));
        draft.state = QString::fromStdString(address->state.value_or(""));
        draft.street = QString::fromStdString(address->street.value_or(""));
        draft.zip = QString::fromStdString(address->zip.value_or(""));
        draft.location = address->location;
        draft.metadata = address->metadata;
    }
    draft.country = QString::fromStdString(countryCodeOf(address, store));
    const List<StoreCountryConfig>& countries = configuredCountries(store);
    draft.countries = countries.vector();
    draft.selected = countryEntryFor(countries, draft.country.toStdString());
    return draft;
}

QString unconfiguredCountryLabel(const AddressDraft& draft, const QString& algeria)
{
    const QString code = draft.country.trimmed();
    return code.compare(QLatin1String("dz"), Qt::CaseInsensitive) == 0 ? algeria : code;
}

EmbaddedAddress confirmedAddress(const AddressDraft& draft)
{
    const auto trimmed = [](const QString& value) { return value.trimmed().toStdString(); };
    return EmbaddedAddress{.city = trimmed(draft.city),
                           .state = trimmed(draft.state),
                           .country = trimmed(draft.country),
                           .street = trimmed(draft.street),
                           .zip = trimmed(draft.zip),
                           .location = draft.location,
                           .metadata = draft.metadata};
}

EmbaddedAddress addressOver(const std::optional<EmbaddedAddress>& opened, const EmbaddedAddress& chosen,
                            const std::optional<EmbaddedAddress>& stored)
{
    if (!opened || !stored)
        return chosen;
    using Text = std::optional<std::string> EmbaddedAddress::*;
    constexpr Text texts[] = {&EmbaddedAddress::city, &EmbaddedAddress::state, &EmbaddedAddress::country,
                              &EmbaddedAddress::street, &EmbaddedAddress::zip};
    EmbaddedAddress base = *opened;
    for (const Text text : texts) {
        const QString was = QString::fromStdString(base.*text ? *(base.*text) : std::string()).trimmed();
        if (chosen.*text && was == QString::fromStdString(*(chosen.*text)))
            base.*text = chosen.*text;
    }
    EmbaddedAddress merged = selvo::model::changesOver(base, chosen, *stored);
    if (base.country != chosen.country || base.state != chosen.state || base.city != chosen.city) {
        merged.country = chosen.country;
        merged.state = chosen.state;
        merged.city = chosen.city;
    }
    return merged;
}

StoreBanner bannerOver(const std::optional<StoreBanner>& opened, StoreBanner edited,
                       const std::optional<StoreBanner>& stored)
{
    if (!opened || !stored) {
        edited.metadata = stored ? stored->metadata : JsonMap{};
        return edited;
    }
    edited.metadata = opened->metadata;
    return selvo::model::changesOver(*opened, edited, *stored);
}

std::optional<QUrl> customDomainUrl(const Store& store)
{
    if (!store.domain || store.domain->name.empty())
        return std::nullopt;
    const QString name = QString::fromStdString(store.domain->name);
    if (domainValidator(name))
        return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(name, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

QString storeQrCodeData(const std::string& storeId)
{
    return QString::fromStdString(QRCodePayload::store(storeId).toJsonText());
}

}  // namespace selvo::ui::store_settings
