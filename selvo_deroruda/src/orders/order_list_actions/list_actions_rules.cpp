#include "selvo_deroruda/src/orders/order_list_actions/list_actions_rules.h"

#include "selvo/core/json_number.h"
#include "selvo/core/model/enum_table.h"

#include <nlohmann/json.hpp>

#include <QDateTime>


namespace selvo::ui::list_actions {

std::optional<QString> dialablePhone(const std::optional<std::string>& phone)
{
    if (!phone)
        return std::nullopt;
    const QString text = QString::fromStdString(*phone).trimmed();
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    if (digits.isEmpty())
        return std::nullopt;
    return text.startsWith(QLatin1Char('+')) ? QStringLiteral("+") + digits : digits;
}

QString trackingBaseFrom(const QString& apiBaseUrl)
{
    QString base = apiBaseUrl;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (base.endsWith(QLatin1String("/v1")))
        base.chop(3);
    return base;
}

QString smsPrefill(const Order& order, const QString& trackingBase)
{
    return QStringLiteral("شكرا على تسوقك في معنا\nحالة طلبك ") + QString::fromLatin1(wireString(order.status).data(), qsizetype(wireString(order.status).size())) +
           QLatin1Char(' ') + trackingBase + QStringLiteral("/track/") + QString::fromStdString(order.id);
}

QUrl smsLink(const QString& message, const std::vector<QString>& phones)
{
    QStringList numbers;
    for (const QString& p : phones)
        numbers << p;
    const QString body = QString::fromLatin1(QUrl::toPercentEncoding(message));
    return QUrl(QStringLiteral("sms:") + numbers.join(QLatin1Char(',')) + QStringLiteral("?body=") + body,
                QUrl::StrictMode);
}

SmsCheck checkSmsText(const QString& text)
{
    if (text.isEmpty())
        return SmsCheck::empty;
    if (text.size() > kSmsMaxLength)
        return SmsCheck::tooLong;
    return SmsCheck::ok;
}

namespace {

template <class Integration>
bool pixelsUsable(const std::optional<Integration>& integration)
{
    return integration && integration->active && !integration->pixels.empty();
}

bool optionOn(const std::optional<SecurityOption>& option) { return option && option->active; }

}  // namespace

bool metaPixelUsable(const std::optional<Store>& store)
{
    return store && pixelsUsable(store->integrations.metaPixel);
}

bool tiktokPixelUsable(const std::optional<Store>& store)
{
    return store && pixelsUsable(store->integrations.tiktokPixel);
}

RowMenuIntegrations rowMenuIntegrations(const Order& order, const std::optional<Store>& store)
{
    RowMenuIntegrations out;
    if (!store)
        return out;
    const StoreIntegrations& in = store->integrations;
    if (in.payment && in.payment->active && order.paymentStatus != PaymentStatus::paid)
        for (const auto& method : in.payment->methods)
            out.paymentLink = out.paymentLink || method.active;
    out.metaPixel = pixelsUsable(in.metaPixel);
    out.tiktokPixel = pixelsUsable(in.tiktokPixel);
    if (in.security && in.security->active && in.security->options) {
        const SecurityOptions& o = *in.security->options;
        out.securityBlock = optionOn(o.ip) || optionOn(o.phone) || optionOn(o.fingerprint);
    }
    return out;
}

bool isOpenableWebUrl(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !parsed.host().isEmpty();
}

std::optional<QString> checkoutUrlOf(const Json& answer)
{
    if (!answer.isObject() || !answer.contains("checkoutUrl"))
        return std::nullopt;
    const Json url = answer["checkoutUrl"];
    if (!url.isString())
        return std::nullopt;
    return QString::fromStdString(url.value().get<std::string>());
}

std::vector<StoreMember> confirmersOf(const Store& store)
{
    std::vector<StoreMember> out;
    for (const auto& [userId, member] : store.members)
        if (userId != store.userId && member.role == StoreMemberRole::confermer)
            out.push_back(member);
    return out;
}

std::array<OrdersDispatchStrategy, 4> dispatchChoices(const std::optional<OrdersDispatchStrategy>& saved)
{
    OrdersDispatchStrategyWeightedRandom weighted;
    OrdersDispatchStrategyRoundRobin roundRobin;
    OrdersDispatchStrategyPriority priority;
    if (saved) {
        if (const auto* w = std::get_if<OrdersDispatchStrategyWeightedRandom>(&saved->variant()))
            weighted = *w;
        else if (const auto* r = std::get_if<OrdersDispatchStrategyRoundRobin>(&saved->variant()))
            roundRobin = *r;
        else if (const auto* p = std::get_if<OrdersDispatchStrategyPriority>(&saved->variant()))
            priority = *p;
    }
    return {OrdersDispatchStrategy(OrdersDispatchStrategyRandom{}), OrdersDispatchStrategy(std::move(weighted)),
            OrdersDispatchStrategy(std::move(roundRobin)), OrdersDispatchStrategy(std::move(priority))};
}

namespace {

std::int64_t countOf(const Json& answer, std::string_view key)
{
    if (!answer.isObject() || !answer.contains(key))
        return 0;
    const Json value = answer[key];
    if (!value.isNumber())
        return 0;
    return jsonInt64(value.value());
}

}  // namespace

std::int64_t dispatchedCountOf(const Json& answer) { return countOf(answer, "dispatchedCount"); }

PixelSendCounts pixelSendCountsOf(const Json& answer)
{
    return {countOf(answer, "totalSuccessfulEvents"), countOf(answer, "totalFailedEvents"),
            countOf(answer, "totalOrders")};
}

std::optional<CustomOrderTagHistory> tagEntryOf(const List<CustomOrderTagHistory>& history, const std::string& tagName)
{
    for (const CustomOrderTagHistory& entry : history)
        if (entry.tag.name == tagName)
            return entry;
    return std::nullopt;
}

std::vector<CustomOrderTagHistory> savedTagHistory(const List<CustomOrderTagHistory>& history,
                                                   const std::string& tagName, const std::string& userId,
                                                   const QString& note, const DateTime& date,
                                                   const std::optional<QString>& openedNote)
{
    const bool noteTyped = !openedNote || note != *openedNote;
    std::vector<CustomOrderTagHistory> out;
    for (const CustomOrderTagHistory& entry : history) {
        if (entry.tag.name != tagName) {
            out.push_back(entry);
            continue;
        }
        out.push_back(CustomOrderTagHistory{.userId = userId,
                                            .tag = entry.tag,
                                            .note = noteTyped ? std::optional(note.toStdString()) : entry.note,
                                            .createdAt = date});
    }
    return out;
}

std::vector<CustomOrderTagHistory> historyWithoutTag(const List<CustomOrderTagHistory>& history,
                                                     const std::string& tagName)
{
    std::vector<CustomOrderTagHistory> out;
    for (const CustomOrderTagHistory& entry : history)
        if (entry.tag.name != tagName)
            out.push_back(entry);
    return out;
}

JsonMap metadataWithTagHistory(const JsonMap& metadata, const std::vector<CustomOrderTagHistory>& entries)
{
    Json list = Json::array();
    for (const CustomOrderTagHistory& entry : entries)
        list = list.appended(entry.toJson());
    return metadata.with("customOrderTagHistories", std::move(list));
}

bool canEditTagEntry(const std::optional<CustomOrderTagHistory>& entry, const std::optional<Store>& store,
                     const std::optional<std::string>& userId)
{
    if (store && userId && store->userId == *userId)
        return true;
    if (!entry || !entry->userId)
        return true;
    return userId && *entry->userId == *userId;
}

TagAuthor tagAuthorOf(const std::optional<CustomOrderTagHistory>& entry, const std::optional<Store>& store,
                      const std::optional<std::string>& userId)
{
    if (!entry || !entry->userId)
        return {TagAuthorKind::unknown, {}};
    const std::string& author = *entry->userId;
    if (userId && author == *userId)
        return {TagAuthorKind::you, {}};
    if (store)
        if (const StoreMember* member = store->members.find(author); member && !member->name.empty())
            return {TagAuthorKind::member, QString::fromStdString(member->name)};
    return {TagAuthorKind::userId, QString::fromStdString(author)};
}

QString tagDateText(const DateTime& date, QString pattern)
{
    const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    const QString day = QStringLiteral("%1-%2-%3").arg(date.year(), 4, 10, QLatin1Char('0')).arg(two(date.month()), two(date.day()));
    return pattern.replace(QStringLiteral("{date}"), day)
        .replace(QStringLiteral("{time}"), two(date.hour()) + QLatin1Char(':') + two(date.minute()));
}

}  // namespace selvo::ui::list_actions
