#include "selvo_deroruda/src/settings/store_settings/presence/domain_rules.h"

#include "selvo/core/endpoints.h"
#include "selvo/core/parsed_json.h"
#include "selvo/core/validation_exception.h"
#include "selvo_deroruda/src/kit/core/utilities/validators.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"

#include <nlohmann/json.hpp>

#include <QStringList>
#include <QUrlQuery>

#include <algorithm>

namespace selvo::ui::store_settings {

namespace {

QString textOf(const OrderedJson& object, const char* key, const QString& fallback = {})
{
    if (!object.is_object())
        return fallback;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return fallback;
    return QString::fromStdString(it->get<std::string>());
}

// The objects of an array member; nothing when it is absent or not an array.
std::vector<OrderedJson> objectsOf(const Json& holder, const char* key)
{
    std::vector<OrderedJson> out;
    if (!holder.isObject())
        return out;
    const OrderedJson& value = *holder;
    const auto it = value.find(key);
    if (it == value.end() || !it->is_array())
        return out;
    for (const auto& item : *it)
        if (item.is_object())
            out.push_back(item);
    return out;
}

}  // namespace

bool answerFlag(const Json& answer, std::string_view key)
{
    if (!answer.isObject())
        return false;
    const Json value = answer[key];
    return value.isBool() && value->get<bool>();
}

std::vector<DnsRecord> verificationRecords(const Json& instructions)
{
    std::vector<DnsRecord> out;
    for (const auto& entry : objectsOf(instructions, "verification"))
        out.push_back({textOf(entry, "type", QStringLiteral("TXT")), textOf(entry, "domain"), textOf(entry, "value")});
    return out;
}

std::vector<DnsRecord> aRecords(const Json& instructions)
{
    std::vector<DnsRecord> out;
    for (const auto& entry : objectsOf(instructions, "recommendedIPv4")) {
        const auto it = entry.find("value");
        QString address;
        if (it != entry.end() && it->is_array() && !it->empty() && it->front().is_string())
            address = QString::fromStdString(it->front().get<std::string>());
        if (!address.isEmpty())
            out.push_back({QStringLiteral("A"), QStringLiteral("@"), address});
    }
    return out;
}

std::vector<DnsRecord> cnameRecords(const Json& instructions)
{
    std::vector<DnsRecord> out;
    for (const auto& entry : objectsOf(instructions, "recommendedCNAME")) {
        const QString target = textOf(entry, "value");
        if (!target.isEmpty())
            out.push_back({QStringLiteral("CNAME"), QStringLiteral("www"), target});
    }
    return out;
}

std::vector<DnsRecord> recordsForMethod(const Json& instructions, const QString& method)
{
    std::vector<DnsRecord> out = verificationRecords(instructions);
    const auto more = method == QLatin1String("A") ? aRecords(instructions) : cnameRecords(instructions);
    out.insert(out.end(), more.begin(), more.end());
    return out;
}

DomainSetupState withInstructions(DomainSetupState state, const Json& answer)
{
    const Json instructions = answer.isObject() ? answer["dnsInstructions"] : Json();
    state.instructions = instructions.isObject() ? instructions : Json::object();
    std::vector<QString> methods;
    const Json offered = answer.isObject() ? answer["availableMethods"] : Json();
    if (offered.isArray())
        for (const auto& item : *offered)
            if (item.is_string())
                methods.push_back(QString::fromStdString(item.get<std::string>()));
    if (methods.empty())
        methods = {QStringLiteral("A"), QStringLiteral("CNAME")};
    state.methods = std::move(methods);
    if (std::find(state.methods.begin(), state.methods.end(), state.method) == state.methods.end())
        state.method = state.methods.front();
    return state;
}

std::vector<DnsRecordCheck> recordChecksOf(const Json& answer)
{
    std::vector<DnsRecordCheck> out;
    for (const auto& check : objectsOf(answer, "recordChecks"))
        out.push_back({textOf(check, "status", QStringLiteral("missing")) == QLatin1String("found"), textOf(check, "name"),
                       textOf(check, "message")});
    return out;
}

std::optional<QString> statusDomainName(const Json& answer)
{
    if (!answer.isObject())
        return std::nullopt;
    const Json domain = answer["domain"];
    const QString name = textOf(*domain, "name");
    if (name.trimmed().isEmpty())
        return std::nullopt;
    return name;
}

std::optional<Store> answerStore(const Json& answer)
{
    if (!answer.isObject() || !answer["store"].isObject())
        return std::nullopt;
    try {
        return withParsedJson(answer["store"].dump(), [](simdjson::dom::element element) { return Store::fromJson(element); });
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

int stepAfterStatus(const Json& answer, const QString& domainText)
{
    if (answerFlag(answer, "verified"))
        return 2;
    return domainText.trimmed().isEmpty() ? 0 : 1;
}

DnsCheckOutcome dnsCheckOutcome(const Json& answer)
{
    if (answerFlag(answer, "verified"))
        return DnsCheckOutcome::verified;
    if (answerFlag(answer, "allResolved"))
        return DnsCheckOutcome::allFound;
    return DnsCheckOutcome::missing;
}

std::optional<QUrl> domainAddress(const QString& name)
{
    if (name.isEmpty() || domainValidator(name))
        return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(name, QUrl::StrictMode);
    if (!url.isValid() || url.host() != name)
        return std::nullopt;
    return url;
}

std::optional<QUrl> subdomainAddress(const QString& slug)
{
    if (slug.isEmpty() || slugValidator(slug))
        return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(slug + u'.' + QString::fromUtf8(kStorefrontDomain.data(), qsizetype(kStorefrontDomain.size())),
                QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

QString subdomainText(const QString& slug)
{
    return QStringLiteral("https://") + slug + u'.' +
           QString::fromUtf8(kStorefrontDomain.data(), qsizetype(kStorefrontDomain.size()));
}

QUrl supportMailto(const QString& address, const QString& subject, const QString& body)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    QUrlQuery query;
    // Values are plain text: the query encodes them (a space as %20, never "+").
    query.addQueryItem(QStringLiteral("subject"), subject);
    query.addQueryItem(QStringLiteral("body"), body);
    url.setQuery(query);
    return url;
}

}  // namespace selvo::ui::store_settings
