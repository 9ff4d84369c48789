#include "selvo/delivery/parcel_create.h"

#include "selvo/core/errors.h"
#include "selvo/core/json_number.h"
#include "selvo/delivery/ecotrack/ecotrack_order_create_request.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>

namespace selvo {

namespace {

std::string trimmedParcelText(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n\f\v") - first + 1);
}

// E.key as an integer: nothing when absent or null; a non-number is a JsonReadError.
std::optional<std::int64_t> extInteger(const Json& ext, const char* key)
{
    const Json value = ext[key];
    if (value.isNull())
        return std::nullopt;
    if (!value.isNumber())
        throw JsonReadError(std::string("ParcelCreate.ext.ecotrack.") + key + ": expected a number");
    return jsonInt64(*value);
}

std::optional<std::int64_t> parsedInteger(const std::string& text)
{
    const std::string t = trimmedParcelText(text);
    if (t.empty())
        return std::nullopt;
    std::size_t used = 0;
    try {
        const long long value = std::stoll(t, &used, 10);
        if (used != t.size())
            return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::string ParcelContact::displayName() const
{
    const std::string joined =
        trimmedParcelText(trimmedParcelText(firstName.value_or("")) + " " + trimmedParcelText(lastName.value_or("")));
    return joined.empty() ? std::string("Client") : joined;
}

std::string parcelLineItemsQuantitiesJoin(const std::vector<ParcelLineItem>& items)
{
    std::string out;
    for (const auto& item : items) {
        if (!out.empty())
            out += ", ";
        out += std::to_string(item.quantity);
    }
    return out;
}

EcotrackOrderCreateRequest ecotrackOrderFromParcelCreateRequest(const ParcelCreate& parcel, const std::string& storeName)
{
    const Json e = parcel.ext["ecotrack"].isObject() ? parcel.ext["ecotrack"] : Json::object();
    std::vector<std::string> phones;
    for (const auto& phone : parcel.contact.phones)
        if (auto trimmed = trimmedParcelText(phone); !trimmed.empty())
            phones.push_back(trimmed);

    EcotrackOrderCreateRequest r;
    r.reference = parcel.orderId;
    r.nomClient = parcel.contact.displayName();
    r.telephone = phones.empty() ? std::string() : phones[0];
    if (phones.size() >= 2)
        r.telephone2 = phones[1];
    r.adresse = parcel.address.line;
    const Json label = parcel.ext["ecotrackCommuneLabel"];
    const std::string communeLabel = label.isNull() ? std::string() : trimmedParcelText(label.isString() ? label->get<std::string>() : label.dump());
    r.commune = communeLabel.empty() ? parcel.address.city : communeLabel;
    r.codeWilaya = parcel.address.stateCode ? parsedInteger(*parcel.address.stateCode).value_or(0) : 0;
    r.montant = parcel.codAmount;
    r.remarque = parcel.note;
    r.produit = parcel.productsDescription;
    r.quantite = parcelLineItemsQuantitiesJoin(parcel.lineItems);
    r.boutique = storeName;
    if (parcel.parcelType == "forward")
        r.type = 1;
    else if (parcel.parcelType == "exchange")
        r.type = 2;
    else if (parcel.parcelType == "return")
        r.type = 3;
    else
        r.type = extInteger(e, "type").value_or(1);
    r.stock = parcel.stock ? (*parcel.stock ? 1 : 0) : extInteger(e, "stock").value_or(0);
    if (parcel.canOpen) {
        r.canOpen = *parcel.canOpen ? 1 : 0;
    } else {
        Json open = e["can_open"];
        if (open.isNull())
            open = e["canOpen"];
        if (open.isNumber())
            r.canOpen = jsonInt64(*open);
    }
    if (auto stopDesk = extInteger(e, "stop_desk"))
        r.stopDesk = *stopDesk;
    else
        r.stopDesk = parcel.shippingType == ShippingType::home ? 0 : 1;
    if (parcel.package && parcel.package->weight) {
        r.weight = *parcel.package->weight;
    } else {
        const Json weight = e["weight"];
        if (!weight.isNull() && !weight.isNumber())
            throw JsonReadError("ParcelCreate.ext.ecotrack.weight: expected a number");
        r.weight = weight.isNumber() ? weight->get<double>() : 0.0;
    }
    r.fragile = parcel.package ? (parcel.package->fragile ? 1 : 0) : extInteger(e, "fragile").value_or(0);
    return r;
}

ParcelCreate parcelCreateFromEcotrackOrder(const EcotrackOrderCreateRequest& r, const std::string& countryCode,
                                           const std::string& orderId, const std::string& storeId)
{
    ParcelCreate parcel;
    const std::string name = trimmedParcelText(r.nomClient);
    if (name.empty()) {
        parcel.contact.firstName = "Client";
    } else {
        std::istringstream words(name);
        std::vector<std::string> parts;
        for (std::string word; words >> word;)
            parts.push_back(word);
        parcel.contact.firstName = parts[0];
        if (parts.size() >= 2) {
            std::string rest;
            for (std::size_t i = 1; i < parts.size(); ++i)
                rest += (i > 1 ? " " : "") + parts[i];
            parcel.contact.lastName = rest;
        }
    }
    parcel.contact.phones.push_back(trimmedParcelText(r.telephone));
    if (r.telephone2 && !trimmedParcelText(*r.telephone2).empty())
        parcel.contact.phones.push_back(trimmedParcelText(*r.telephone2));

    std::int64_t quantity = 0;
    std::stringstream parts(r.quantite);
    for (std::string part; std::getline(parts, part, ',');)
        quantity += parsedInteger(part).value_or(0);
    parcel.lineItems.push_back({r.produit.empty() ? std::string("Item") : r.produit, quantity > 0 ? quantity : 1});
    parcel.address = {r.adresse, r.commune, std::to_string(r.codeWilaya), countryCode};
    parcel.codAmount = r.montant;
    parcel.declaredValue = r.montant;
    parcel.note = r.remarque;
    parcel.productsDescription = r.produit;
    parcel.parcelType = r.type == 2 ? "exchange" : r.type == 3 ? "return" : "forward";
    if (r.stock == 1 || r.stock == 0)
        parcel.stock = r.stock == 1;
    if (r.canOpen && (*r.canOpen == 1 || *r.canOpen == 0))
        parcel.canOpen = *r.canOpen == 1;
    parcel.package = ParcelPackage{r.weight > 0 ? std::optional(r.weight) : std::nullopt, r.fragile == 1};
    parcel.ext = Json::object({{"ecotrackCommuneLabel", r.commune}, {"ecotrack", Json::object({{"stop_desk", r.stopDesk}})}});
    parcel.shippingType = r.stopDesk == 1 ? ShippingType::pickup : ShippingType::home;
    parcel.storeId = storeId;
    parcel.orderId = orderId;
    return parcel;
}

}  // namespace selvo
