#include "selvo_deroruda/src/integrations/carriers/zrexpress_rules.h"

#include "selvo_deroruda/src/kit/core/utilities/validators.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_wizard.h"

#include <nlohmann/json.hpp>

namespace selvo::ui::integrations {

std::optional<QString> validateZrApiKey(const QString& text, const ZrTexts& texts)
{
    const QString key = text.trimmed();
    if (key.isEmpty())
        return texts.apiKeyRequired;
    if (key.size() < 20)
        return texts.apiKeyShort;
    return std::nullopt;
}

std::optional<QString> validateZrTenantId(const QString& text, const ZrTexts& texts)
{
    const QString tenant = text.trimmed();
    if (tenant.isEmpty())
        return texts.tenantRequired;
    if (!isUuid(tenant, true))
        return texts.tenantInvalid;
    return std::nullopt;
}

namespace {

QString textForm(const nlohmann::json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>()).trimmed();
    return QString::fromStdString(it->dump()).trimmed();
}

}  // namespace

ZrJsonReading readZrexpressJson(const QString& text, const ZrTexts& texts)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {std::nullopt, texts.jsonEmpty};
    nlohmann::json decoded;
    try {
        decoded = nlohmann::json::parse(trimmed.toStdString());
    } catch (const nlohmann::json::parse_error& e) {
        // what() quotes the text around the fault: only its id and offset.
        qCWarning(lcCarrierSetup).noquote()
            << QStringLiteral("ZR Express JSON parse error: error %1 at byte %2").arg(e.id).arg(qulonglong(e.byte));
        return {std::nullopt, texts.jsonInvalid};
    } catch (const nlohmann::json::exception& e) {
        qCWarning(lcCarrierSetup).noquote() << QStringLiteral("ZR Express JSON parse error: error %1").arg(e.id);
        return {std::nullopt, texts.jsonInvalid};
    }
    if (!decoded.is_object())
        return {std::nullopt, texts.jsonInvalid};
    const QString secret = textForm(decoded, "secretKey");
    const QString tenant = textForm(decoded, "tenantId");
    if (secret.isEmpty())
        return {std::nullopt, texts.secretMissing};
    if (tenant.isEmpty())
        return {std::nullopt, texts.tenantMissing};
    if (auto invalid = validateZrTenantId(tenant, texts))
        return {std::nullopt, invalid};
    return {ZrCredentials{secret, tenant}, std::nullopt};
}

QString maskZrApiKey(const QString& key)
{
    if (key.size() <= 10)
        return key;
    return key.left(6) + QStringLiteral("...") + key.right(4);
}

}  // namespace selvo::ui::integrations
