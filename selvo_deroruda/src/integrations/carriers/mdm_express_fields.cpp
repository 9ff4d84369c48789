#include "selvo_deroruda/src/integrations/carriers/mdm_express_fields.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_mdm_express.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_forms.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"

#include <QLineEdit>

namespace selvo::ui::integrations {

bool mdmAuthPairOk(const QString& apiKey, const QString& bearer)
{
    return apiKey.trimmed().size() >= 8 || bearer.trimmed().size() >= 20;
}

MdmExpressDeliveryIntegration MdmEntered::member(const std::optional<MdmExpressDeliveryIntegration>& current,
                                                 std::int64_t now) const
{
    const auto orNull = [](const QString& text) {
        return text.isEmpty() ? std::nullopt : std::optional(text.toStdString());
    };
    MdmExpressDeliveryIntegration made;
    made.id = current ? current->id : std::to_string(now);
    made.apiKey = orNull(apiKey);
    made.bearerToken = orNull(bearer);
    made.mdmStoreId = storeId.toStdString();
    made.mdmSellerId = sellerId.toStdString();
    made.webhookSecret = current ? current->webhookSecret : std::nullopt;
    made.active = active;
    made.silentMode = current ? current->silentMode : false;
    made.autoSend = autoSend;
    made.metadata = current ? current->metadata : JsonMap{};
    return made;
}

MdmFields::Seed MdmFields::Seed::of(const MdmExpressDeliveryIntegration& member)
{
    const auto text = [](const std::optional<std::string>& value) { return QString::fromStdString(value.value_or("")); };
    return {text(member.apiKey), text(member.bearerToken), text(member.mdmSellerId),
            QString::fromStdString(member.mdmStoreId), member.active, member.autoSend};
}

FieldNames MdmFields::names() const
{
    return {.member = "mdmExpress",
            .fields = {namedField("mdmSellerId", m_sellerId), namedField("mdmStoreId", m_storeId),
                       namedField("apiKey", m_apiKey), namedField("bearerToken", m_bearer)}};
}

MdmFields::MdmFields(const QWidget* context, const Seed& seed, bool live, QWidget* owner) : QObject(owner)
{
    const auto& d = RootScope::translationsOf(context).mdmExpress().dialog();
    const auto dialogOf = [](const i18n::Translations& texts) -> const auto& { return texts.mdmExpress().dialog(); };
    using D = std::remove_cvref_t<decltype(d)>;
    const YalidineRule required = requiredRule();
    m_sellerId = carrierField({.name = QStringLiteral("mdmSellerId"),
                               .label = sectionText(dialogOf, &D::mdmSellerId),
                               .text = seed.sellerId,
                               .rules = {required},
                               .live = live,
                               .note = sectionText(dialogOf, &D::sellerTrackingIdEGSlr)},
                              owner);
    m_storeId = carrierField({.name = QStringLiteral("mdmStoreId"),
                              .label = sectionText(dialogOf, &D::mdmStoreId),
                              .text = seed.storeId,
                              .rules = {required},
                              .live = live,
                              .note = sectionText(dialogOf, &D::storeTrackingIdEGStr)},
                             owner);
    m_apiKey = carrierField({.name = QStringLiteral("mdmApiKey"),
                             .label = sectionText(dialogOf, &D::apiKeyXApiKey),
                             .text = seed.apiKey,
                             .masked = true,
                             .note = sectionText(dialogOf, &D::yourMdmApiKeyXApi)},
                            owner);
    m_bearer = carrierField({.name = QStringLiteral("mdmBearer"),
                             .label = sectionText(dialogOf, &D::bearerJwtOptional),
                             .text = seed.bearer,
                             .masked = true,
                             .note = sectionText(dialogOf, &D::ifSetReplacesXApiKey)},
                            owner);
    m_active = carrierSwitch(QStringLiteral("mdmActive"), sectionText(dialogOf, &D::enable), {}, seed.active, owner);
    m_autoSend = carrierSwitch(QStringLiteral("mdmAutoSend"), sectionText(dialogOf, &D::autoSendOnShip), {}, seed.autoSend, owner);
    for (YalidineTextField* field : {m_sellerId, m_storeId, m_apiKey, m_bearer})
        if (auto* line = field->findChild<QLineEdit*>())
            line->setLayoutDirection(Qt::LeftToRight);
    m_sellerLabel = d.mdmSellerId();
    m_storeLabel = d.mdmStoreId();
    m_pairMessage = d.apiKeyXApiKey() + QStringLiteral(" / ") + d.bearerJwtOptional();
}

QList<QWidget*> MdmFields::credentials() const
{
    return {m_sellerId, m_storeId, m_apiKey, m_bearer};
}

QList<QWidget*> MdmFields::all() const
{
    return credentials() + QList<QWidget*>{m_active, m_autoSend};
}

bool MdmFields::checkRequired()
{
    return checkFields({m_sellerId, m_storeId});
}

std::optional<QString> MdmFields::authPairFailure() const
{
    if (mdmAuthPairOk(m_apiKey->text(), m_bearer->text()))
        return std::nullopt;
    return m_pairMessage;
}

std::optional<QString> MdmFields::reviewFailure() const
{
    if (m_sellerId->text().trimmed().isEmpty())
        return m_sellerLabel;
    if (m_storeId->text().trimmed().isEmpty())
        return m_storeLabel;
    return authPairFailure();
}

void MdmFields::fill(const QString& apiKey, const QString& sellerId, const QString& storeId)
{
    m_apiKey->setText(apiKey);
    m_sellerId->setText(sellerId);
    m_storeId->setText(storeId);
}

MdmEntered MdmFields::entered() const
{
    return {m_apiKey->text().trimmed(), m_bearer->text().trimmed(), m_sellerId->text().trimmed(),
            m_storeId->text().trimmed(), m_active->isOn(), m_autoSend->isOn()};
}

}  // namespace selvo::ui::integrations
