#include "selvo_deroruda/src/orders/state/orders_filter_choices.h"

namespace selvo::ui {

const QStringList& ordersFilterKeys()
{
    static const QStringList keys{QStringLiteral("date"),          QStringLiteral("tag"),
                                  QStringLiteral("member"),        QStringLiteral("product"),
                                  QStringLiteral("shippingState"), QStringLiteral("deliveryService"),
                                  QStringLiteral("deliveryStatus"), QStringLiteral("paymentStatus"),
                                  QStringLiteral("source"),        QStringLiteral("status"),
                                  QStringLiteral("customStatus")};
    return keys;
}

const QStringList& knownOrderSources()
{
    static const QStringList sources{QStringLiteral("meta"),   QStringLiteral("instagram"),
                                     QStringLiteral("tiktok"), QStringLiteral("google"),
                                     QStringLiteral("youtube"), QStringLiteral("direct")};
    return sources;
}

bool orderFilterChecker(const QString& key, const OrderListFilters& f)
{
    if (key == QLatin1String("date"))
        return f.createdAfter || f.createdBefore;
    if (key == QLatin1String("tag"))
        return f.tag || (f.tags && !f.tags->empty());
    if (key == QLatin1String("source"))
        return f.source || (f.sources && !f.sources->empty());
    if (key == QLatin1String("member"))
        return f.member.has_value();
    if (key == QLatin1String("product"))
        return f.product.has_value();
    if (key == QLatin1String("shippingState"))
        return f.shippingState.has_value();
    if (key == QLatin1String("deliveryService"))
        return f.deliveryService.has_value();
    if (key == QLatin1String("deliveryStatus"))
        return f.deliveryStatus.has_value();
    if (key == QLatin1String("paymentStatus"))
        return f.paymentStatus.has_value();
    if (key == QLatin1String("status"))
        return f.status.has_value();
    if (key == QLatin1String("customStatus"))
        return f.customStatus.has_value();
    return false;
}

QString getSourceName(const QString& source)
{
    static const std::pair<const char*, const char*> names[] = {{"meta", "Meta"},     {"instagram", "Instagram"},
                                                                {"tiktok", "TikTok"}, {"google", "Google"},
                                                                {"youtube", "YouTube"}, {"direct", "Direct"}};
    const QString lower = source.toLower();
    for (const auto& [key, name] : names)
        if (lower == QLatin1String(key))
            return QString::fromLatin1(name);
    return source;
}

OrderListFilters chooseStatus(const OrderListFilters& filters, OrderStatus status)
{
    OrderListFilters next = filters;
    if (filters.status == status)
        next.status.reset();
    else
        next.status = status;
    return next;
}

OrderListFilters chooseCustomStatus(const OrderListFilters& filters, const std::string& name)
{
    OrderListFilters next = filters;
    if (filters.customStatus == name)
        next.customStatus.reset();
    else
        next.customStatus = name;
    return next;
}

OrderListFilters chooseTag(const OrderListFilters& filters, const CustomOrderTag& tag)
{
    OrderListFilters next = filters;
    next.tag = tag;
    next.tags = std::vector<std::string>{tag.name};
    return next;
}

OrderListFilters chooseMember(const OrderListFilters& filters, const StoreMember& member)
{
    OrderListFilters next = filters;
    next.member = member;
    return next;
}

OrderListFilters chooseWilaya(const OrderListFilters& filters, int index)
{
    OrderListFilters next = filters;
    next.shippingState = std::to_string(index + 1);
    return next;
}

OrderListFilters chooseSource(const OrderListFilters& filters, const std::string& source)
{
    OrderListFilters next = filters;
    next.source = source;
    next.sources = std::vector<std::string>{source};
    return next;
}

OrderListFilters chooseDeliveryService(const OrderListFilters& filters, const DeliveryServiceFilter& service)
{
    OrderListFilters next = filters;
    next.deliveryService = service;
    return next;
}

OrderListFilters chooseDeliveryStatus(const OrderListFilters& filters, DeliveryStatus status)
{
    OrderListFilters next = filters;
    next.deliveryStatus = status;
    return next;
}

OrderListFilters choosePaymentStatus(const OrderListFilters& filters, PaymentStatus status)
{
    OrderListFilters next = filters;
    next.paymentStatus = status;
    return next;
}

OrderListFilters chooseDateRange(const OrderListFilters& filters, const std::optional<DateTimeRange>& range)
{
    if (!range)
        return filters.clearDates();
    OrderListFilters next = filters;
    next.createdAfter = localDateTimeOf(range->start);
    next.createdBefore = localDateTimeOf(range->end);
    return next;
}

std::optional<OrderListFilters> chooseProduct(const OrderListFilters& filters, const std::any& result)
{
    const Product* product = std::any_cast<Product>(&result);
    if (!product)
        return std::nullopt;
    OrderListFilters next = filters;
    next.product = *product;
    return next;
}

OrderListFilters clearFilterKey(const OrderListFilters& filters, const QString& key)
{
    OrderListFilters next = filters;
    if (key == QLatin1String("date"))
        return filters.clearDates();
    if (key == QLatin1String("tag"))
        return filters.clearTag();
    if (key == QLatin1String("member"))
        return filters.clearMember();
    if (key == QLatin1String("product"))
        return filters.clearProduct();
    if (key == QLatin1String("shippingState"))
        return filters.clearCustomerState();
    if (key == QLatin1String("deliveryService"))
        return filters.clearDeliveryService();
    if (key == QLatin1String("source"))
        return filters.clearSource();
    if (key == QLatin1String("deliveryStatus"))
        next.deliveryStatus.reset();
    else if (key == QLatin1String("paymentStatus"))
        next.paymentStatus.reset();
    else if (key == QLatin1String("status"))
        next.status.reset();
    else if (key == QLatin1String("customStatus"))
        next.customStatus.reset();
    return next;
}

StoreMember ownerAsMember(const Store& store, const DateTime& now)
{
    StoreMember owner;
    owner.userId = store.userId;
    owner.name = "[Admin]";
    owner.role = StoreMemberRole::editor;
    owner.createdAt = now;
    owner.active = false;
    return owner;
}

std::vector<CustomStatusMapping> enabledCustomStatuses(const Store& store)
{
    std::vector<CustomStatusMapping> out;
    if (!store.configs)
        return out;
    for (const auto& mapping : store.configs->customStatusMappings)
        if (mapping.enabled)
            out.push_back(mapping);
    return out;
}

DateTime localDateTimeOf(const QDateTime& value)
{
    const QDateTime local = value.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    return DateTime::local(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec());
}

QDateTime qDateTimeOf(const DateTime& value)
{
    const DateTime local = value.isUtc() ? value.toLocal() : value;
    return QDateTime(QDate(local.year(), local.month(), local.day()),
                     QTime(local.hour(), local.minute(), local.second(), local.millisecond()));
}

}  // namespace selvo::ui
