#include "selvo/stores/store.h"

#include "selvo/core/endpoints.h"
#include "selvo/core/model/model_impl.h"

#include <array>

namespace selvo {

namespace {

// The storefront key scramble: each byte of "<id>|<host>" is mixed with a fixed key
// and its position, then written as URL-safe base64 with padding. The storefront
// reverses both steps.
constexpr char kApiKeySeparator = '|';
constexpr std::string_view kApiKeyMask = "s3lv0-st0r3fr0nt";
constexpr std::string_view kBase64Url = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string base64Url(const std::string& bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        std::uint32_t group = static_cast<std::uint8_t>(bytes[i]) << 16;
        if (left > 1)
            group |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        if (left > 2)
            group |= static_cast<std::uint8_t>(bytes[i + 2]);
        out += kBase64Url[(group >> 18) & 0x3f];
        out += kBase64Url[(group >> 12) & 0x3f];
        out += left > 1 ? kBase64Url[(group >> 6) & 0x3f] : '=';
        out += left > 2 ? kBase64Url[group & 0x3f] : '=';
    }
    return out;
}

}  // namespace

Store Store::fromJson(simdjson::dom::element element) { return model::readModel<Store>(element); }

Json Store::toJson() const
{
    OrderedJson out = model::writeModel(*this);
    out["integrations"] = integrations.toStoreJson().value();
    return Json(std::move(out));
}

std::string Store::toString() const { return model::textForm(*this); }
std::size_t Store::hash() const { return model::hashModel(*this); }

std::string Store::getPublicUrl(bool ignoreDomain, std::string_view path) const
{
    std::string url = "https://";
    if (!ignoreDomain && domain && !domain->name.empty()) {
        url += domain->name;
    } else {
        url += slug;
        url += '.';
        url += kStorefrontDomain;
    }
    url += path;
    return url;
}

std::optional<std::string> Store::iconOrLogoONull() const
{
    if (iconUrl && !iconUrl->empty())
        return iconUrl;
    if (logoUrl && !logoUrl->empty())
        return logoUrl;
    return std::nullopt;
}

std::string Store::getApiKey() const
{
    std::string input = id;
    input += kApiKeySeparator;
    if (domain) {
        input += domain->name;
    } else {
        input += slug;
        input += '.';
        input += kStorefrontDomain;
    }
    for (std::size_t i = 0; i < input.size(); ++i) {
        const auto mix = static_cast<std::uint8_t>(kApiKeyMask[i % kApiKeyMask.size()] ^ (i * 7));
        input[i] = static_cast<char>(static_cast<std::uint8_t>(input[i]) ^ mix);
    }
    return base64Url(input);
}

SharedRecord<LiteOrdersReport> Store::lorFromJson(simdjson::dom::element value)
{
    if (!value.is_object())
        return {};
    return SharedRecord<LiteOrdersReport>(LiteOrdersReport::fromJson(value));
}

SharedRecord<StoreTemplate> Store::templateFromJson(simdjson::dom::element value)
{
    if (!value.is_object())
        return {};
    return SharedRecord<StoreTemplate>(StoreTemplate::fromJson(value));
}

}  // namespace selvo
