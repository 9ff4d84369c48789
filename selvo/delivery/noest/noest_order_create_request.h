#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// One Noest parcel: seventeen keys, absent values written as null.
struct NoestOrderCreateRequest final {
    static constexpr std::string_view typeName = "NoestOrderCreateRequest";
    std::string reference;
    std::string client;
    std::string phone;
    std::optional<std::string> phone2;
    std::string adresse;
    std::int64_t wilayaId = 0;
    std::string commune;
    double montant = 0;
    std::optional<std::string> remarque;
    std::string produit;
    std::int64_t typeId = 1;
    std::int64_t poids = 1;
    std::int64_t stopDesk = 0;
    std::optional<std::string> stationCode;
    std::int64_t stock = 0;
    std::string quantite = "1";
    std::optional<std::int64_t> canOpen;

    template <class V>
    static constexpr void fields(V& v)
    {
        using R = NoestOrderCreateRequest;
        v("reference", &R::reference);
        v("client", &R::client, model::redacted);
        v("phone", &R::phone, model::redacted);
        v("phone_2", &R::phone2, model::textName("phone2"), model::redacted);
        v("adresse", &R::adresse, model::redacted);
        v("wilaya_id", &R::wilayaId, model::textName("wilayaId"));
        v("commune", &R::commune);
        v("montant", &R::montant);
        v("remarque", &R::remarque);
        v("produit", &R::produit);
        v("type_id", &R::typeId, model::textName("typeId"));
        v("poids", &R::poids);
        v("stop_desk", &R::stopDesk, model::textName("stopDesk"));
        v("station_code", &R::stationCode, model::textName("stationCode"));
        v("stock", &R::stock);
        v("quantite", &R::quantite);
        v("can_open", &R::canOpen, model::textName("canOpen"));
    }
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const NoestOrderCreateRequest&) const = default;
    template <class F>
    [[nodiscard]] NoestOrderCreateRequest copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
