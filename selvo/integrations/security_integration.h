#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// What happens to an order that trips a rule: rejected, accepted but tagged (no
// pixel events), or shown as placed but not saved.
enum class SecurityTreatment { block, warning, fake };

template <>
struct EnumTable<SecurityTreatment> {
    static constexpr std::string_view typeName = "SecurityTreatment";
    static constexpr std::array entries = enumEntries("block", "warning", "fake");
};

// A windowed rule: the same device, address, phone, click id or visit may not order
// again within `ttl` seconds (null: the server's default window).
struct SecurityOption final {
    static constexpr std::string_view typeName = "SecurityOption";

    bool active = false;
    std::optional<std::int64_t> ttl;
    SecurityTreatment treatment = SecurityTreatment::block;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("active", &SecurityOption::active);
        v("ttl", &SecurityOption::ttl);
        v("treatment", &SecurityOption::treatment);
    }

    [[nodiscard]] static SecurityOption fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const SecurityOption&) const = default;
};

// Orders submitted less than `duration` seconds after the page loaded are refused.
struct SecurityMinTimeOption final {
    static constexpr std::string_view typeName = "SecurityMinTimeOption";

    bool active = false;
    std::int64_t duration = 10;
    SecurityTreatment treatment = SecurityTreatment::block;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("active", &SecurityMinTimeOption::active);
        v("duration", &SecurityMinTimeOption::duration);
        v("treatment", &SecurityMinTimeOption::treatment);
    }

    [[nodiscard]] static SecurityMinTimeOption fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const SecurityMinTimeOption&) const = default;
};

// One value of the order checked against an allow-list (null: none) and a
// block-list: the shipping country (upper-case ISO codes) or the order's source
// ("ads", "direct", ...). `Kind` only names the model.
template <class Kind>
struct SecurityListOption final {
    static constexpr std::string_view typeName = Kind::typeName;

    bool active = false;
    SecurityTreatment treatment = SecurityTreatment::block;
    std::optional<List<std::string>> allowed;
    List<std::string> blocked;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("active", &SecurityListOption::active);
        v("treatment", &SecurityListOption::treatment);
        v("allowed", &SecurityListOption::allowed);
        v("blocked", &SecurityListOption::blocked);
    }

    [[nodiscard]] static SecurityListOption fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const SecurityListOption&) const = default;
};

struct SecurityCountriesKind {
    static constexpr std::string_view typeName = "SecurityCountriesOption";
};
struct SecuritySourcesKind {
    static constexpr std::string_view typeName = "SecuritySourcesOption";
};
using SecurityCountriesOption = SecurityListOption<SecurityCountriesKind>;
using SecuritySourcesOption = SecurityListOption<SecuritySourcesKind>;
extern template struct SecurityListOption<SecurityCountriesKind>;
extern template struct SecurityListOption<SecuritySourcesKind>;

// The nine order-protection rules; a null rule was never set.
struct SecurityOptions final {
    static constexpr std::string_view typeName = "SecurityOptions";

    std::optional<SecurityOption> fingerprint;
    std::optional<SecurityOption> ip;
    std::optional<SecurityOption> phone;
    std::optional<SecurityOption> ads;
    std::optional<SecurityOption> frontend;
    std::optional<SecurityOption> doubleSend;
    std::optional<SecurityMinTimeOption> minTimeInPage;
    std::optional<SecurityCountriesOption> countries;
    std::optional<SecuritySourcesOption> sources;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("fingerprint", &SecurityOptions::fingerprint);
        v("ip", &SecurityOptions::ip);
        v("phone", &SecurityOptions::phone);
        v("ads", &SecurityOptions::ads);
        v("frontend", &SecurityOptions::frontend);
        v("doubleSend", &SecurityOptions::doubleSend);
        v("minTimeInPage", &SecurityOptions::minTimeInPage);
        v("countries", &SecurityOptions::countries);
        v("sources", &SecurityOptions::sources);
    }

    [[nodiscard]] static SecurityOptions fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const SecurityOptions&) const = default;
};

// The store's order-protection rules; the storefront and the server enforce them.
struct SecurityIntegration final {
    static constexpr std::string_view typeName = "SecurityIntegration";

    bool active = false;
    std::optional<SecurityOptions> options;
    JsonMap metadata;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("active", &SecurityIntegration::active);
        v("options", &SecurityIntegration::options);
        v("metadata", &SecurityIntegration::metadata);
    }

    [[nodiscard]] static SecurityIntegration fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const SecurityIntegration&) const = default;
    template <class F>
    [[nodiscard]] SecurityIntegration copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
