#pragma once

#include "selvo/stores/store.h"
#include "selvo_deroruda/src/kit/core/change_follow.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/kit/core/wording.h"
#include "selvo_deroruda/src/orders/order_form/order_form_calls.h"
#include "selvo_deroruda/src/orders/order_form/order_form_rules.h"

#include <QCoroTask>
#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace selvo::ui {

class Clock;
class ClockTimer;

// A list request the shipping section waits on; a newer request replaces it
// and the answer of the replaced one is dropped.
template <class T>
struct PendingList final {
    enum class Phase { waiting, done, failed } phase = Phase::waiting;
    std::vector<T> items;
    QString error;
    bool operator==(const PendingList&) const = default;
};

enum class SaveStatus { initial, inProgress, success, error };

// The last save's failure: the server's violations, or one message (the
// form's own ones read in the language of the moment they are shown).
struct OrderSaveError final {
    std::optional<SelvoValidationException> validation;
    Wording message;
};
// Its text: the server's messages one a line, or the one message.
[[nodiscard]] Wording saveErrorText(const OrderSaveError& error);

// The state of one order form: the values typed, the geography and shipping
// table requests, the product cache, the price recalculation and the save.
// Lives as long as the form; answers that arrive after it are dropped.
class OrderFormState final : public QObject {
    Q_OBJECT
public:
    struct Options {
        std::optional<Order> order;          // none: a new order
        std::optional<Store> store;          // the current store when the form opened
        QString storeId;                     // empty: the store's id
        OrderFormCallsRef calls;             // the server requests; never null
        Clock* clock = nullptr;              // the 500 ms countdown; system clock when none
        std::function<void(const Order&, bool created)> onSaved;  // the orders list, when reachable
    };

    explicit OrderFormState(Options options, QObject* parent = nullptr);
    ~OrderFormState() override;

    // The set-up: the recalculation of an order with lines and a state now,
    // the shipping tables and the country rule on the next turn.
    void start();
    // The store, when it became current only after the form was made; before start().
    void setStore(Store store);

    [[nodiscard]] const OrderFormValues& values() const { return m_values; }
    // Whether the merchant changed something a save would send (typed, chose,
    // added or removed a line) since the form took the order or last saved.
    [[nodiscard]] bool hasEdits() const { return m_edits != m_editsSaved && m_values != m_loadedValues; }
    // Changes values and redraws; no request starts from here.
    void edit(const std::function<void(OrderFormValues&)>& change);

    [[nodiscard]] const std::optional<Order>& order() const { return m_order; }
    [[nodiscard]] const std::optional<Order>& givenOrder() const { return m_givenOrder; }
    [[nodiscard]] const std::optional<Store>& store() const { return m_store; }
    [[nodiscard]] const QString& storeId() const { return m_storeId; }
    // The figures of the last calculation while a new order has no copy yet.
    [[nodiscard]] const std::optional<OrderPricing>& lastPricing() const { return m_lastPricing; }

    // Geography and shipping tables.
    [[nodiscard]] const std::optional<PendingList<Country>>& countries() const { return m_countries; }
    [[nodiscard]] const std::optional<PendingList<State>>& states() const { return m_states; }
    [[nodiscard]] const std::optional<PendingList<City>>& cities() const { return m_cities; }
    [[nodiscard]] const std::optional<QString>& citiesStateCode() const { return m_citiesStateCode; }
    [[nodiscard]] const std::optional<std::vector<QString>>& shippingPriceIds() const { return m_shippingPriceIds; }
    [[nodiscard]] const std::optional<QString>& selectedShippingPriceId() const { return m_selectedShippingPriceId; }
    [[nodiscard]] const std::optional<ShippingPrice>& selectedShippingPrice() const { return m_selectedShippingPrice; }
    // The tables offered by the price picker (asked when there are several ids).
    [[nodiscard]] const std::optional<PendingList<ShippingPrice>>& shippingPriceList() const { return m_priceList; }
    [[nodiscard]] std::vector<QString> enabledCountries() const { return enabledCountriesOf(m_store); }

    void loadCountries();
    void loadStates(const QString& countryCode);
    void loadCities(const QString& countryCode, const QString& stateCode);
    QCoro::Task<std::vector<QString>> shippingPriceIdsOfLines();
    QCoro::Task<> loadShippingPriceData(std::optional<QString> id);
    void updateGeoDataFiltering();

    // Shipping choices; each restarts the recalculation countdown.
    void chooseCountry(const QString& code);
    void cancelCountry();
    void chooseState(const QString& countryCode, const QString& code);
    void cancelState();
    void chooseCity(const QString& name);
    void chooseWilaya(int number);
    void chooseCommune(int position);
    void chooseShippingType(ShippingType type);
    void chooseShippingPrice(const QString& id);
    // A state typed as a name becomes its code once the states arrived.
    void resolveStateText();

    // Products, fetched once per form.
    QCoro::Task<Product> getProduct(QString productId);
    [[nodiscard]] const std::map<std::string, Product>& productCache() const { return m_products; }
    [[nodiscard]] std::vector<CustomField> customFieldsInForce() const;

    // Lines.
    void addProduct(const Product& product);
    void addOrderItem(OrderItem line);
    void updateOrderItem(const OrderItem& item, int index);
    void updateOrderItems(std::vector<OrderItem> items);
    void removeOrderItemAt(int index);
    // A line changed in a dialog opened on `opened` (at `index` then): the fields
    // the dialog changed go onto that line as it is now (a teammate's copy may
    // have moved it or changed it meanwhile); false, and nothing done, when it is gone.
    [[nodiscard]] bool updateOrderItemFrom(const OrderItem& opened, const OrderItem& changed, int index);
    // The line a removal was confirmed for, as it is now; nothing when it is gone.
    void removeOrderItem(const OrderItem& asked, int index);

    // Custom fields; a change drops the server messages of that field.
    void setCustomField(const std::string& id, std::optional<Json> value);

    // Price recalculation.
    void triggerRecalculate();
    [[nodiscard]] bool isRecalculating() const { return m_isRecalculating; }
    // The on-demand calculation; failures reach the caller.
    QCoro::Task<OrderPricing> calculateNow();
    // Prices the form now and applies the answer unless the lines or the
    // destination changed meanwhile (their own pricing follows); nothing then.
    // Failures reach the caller.
    QCoro::Task<std::optional<OrderPricing>> recalculateNow();
    void applyPricing(const OrderPricing& pricing);

    // Save.
    QCoro::Task<> save();
    [[nodiscard]] SaveStatus saveStatus() const { return m_saveStatus; }
    [[nodiscard]] const std::optional<OrderSaveError>& saveError() const { return m_saveError; }
    [[nodiscard]] std::optional<QString> errorMessageOf(const QString& key) const;
    // The id the next create sends; kept until a create succeeds.
    [[nodiscard]] const std::string& pendingCreateId() const { return m_createId; }

    // Puts a server copy of the order into the form; the next update sends what changes after it.
    void setOrder(const Order& order);
    // Reads the order again and takes it, the fields typed here kept (after an
    // update when one is on its way): what a teammate changed unheard.
    QCoro::Task<> readOrderAgain();

signals:
    // Every change that redraws the form.
    void changed();
    // After a failed save with server messages: check the fields again.
    void validateRequested();

private:
    // The order into the form; with `sent` (what a save sent), fields typed since keep their text.
    void takeOrder(const Order& order, const OrderFormValues* sent);
    // The values of `order` as the form takes them, over the values shown.
    [[nodiscard]] OrderFormValues answeredValues(const Order& order) const;
    // The order's change notices (a teammate through the hub, another screen): the
    // order read again, the fields left as they were showing the new values.
    void followOrder();
    void applyCountryRule(bool requestCountries);
    QCoro::Task<> afterFirstFrame();
    // Reads the lines' shipping tables again into the price list and gives
    // their ids; none when that failed or the state went away meanwhile.
    QCoro::Task<std::optional<std::vector<QString>>> refreshLineTables();
    QCoro::Task<> performRecalculation();
    // Every change of the lines: redraw, restart the price countdown, follow their shipping tables.
    void linesChanged();
    QCoro::Task<> followUpLines();
    void refreshPriceList();
    QCoro::Task<> loadPriceList(std::vector<QString> ids, ScopedRequest request);
    QCoro::Task<> loadCountriesTask(ScopedRequest request);
    QCoro::Task<> loadStatesTask(QString countryCode, ScopedRequest request);
    QCoro::Task<> loadCitiesTask(QString countryCode, QString stateCode, ScopedRequest request);
    QCoro::Task<> runCreate();
    // `afterCreate`: the update that follows a create answered with an earlier try's order.
    QCoro::Task<> runUpdate(bool afterCreate = false);
    void failSave(std::exception_ptr failure);

    Options m_options;
    std::optional<Order> m_givenOrder;
    std::optional<Order> m_order;
    std::optional<Store> m_store;
    QString m_storeId;
    OrderFormValues m_values;
    OrderFormValues m_loadedValues;  // the base of the changes an update sends
    std::set<std::string> m_bothChanged;  // fields a fresh copy changed under an edit here, not told yet
    // The merchant's edits, and how many of them the last successful save sent
    // (what the form sets itself, a default country, is none).
    int m_edits = 0;
    int m_editsSaved = 0;
    std::optional<OrderPricing> m_lastPricing;

    std::optional<PendingList<Country>> m_countries;
    std::optional<PendingList<State>> m_states;
    std::optional<PendingList<City>> m_cities;
    std::optional<PendingList<ShippingPrice>> m_priceList;
    std::vector<QString> m_priceListIds;
    std::optional<QString> m_citiesStateCode;
    std::optional<std::vector<QString>> m_shippingPriceIds;
    std::optional<QString> m_selectedShippingPriceId;
    std::optional<ShippingPrice> m_selectedShippingPrice;
    std::map<std::string, Product> m_products;

    std::unique_ptr<ClockTimer> m_recalculateTimer;
    bool m_isRecalculating = false;
    bool m_recalculateAgain = false;  // a countdown ended while a request was in flight

    SaveStatus m_saveStatus = SaveStatus::initial;
    std::optional<OrderSaveError> m_saveError;
    std::string m_createId;
    // What the last create under m_createId sent while its outcome is unknown (its
    // answer lost): sent again, the create answers the order those values made.
    std::optional<OrderFormValues> m_createSent;

    // The list requests in flight: a newer one, or a slot emptied, drops the answer before it.
    RequestScope m_countriesRequest;
    RequestScope m_statesRequest;
    RequestScope m_citiesRequest;
    RequestScope m_priceListRequest;
    RequestScope m_priceDataRequest;  // the chosen table's own read
    RequestScope m_lineTablesRequest;  // the tables of the lines as they are
    RequestScope m_orderRead;           // the order read again on a notice
    int m_updates = 0;                  // updates started: a read begun before one is from before it
    bool m_readAfterUpdate = false;     // a notice heard while an update was on its way
    bool m_ownWriteNotice = false;      // the notice of this form's own update, to let pass
    ChangeFollow m_orderChanges;        // last: its handler reads the members above
};

}  // namespace selvo::ui
