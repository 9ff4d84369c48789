#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// One Ecotrack parcel under Ecotrack's own field names. Written with every key,
// nulls included; the text form names the fields in camel case.
struct EcotrackOrderCreateRequest final {
    static constexpr std::string_view typeName = "EcotrackOrderCreateRequest";
    std::optional<std::string> reference;
    std::string nomClient;
    std::string telephone;
    std::optional<std::string> telephone2;
    std::string adresse;
    std::optional<std::string> codePostal;
    std::string commune;
    std::int64_t codeWilaya = 0;
    double montant = 0;
    std::optional<std::string> remarque;
    std::string produit;
    std::int64_t stock = 0;
    std::string quantite;
    std::optional<std::string> produitARecuperer;
    std::string boutique;
    std::int64_t type = 1;
    std::int64_t stopDesk = 0;
    double weight = 0;
    std::int64_t fragile = 0;
    std::optional<std::int64_t> canOpen;

    template <class V>
    static constexpr void fields(V& v)
    {
        using R = EcotrackOrderCreateRequest;
        v("reference", &R::reference);
        v("nom_client", &R::nomClient, model::textName("nomClient"), model::redacted);
        v("telephone", &R::telephone, model::redacted);
        v("telephone_2", &R::telephone2, model::textName("telephone2"), model::redacted);
        v("adresse", &R::adresse, model::redacted);
        v("code_postal", &R::codePostal, model::textName("codePostal"));
        v("commune", &R::commune);
        v("code_wilaya", &R::codeWilaya, model::textName("codeWilaya"));
        v("montant", &R::montant);
        v("remarque", &R::remarque);
        v("produit", &R::produit);
        v("stock", &R::stock);
        v("quantite", &R::quantite);
        v("produit_a_recuperer", &R::produitARecuperer, model::textName("produitARecuperer"));
        v("boutique", &R::boutique);
        v("type", &R::type);
        v("stop_desk", &R::stopDesk, model::textName("stopDesk"));
        v("weight", &R::weight);
        v("fragile", &R::fragile);
        v("can_open", &R::canOpen, model::textName("canOpen"));
    }
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const EcotrackOrderCreateRequest&) const = default;
    template <class F>
    [[nodiscard]] EcotrackOrderCreateRequest copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
