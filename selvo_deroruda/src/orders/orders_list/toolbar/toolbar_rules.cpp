#include "selvo_deroruda/src/orders/orders_list/toolbar/toolbar_rules.h"

#include "selvo_deroruda/i18n/state_lookup.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/strings_state.h"
#include "selvo_deroruda/i18n/token_text.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/orders/order_card/order_card_rules.h"
#include "selvo_deroruda/src/orders/orders_list/orders_view_rules.h"

#include <QTimeZone>

namespace selvo::ui::orders_toolbar {

namespace {

constexpr int kChipChars = 15;

QString monthDay(const QDateTime& at) { return at.toString(QStringLiteral("MM/dd")); }

std::optional<std::int64_t> summaryCount(const StoreOrdersSummary& s, OrderStatus status)
{
    switch (status) {
    case OrderStatus::draft: return s.draft;
    case OrderStatus::pending: return s.pending;
    case OrderStatus::review: return s.review;
    case OrderStatus::accepted: return s.accepted;
    case OrderStatus::processing: return s.processing;
    case OrderStatus::completed: return s.completed;
    case OrderStatus::cancelled: return s.cancelled;
    }
    return std::nullopt;
}

}  // namespace

QString cutChipLabel(const QString& label)
{
    if (label.size() <= kChipChars)
        return label;
    return label.left(kChipChars) + QStringLiteral("...");
}

QString dateFilterLabel(const std::optional<QDateTime>& after, const std::optional<QDateTime>& before,
                        const QDateTime& now, const i18n::Translations& texts)
{
    const auto& f = texts.ordersView().filters();
    if (after && before)
        return monthDay(*after) + QStringLiteral(" - ") + monthDay(*before);
    if (!after && !before)
        return f.customDate();
    if (before)
        return i18n::fillTokens(f.before(), {{u"date", monthDay(*before)}});
    const QDateTime today(now.date(), QTime(0, 0), now.timeZone());
    const QDateTime yesterday = today.addSecs(-24 * 3600);
    const qint64 ago = after->secsTo(now);  // seconds between the bound and now
    const auto within = [ago](qint64 from, qint64 to) { return ago > from && ago < to; };
    if (*after == today)
        return f.sinceToday();
    if (*after == yesterday)
        return f.sinceYesterday();
    if (within(5400, 9000))
        return f.last2Hours();
    if (within(82800, 90000))
        return f.last24Hours();
    if (within(601200, 608400))
        return f.lastWeek();
    if (within(2588400, 2595600))
        return f.last30Days();
    return i18n::fillTokens(f.since(), {{u"date", monthDay(*after)}});
}

QString wilayaChipLabel(const std::string& stored, const i18n::TranslationsStateAr& state)
{
    return cutChipLabel(i18n::wilayaName(state, QString::fromStdString(stored)));
}

QString sourceDisplayName(const QString& source)
{
    static const std::pair<const char*, const char*> names[] = {
        {"meta", "Meta (Facebook)"}, {"instagram", "Instagram"}, {"tiktok", "TikTok"},
        {"google", "Google"},        {"youtube", "YouTube"},     {"direct", "Direct"}};
    for (const auto& [value, name] : names)
        if (source == QLatin1String(value))
            return QString::fromLatin1(name);
    return source;
}

QString sourceChipLabel(const OrderListFilters& filters)
{
    std::string source;
    if (filters.source)
        source = *filters.source;
    else if (filters.sources && !filters.sources->empty())
        source = filters.sources->front();
    return cutChipLabel(sourceDisplayName(QString::fromStdString(source)));
}

OrderListFilters withStatus(const OrderListFilters& filters, OrderStatus status)
{
    OrderListFilters next = filters;
    next.status = status;
    return next;
}

OrderListFilters withSource(const OrderListFilters& filters, const std::string& source)
{
    OrderListFilters next = filters;
    next.source = source;
    next.sources.reset();
    return next;
}

OrderListFilters withWilaya(const OrderListFilters& filters, int number)
{
    OrderListFilters next = filters;
    next.shippingState = std::to_string(number);
    return next;
}

QString customStatusChipLabel(const std::vector<CustomStatusMapping>& mappings, const std::string& chosen)
{
    for (const CustomStatusMapping& m : mappings)
        if (m.name == chosen)
            return QString::fromStdString(m.name);
    return mappings.empty() ? QString::fromStdString(chosen) : QString::fromStdString(mappings.front().name);
}

std::vector<FilterFieldConfig> orderFilterFields()
{
    // A text of one section of the builder's texts, read in the language shown at each use.
    const auto in = [](auto sectionOf) {
        return [sectionOf](const auto text) { return sectionText(sectionOf, text); };
    };
    const auto f = in([](const i18n::Translations& t) -> const auto& { return t.ordersView().filterBuilder().fields(); });
    const auto s = in([](const i18n::Translations& t) -> const auto& { return t.ordersView().filterBuilder().statusOptions(); });
    const auto d = in(
        [](const i18n::Translations& t) -> const auto& { return t.ordersView().filterBuilder().deliveryStatusOptions(); });
    const auto p = in(
        [](const i18n::Translations& t) -> const auto& { return t.ordersView().filterBuilder().paymentStatusOptions(); });
    const auto o = in([](const i18n::Translations& t) -> const auto& { return t.ordersView().filterBuilder().sourceOptions(); });
    using F = i18n::TranslationsOrdersViewFilterBuilderFieldsAr;
    using S = i18n::TranslationsOrdersViewFilterBuilderStatusOptionsAr;
    using D = i18n::TranslationsOrdersViewFilterBuilderDeliveryStatusOptionsAr;
    using P = i18n::TranslationsOrdersViewFilterBuilderPaymentStatusOptionsAr;
    using O = i18n::TranslationsOrdersViewFilterBuilderSourceOptionsAr;
    const auto opt = [](const char* value, Wording label) {
        return FilterFieldOption{QString::fromLatin1(value), std::move(label)};
    };
    const auto field = [](const char* key, Wording label, const char* icon, FilterFieldType type,
                          std::optional<std::vector<FilterFieldOption>> options = std::nullopt) {
        return FilterFieldConfig{QString::fromLatin1(key), std::move(label), icons::rounded(icon), type, std::move(options)};
    };
    return {
        field("status", f(&F::status), "flag", FilterFieldType::select,
              std::vector{opt("draft", s(&S::draft)), opt("pending", s(&S::pending)), opt("accepted", s(&S::accepted)),
                          opt("rejected", s(&S::rejected)), opt("cancelled", s(&S::cancelled)),
                          opt("returned", s(&S::returned))}),
        field("delivery_status", f(&F::deliveryStatus), "local_shipping", FilterFieldType::select,
              std::vector{opt("pending", d(&D::pending)), opt("shipped", d(&D::shipped)),
                          opt("delivered", d(&D::delivered)), opt("returned", d(&D::returned))}),
        field("payment_status", f(&F::paymentStatus), "payments", FilterFieldType::select,
              std::vector{opt("unpaid", p(&P::unpaid)), opt("paid", p(&P::paid)), opt("refunded", p(&P::refunded))}),
        field("custom_status", f(&F::customStatus), "label", FilterFieldType::text),
        field("customer_name", f(&F::customerName), "person", FilterFieldType::text),
        field("customer_phone", f(&F::customerPhone), "call", FilterFieldType::text),
        field("customer_email", f(&F::customerEmail), "mail", FilterFieldType::text),
        field("shipping_state", f(&F::shippingState), "location_on", FilterFieldType::text),
        field("shipping_city", f(&F::shippingCity), "location_city", FilterFieldType::text),
        field("source", f(&F::source), "campaign", FilterFieldType::select,
              std::vector{opt("meta", o(&O::meta)), opt("instagram", o(&O::instagram)), opt("youtube", o(&O::youtube)),
                          opt("google", o(&O::google)), opt("tiktok", o(&O::tiktok)), opt("direct", o(&O::direct))}),
        field("total", f(&F::total), "payments", FilterFieldType::number),
        field("created_at", f(&F::createdAt), "calendar_month", FilterFieldType::date),
        field("updated_at", f(&F::updatedAt), "update", FilterFieldType::date),
    };
}

std::vector<SavedFilter> readSavedFilters(PreferencesStore* store)
{
    if (!store)
        return {};
    try {
        if (const std::optional<QString> text = store->getString(QString::fromLatin1(kOrdersSavedFiltersKey)))
            return savedFiltersFromText(text->toStdString());
    } catch (const std::exception&) {
        // An unreadable list counts as none.
    }
    return {};
}

void writeSavedFilters(PreferencesStore* store, const std::vector<SavedFilter>& filters)
{
    if (!store)
        return;
    try {
        store->setString(QString::fromLatin1(kOrdersSavedFiltersKey), QString::fromStdString(savedFiltersToText(filters)));
    } catch (const std::exception&) {
        // Not written; the list in memory stays.
    }
}

std::vector<CustomStatusMapping> customTabMappings(const Store* store)
{
    std::vector<CustomStatusMapping> out;
    if (!store || !store->configs || !store->configs->customStatusEnabled)
        return out;
    for (const CustomStatusMapping& m : store->configs->customStatusMappings)
        if (m.enabled)
            out.push_back(m);
    return out;
}

std::vector<StatusTab> statusTabs(const StatusTabsInput& in, const i18n::Translations& texts)
{
    const OrderListFilters& f = *in.filters;
    const std::vector<CustomStatusMapping> custom = customTabMappings(in.store);
    const bool customMode = !custom.empty();
    std::vector<StatusTab> tabs;
    StatusTab all;
    all.kind = StatusTab::Kind::all;
    all.label = texts.app().general().all();
    all.color = in.surfaceText;
    all.icon = icons::rounded("apps");
    all.selected = customMode ? !f.customStatus.has_value() : !f.status.has_value();
    all.count = in.total;
    tabs.push_back(all);
    if (customMode) {
        for (const CustomStatusMapping& m : custom) {
            StatusTab t;
            t.kind = StatusTab::Kind::custom;
            t.label = QString::fromStdString(m.name);
            t.customName = m.name;
            t.color = m.color ? argbColor(*m.color) : m.status ? orderStatusColor(*m.status) : in.primary;
            t.icon = m.status ? icons::regular(orders_list::orderStatusIcon(*m.status)) : icons::rounded("label");
            t.selected = f.customStatus == m.name;
            tabs.push_back(std::move(t));
        }
        return tabs;
    }
    for (const OrderStatus status : {OrderStatus::draft, OrderStatus::pending, OrderStatus::review,
                                     OrderStatus::accepted, OrderStatus::processing, OrderStatus::completed,
                                     OrderStatus::cancelled}) {
        StatusTab t;
        t.kind = StatusTab::Kind::status;
        t.status = status;
        t.label = orderStatusText(texts, status);
        t.color = orderStatusColor(status);
        t.icon = icons::regular(orders_list::orderStatusIcon(status));
        t.selected = f.status == status;
        if (in.summary)
            t.count = summaryCount(in.summary->orders, status);
        tabs.push_back(std::move(t));
    }
    return tabs;
}

OrderListFilters filtersAfterTap(const StatusTab& tab, const OrderListFilters& filters)
{
    OrderListFilters next = filters;
    switch (tab.kind) {
    case StatusTab::Kind::all:
        next.status.reset();
        next.customStatus.reset();
        break;
    case StatusTab::Kind::status:
        next.status = tab.status;
        break;
    case StatusTab::Kind::custom:
        if (filters.customStatus == tab.customName) {
            next.customStatus.reset();
        } else {
            next.customStatus = tab.customName;
            next.status.reset();
        }
        break;
    }
    return next;
}

}  // namespace selvo::ui::orders_toolbar
