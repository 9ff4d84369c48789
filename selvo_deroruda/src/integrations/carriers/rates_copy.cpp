#include "selvo_deroruda/src/integrations/carriers/rates_copy.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_forms.h"

#include "selvo/core/errors.h"
#include "selvo/core/http_client.h"
#include "selvo/core/http_types.h"
#include "selvo/delivery/integration_api/carrier_fee_readers.h"
#include "selvo/delivery/integration_api/courier_integration_apis.h"
#include "selvo/shipping_prices/shipping_price.h"
#include "selvo/stores/store_repository.h"
#include "selvo/stores/store_update.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/i18n/strings_mdm_express.h"
#include "selvo_deroruda/i18n/strings_yalidine.h"
#include "selvo_deroruda/i18n/strings_zrexpress.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/places/algeria_places.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/integrations/save/integration_save.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QLabel>

#include <nlohmann/json.hpp>
#include <QLoggingCategory>
#include <QPointer>

#include <cmath>

Q_LOGGING_CATEGORY(lcRatesCopy, "selvo.ui.carriers")

namespace selvo::ui::integrations {

namespace {

struct CopyTexts {
    QString title;
    QString message;
    QString success;
    QString prefix;  // of the shipping price name
};

CopyTexts copyTextsIn(const i18n::Translations& t, CopyCarrier carrier)
{
    const auto& i = t.app().integrations();
    switch (carrier) {
    case CopyCarrier::noest:
        return {i.noest().copyRates(), i.noest().ratesWillBeCopiedToYour(), i.noest().ratesCopiedSuccessfully(),
                QStringLiteral("Noest - ")};
    case CopyCarrier::procolis:
        return {i.procolis().copyRates(), i.procolis().copyDeliveryRatesFromYourProcolis(),
                i.procolis().ratesCopiedFromProcolisSuccessfully(), QStringLiteral("Procolis - ")};
    case CopyCarrier::yalidine:
        return {t.yalidine().integration().copyYalidineRates(), t.yalidine().integration().shippingRatesFromYalidineWillBe(),
                t.yalidine().integration().ratesCopiedSuccessfully(), QStringLiteral("Yalidine - ")};
    case CopyCarrier::zimou:
        return {i.zimou().copyRatesFromZimouExpress(), i.zimou().ratesWillBeCopiedFromZimou(),
                i.zimou().ratesCopiedSuccessfully(), QStringLiteral("Zimou Express - ")};
    case CopyCarrier::ecotrack:
        return {i.ecotrack().copyRates(), i.ecotrack().ratesWillBeCopiedToYour(), i.ecotrack().ratesCopiedSuccessfully(),
                QStringLiteral("Ecotrack - ")};
    case CopyCarrier::maystroDelivery:
        return {i.maystro().copyRates(), i.maystro().maystroRatesWillBeCopiedTo(), i.maystro().ratesCopiedSuccessfully(), {}};
    case CopyCarrier::mdmExpress:
        return {t.mdmExpress().integration().copyMdmExpressRates(),
                t.mdmExpress().integration().importPickupPointAndHomeDelivery(),
                t.mdmExpress().integration().mdmExpressRatesApplied(), QStringLiteral("MDM Express - ")};
    case CopyCarrier::zrexpress:
        return {t.zrexpress().integration().copyZrExpressRates(), t.zrexpress().integration().shippingRatesFromZrExpressWill(),
                t.zrexpress().integration().ratesCopiedSuccessfully(), QStringLiteral("ZR Express - ")};
    }
    return {};
}

CopyTexts copyTexts(const QWidget* context, CopyCarrier carrier)
{
    return copyTextsIn(RootScope::translationsOf(context), carrier);
}

// The copied bar, read again on a language switch while it shows.
Wording ratesCopied(CopyCarrier carrier)
{
    return [carrier](const i18n::Translations& t) { return copyTextsIn(t, carrier).success; };
}

QString courierPath(const Store& store, const char* courier, const char* tail)
{
    return QStringLiteral("/stores/%1/integrations/%2/%3")
        .arg(pathSegment(QString::fromStdString(store.id)), QString::fromLatin1(courier), QString::fromLatin1(tail));
}

template <typename T>
const T& requireMember(const std::optional<T>& member, const char* name)
{
    if (!member)
        throw SelvoError(std::string("The store has no ") + name + " integration");
    return *member;
}

// A fee of the SDK's double tables: whole values stay whole numbers.
std::optional<Number> feeNumber(std::optional<double> value)
{
    if (!value)
        return std::nullopt;
    if (!std::isfinite(*value))
        throw JsonReadError("fee: not a finite number");
    if (std::trunc(*value) == *value && std::abs(*value) < 9.0e15)
        return Number(static_cast<long long>(*value));
    return Number(*value);
}

ShippingRatesTable ratesOf(const FeeTable& fees)
{
    std::vector<std::optional<List<std::optional<Number>>>> rows;
    for (const auto& row : fees) {
        if (!row) {
            rows.emplace_back();
            continue;
        }
        std::vector<std::optional<Number>> cells;
        for (const auto& cell : *row)
            cells.push_back(feeNumber(cell));
        rows.emplace_back(List<std::optional<Number>>(std::move(cells)));
    }
    return ShippingRatesTable(std::move(rows));
}

std::optional<std::string> selectedCountry(const Store& store)
{
    if (store.configs && store.configs->selectedCountry && !store.configs->selectedCountry->empty())
        return store.configs->selectedCountry;
    return std::nullopt;
}

void go(QWidget* context, const QString& path)
{
    if (Navigation* navigation = Navigation::of(context))
        navigation->go(path);
}

QString storePath(const Store& store, const char* tail)
{
    return QStringLiteral("/stores/") + QString::fromStdString(store.id) + QString::fromLatin1(tail);
}

// A published price of this name holding these prices: a copy made already (an
// earlier try whose answer was lost, or whose default was not set then).
QCoro::Task<std::optional<std::string>> copyMadeBefore(ShippingPriceCreate create, CarrierCallsRef calls)
{
    auto listing = calls->listShippingPrices(QString::fromStdString(create.storeId),
                                             Json::object({{"name", Json(create.name)}}));
    const ListResponse<ShippingPrice> listed = co_await std::move(listing);
    std::optional<std::string> found;
    for (const ShippingPrice& price : listed.data)
        if (price.name == create.name && price.status == ShippingPriceStatus::published && price.prices == create.prices)
            found = price.id;
    co_return found;
}

// The shipping price of the copy, made once: one already made is taken again, and
// a create that may have landed without its answer is looked for before it fails.
QCoro::Task<std::string> copiedShippingPrice(ShippingPriceCreate create, CarrierCallsRef calls)
{
    std::string id;
    auto looking = copyMadeBefore(create, calls);
    if (const std::optional<std::string> made = co_await std::move(looking)) {
        id = *made;
        co_return id;
    }
    std::exception_ptr failure;
    try {
        auto creating = calls->createShippingPrice(create);
        const ShippingPrice created = co_await std::move(creating);
        id = created.id;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return id;
    if (!mayHaveLanded(failure))
        std::rethrow_exception(failure);
    std::optional<std::string> landed;
    try {
        auto lookingAgain = copyMadeBefore(create, calls);
        landed = co_await std::move(lookingAgain);
    } catch (...) {
    }
    if (!landed)
        std::rethrow_exception(failure);
    id = *landed;
    co_return id;
}

QCoro::Task<> copyWithout(QWidget* context, Store store, CopyCarrier carrier, bool navigate, CarrierCallsRef calls)
{
    QPointer<QWidget> guard(context);
    const CopyTexts texts = copyTexts(context, carrier);
    auto reading = readCarrierRates(carrier, store, calls);
    ShippingRatesTable table = co_await std::move(reading);
    auto applying = applyRatesTable(guard, store, std::move(table), texts.prefix, navigate, calls);
    co_await std::move(applying);
    if (guard)
        showSuccessSnackBar(guard, ratesCopied(carrier));
}

// The Save of the confirmation: reads the store as it stands now. Zimou
// Express reports its failure itself and lets the dialog close.
QCoro::Task<std::any> runCopy(QPointer<QWidget> window, Store opener, CopyCarrier carrier, CarrierCallsRef calls)
{
    const Store store = latestStore(window.data(), opener);
    if (carrier == CopyCarrier::maystroDelivery) {
        auto asking = calls->get(courierPath(store, "maystroDelivery", "fees"), {});
        co_await std::move(asking);
        if (window)
            showSuccessSnackBar(window, ratesCopied(carrier));
        co_return std::any();
    }
    if (carrier != CopyCarrier::zimou) {
        auto copying = copyWithout(window, store, carrier, true, calls);
        co_await std::move(copying);
        co_return std::any();
    }
    std::exception_ptr failure;
    try {
        auto copying = copyWithout(window, store, carrier, true, calls);
        co_await std::move(copying);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        qCWarning(lcRatesCopy).noquote() << "Zimou Express rates copy:" << describeSaveFailure(failure);
        if (window)
            showErrorSnackBar(window, [why = failureWording(failure)](const i18n::Translations& t) {
                return t.app().integrations().zimou().failedToCopyRates(why.in(t));
            });
    }
    co_return std::any();
}

}  // namespace

std::function<QDate()>& ratesCopyToday()
{
    static std::function<QDate()> today = [] { return QDate::currentDate(); };
    return today;
}

QString& ratesCopyNoestBaseUrl()
{
    static QString base;
    return base;
}

QString shippingPriceName(const QString& prefix, const QDate& date)
{
    return prefix + date.toString(QStringLiteral("yyyy-MM-dd"));
}

QCoro::Task<ShippingPriceTable> convertLegacyFeesToNewFormat(ShippingRatesTable rows, QString countryCode,
                                                             CarrierCallsRef calls)
{
    const QString country = countryCode.toUpper();
    std::vector<std::string> codes;
    if (country == QLatin1String("DZ")) {
        for (const StateRecord& state : getAllStates())
            codes.push_back(state.code.toStdString());
    } else {
        try {
            auto listing = calls->listStates(country);
            const auto states = co_await std::move(listing);
            for (const State& state : states.data)
                codes.push_back(state.code);
        } catch (...) {
            qCWarning(lcRatesCopy).noquote() << "Error fetching states for country" << countryCode + QStringLiteral(":")
                                              << describeSaveFailure(std::current_exception());
            throw;
        }
    }
    std::vector<std::vector<std::optional<Number>>> cells;
    for (const auto& row : rows)
        cells.push_back(row ? std::vector<std::optional<Number>>(row->begin(), row->end())
                            : std::vector<std::optional<Number>>{});
    co_return shippingPricesFromFeeList(country.toStdString(), codes, cells);
}

QCoro::Task<ShippingRatesTable> readCarrierRates(CopyCarrier carrier, Store store, CarrierCallsRef calls)
{
    switch (carrier) {
    case CopyCarrier::noest: {
        auto reading = readNoestFees(requireMember(store.integrations.noest, "Noest"), ratesCopyNoestBaseUrl());
        co_return noestRatesTable(co_await std::move(reading));
    }
    case CopyCarrier::procolis: {
        auto reading = calls->procolisFees(requireMember(store.integrations.procolis, "Procolis"), store.id);
        co_return ratesOf(co_await std::move(reading));
    }
    case CopyCarrier::yalidine: {
        YalidineDeliveryIntegrationApi api(requireMember(store.integrations.yalidine, "Yalidine"));
        auto reading = api.getDeliveryFees();
        co_return ratesOf(co_await std::move(reading));
    }
    case CopyCarrier::zimou: {
        const auto& member = requireMember(store.integrations.zimou, "Zimou Express");
        auto reading = calls->get(courierPath(store, "zimou", "fees"),
                                  {{QStringLiteral("apiKey"), QString::fromStdString(member.apiKey)}});
        co_return rowsRatesTable((co_await std::move(reading)).json());
    }
    case CopyCarrier::ecotrack: {
        auto reading = readEcotrackFeesDirect(requireMember(store.integrations.ecotrack, "Ecotrack"));
        co_return ecotrackRatesTable(co_await std::move(reading));
    }
    case CopyCarrier::mdmExpress: {
        auto reading = calls->get(courierPath(store, "mdmExpress", "fees"),
                                  {{QStringLiteral("countryId"), mdmExpressFeesCountryQuery(store)}});
        co_return territoryRatesTable((co_await std::move(reading)).json());
    }
    case CopyCarrier::zrexpress: {
        auto reading = calls->get(courierPath(store, "zrexpress", "fees"), {});
        co_return territoryRatesTable((co_await std::move(reading)).json());
    }
    case CopyCarrier::maystroDelivery:
        break;
    }
    throw SelvoError("This company's rates are applied by the server");
}

QCoro::Task<> applyRatesTable(QWidget* context, Store store, ShippingRatesTable table, QString namePrefix, bool navigate,
                              CarrierCallsRef calls)
{
    QPointer<QWidget> guard(context);
    // The holder's queue, taken while the context stands: a write sent after
    // the screen went still hands the saved store to the holder.
    QPointer<StoreWriteQueue> queue(&StoreWriteQueue::of(context));
    const auto writes = [&queue]() -> StoreWriteQueue& { return queue ? *queue : StoreWriteQueue::of(nullptr); };
    if (const std::optional<std::string> country = selectedCountry(store)) {
        auto converting = convertLegacyFeesToNewFormat(table, QString::fromStdString(*country), calls);
        ShippingPriceTable prices = co_await std::move(converting);
        ShippingPriceCreate create;
        create.name = shippingPriceName(namePrefix, ratesCopyToday()()).toStdString();
        create.storeId = store.id;
        create.prices = std::move(prices);
        create.status = ShippingPriceStatus::published;
        auto creating = copiedShippingPrice(std::move(create), calls);
        std::string priceId = co_await std::move(creating);
        StoreUpdate update;
        update.shippingPriceId = std::move(priceId);
        auto updating = writes().send(store.id, std::move(update));
        co_await std::move(updating);
        if (guard && navigate)
            go(guard, storePath(store, "/settings/shipping"));
        co_return;
    }
    StoreUpdate update;
    update.defaultShippingRates = std::move(table);
    auto updating = writes().send(store.id, std::move(update));
    co_await std::move(updating);
    if (guard && navigate)
        go(guard, storePath(store, "/shipping_rates"));
}

QCoro::Task<> copyMdmExpressRates(QWidget* context, Store store, CarrierCallsRef calls)
{
    return copyWithout(context, std::move(store), CopyCarrier::mdmExpress, true, std::move(calls));
}

QCoro::Task<> copyZrexpressRates(QWidget* context, Store store, bool navigateAfterCopy, CarrierCallsRef calls)
{
    return copyWithout(context, std::move(store), CopyCarrier::zrexpress, navigateAfterCopy, std::move(calls));
}

void showCopyRatesDialog(QWidget* context, const Store& store, CopyCarrier carrier, CarrierCallsRef calls)
{
    const CopyTexts texts = copyTexts(context, carrier);
    auto* message = new QLabel;
    message->setObjectName(QStringLiteral("copyRatesMessage"));
    message->setWordWrap(true);
    showWording(message, [carrier](const i18n::Translations& t) { return copyTextsIn(t, carrier).message; }, context);
    QPointer<QWidget> window(context->window());
    auto* frame = new FormDialog({.title = [carrier](const i18n::Translations& t) { return copyTextsIn(t, carrier).title; },
                                  .fields = message,
                                  .onSubmit = [window, store, carrier, calls]() { return runCopy(window, store, carrier, calls); },
                                  .showCancelButton = true,
                                  .popOnSuccess = true,
                                  .fullscreenOnMobile = false},
                                 nullptr);
    frame->setObjectName(QStringLiteral("copyRatesDialog"));
    openFormDialog(context, frame);
}

}  // namespace selvo::ui::integrations
