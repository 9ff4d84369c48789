#pragma once

// One descriptor per courier, read by whatever lists or opens couriers (the
// orders list's delivery menus, the integrations hub, the setup guide); the app
// fills the registry at start from each courier's own descriptor.

#include "selvo/core/errors.h"
#include "selvo/delivery/integration_api/courier_integration_apis.h"
#include "selvo/orders/order.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/courier_menu.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls.h"
#include "selvo_deroruda/src/kit/core/wording.h"
#include "selvo_deroruda/src/kit/core/icons.h"

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// How a courier's logo is drawn: its picture (":/selvo/order_card/<mark>.svg")
// in its brand colour, or in the text colour without one; a courier without a
// picture shows `glyph` (a thin icon code point), else the shipping glyph.
struct CourierLogoLook final {
    QString mark;
    std::optional<QColor> brand;
    char32_t glyph = 0;
};

// A courier's cancel or label asked of a store that is not connected to it.
class CourierNotConnected final : public SelvoError {
public:
    explicit CourierNotConnected(std::string_view courier)
        : SelvoError("The store is not connected to " + std::string(courier))
    {
    }
};

// The store's member of a courier's integration, or CourierNotConnected.
template <typename Member>
[[nodiscard]] const Member& connectedMember(const std::optional<Member>& member, std::string_view courier)
{
    if (!member)
        throw CourierNotConnected(courier);
    return *member;
}

// The courier's card of the integrations hub.
struct CourierCard final {
    enum class Section { shipping, confirmation };
    Section section = Section::shipping;
    bool onboarding = true;  // offered by the setup guide's delivery step too
    std::function<QWidget*(QWidget* parent, const Store& store)> make;
};

// One order's label, or several orders' labels in one document, as the courier gives it.
struct CourierLabel final {
    std::optional<QUrl> url;  // none: `missing` says why (empty: nothing to say)
    QString missing;
    bool notice = false;  // `missing` is told as a notice, not as an error
};

// How a row's label is fetched and opened.
struct CourierLabels final {
    enum class Wait { none, panel, notice };  // shown while the label is fetched
    Wait wait = Wait::none;
    bool external = true;  // in the browser; false: the default way
    bool quiet = false;    // a failure shows nothing
    // Reads its texts from `context` before it first suspends; throws on failure.
    std::function<QCoro::Task<CourierLabel>(const QWidget* context, Order order, Store store)> fetch;
    // The labels of the chosen orders linked to the courier (maybe none) in one
    // document, for the current store if there is one; as `fetch`. Empty: no
    // labels in bulk.
    std::function<QCoro::Task<CourierLabel>(const QWidget* context, std::vector<Order> orders,
                                            std::optional<Store> store)>
        fetchMany;
};

// The confirmation of a link's cancel and what follows it.
struct CourierUnlinkTexts final {
    QString title;
    QString warning;
    QString submit;   // a row's; empty: the dialog's own
    QString success;  // a row's
    QString named;    // the courier in "none linked to …"
    // How a row's failed cancel is told: its error notice, or none when the
    // confirmation shows the failure and stays open. Empty: plainUnlinkFailure.
    std::function<std::optional<Wording>(const std::exception_ptr& failure)> failed;
};

// What a cancel of several links at once came to.
struct CourierUnlinkCounts final {
    std::int64_t succeeded = 0;
    std::int64_t failed = 0;
};

// A cancel of several links that stopped at `failure` once `done` of them
// were cancelled (the orders read again after it).
struct CourierUnlinkStopped final : std::exception {
    CourierUnlinkStopped(std::int64_t done, std::exception_ptr failure) : done(done), failure(std::move(failure)) {}
    [[nodiscard]] const char* what() const noexcept override { return "The cancel of several links stopped"; }
    std::int64_t done;
    std::exception_ptr failure;
};

// The courier as a choice of the orders list's courier filter.
struct CourierFilter final {
    int place = 0;         // among the filter's choices, from 1; 0: not offered
    QColor chip;           // the quick filter's disc
    bool ownMark = false;  // its orders carry a metadata member named by its key, not a delivery service
    QString (*localName)(const i18n::Translations&) = nullptr;  // in the reader's language; none: `name`
};

// The courier's delivery fees, which the shipping method form offers to copy
// as a method's rates.
struct CourierFees final {
    int place = 0;  // in the form's menu, from 1; 0: not offered
    std::function<bool(const StoreIntegrations&)> connected;
    std::function<QCoro::Task<FeeTable>(Store store)> fetch;  // of a connected store
};

// How an order linked to the courier shows on its order card.
struct CourierOrderMark final {
    int place = 0;  // of the couriers an order is linked to, the first by place marks it; 0: never shown
    bool (*linked)(const Order&) = nullptr;  // may throw on odd delivery data: not linked
    QString text;        // drawn instead of the logo's picture
    bool named = false;  // "(<name>)" follows the order's own status in the status menu
};

// The fees `api` reads.
template <typename Api>
QCoro::Task<FeeTable> readCourierFees(Api api)
{
    co_return co_await api.getDeliveryFees();
}

// Fees read by the courier's integration API that `api` makes of a store
// (throwing CourierNotConnected for one without the courier).
template <typename MakeApi>
[[nodiscard]] CourierFees courierFees(int place, bool (*connected)(const StoreIntegrations&), MakeApi api)
{
    return {.place = place, .connected = connected, .fetch = [api](Store store) { return readCourierFees(api(store)); }};
}

struct CourierDescriptor final {
    using SendOne = std::function<QCoro::Task<>(QWidget* context, Order order, Store store)>;
    using SendMany = std::function<QCoro::Task<>(QWidget* context, std::vector<Order> orders, Store store,
                                                 std::function<void()> afterSend)>;

    std::string key;  // the store's integration member and the delivery "service"
    QString name;     // as the courier writes it
    CourierLogoLook logo;
    // Opens the send dialog of one order; completes once it is done.
    SendOne sendOne;
    // Opens the bulk send of several orders; `afterSend` (may be empty) runs
    // after a send went through. Empty for a courier that sends one at a time.
    SendMany sendMany;
    // Its hub card; no `make`: none.
    CourierCard card;
    CourierFilter filter;
    // A row's label; no `fetch`: the courier prints none.
    CourierLabels labels;
    // Cancels the order's link: the courier's own cancel, then the order's
    // delivery data goes. Reads its texts from `context` before it first
    // suspends. Throws CourierNotConnected for a store without the courier.
    // Empty: no cancel.
    std::function<QCoro::Task<>(const QWidget* context, Order order, Store store)> unlink;
    // Cancels several links in one call; throws when the call fails. Empty:
    // one `unlink` after another.
    std::function<QCoro::Task<CourierUnlinkCounts>(std::vector<Order> orders, Store store)> unlinkMany;
    // The texts of its cancel, in the language of `texts`.
    std::function<CourierUnlinkTexts(const i18n::Translations& texts)> unlinkTexts;
    CourierFees fees;
    CourierOrderMark orderMark;
    // Its entries in the orders list's delivery menus.
    CourierMenus menus;
    // Reads the courier's state of the store's recent orders into them: on the
    // orders list's "Sync orders" (`force`), and on opening the list when the
    // store asks for it. Answers what to tell once done, none when it did not
    // run; throws when it failed. Reads its texts from `context` before it
    // first suspends. Empty: nothing to sync.
    std::function<QCoro::Task<std::optional<QString>>(const QWidget* context, Store store, bool force)> sync;
};

// The label numbers `read` finds in `orders`, each once, in order; an order
// without one, or whose delivery data cannot be read, gives nothing.
[[nodiscard]] std::vector<std::string> labelNumbers(const std::vector<Order>& orders,
                                                    std::optional<std::string> (*read)(const Order&));

// What a merchant reads of a courier call's failure, in the language it shows in:
// a validation failure's messages joined by `separator`, the courier's own words
// of a refusal, a state the call met (deliveryStateWording), a store not connected,
// else the kit's failureWording. The exceptions' own texts are for the log.
[[nodiscard]] Wording deliveryFailureWording(const std::exception_ptr& failure, const QString& separator);

// How a row's failed cancel is told by most couriers: a store not connected in
// the confirmation, anything else as a notice, one line each.
[[nodiscard]] std::optional<Wording> plainUnlinkFailure(const std::exception_ptr& failure);

// The submit of a courier's send panel: it sends, so it says so, with the send mark.
[[nodiscard]] Wording courierSendLabel();
[[nodiscard]] Glyph courierSendIcon();

// The plain cancel texts: `title`, the confirmation, "Cancel sending" and the plain success.
[[nodiscard]] CourierUnlinkTexts confirmCancelTexts(const i18n::Translations& texts, QString title);

// The bulk send of a dialog that has no use for `afterSend`.
[[nodiscard]] CourierDescriptor::SendMany bulkDialog(QCoro::Task<> (*show)(QWidget*, std::vector<Order>, Store));
// As above, for a dialog sending through `calls`.
[[nodiscard]] CourierDescriptor::SendMany bulkDialog(QCoro::Task<> (*show)(QWidget*, std::vector<Order>, Store,
                                                                           DeliveryCallsRef),
                                                     DeliveryCallsRef calls);
// The send of one order by a dialog sending through `calls`.
[[nodiscard]] CourierDescriptor::SendOne sendDialog(QCoro::Task<> (*show)(QWidget*, Order, Store, DeliveryCallsRef),
                                                    DeliveryCallsRef calls);

class CourierRegistry final : public QObject {
    Q_OBJECT
public:
    explicit CourierRegistry(QObject* parent = nullptr) : QObject(parent) {}

    // The registry of the scope above `context`; nullptr where none is installed.
    [[nodiscard]] static CourierRegistry* of(const QObject* context);

    // A second descriptor with a key already held replaces the first.
    void add(CourierDescriptor descriptor);
    [[nodiscard]] const CourierDescriptor* find(std::string_view key) const;
    [[nodiscard]] const std::vector<CourierDescriptor>& all() const { return m_couriers; }

private:
    std::vector<CourierDescriptor> m_couriers;
};

// The couriers of the registry above `context`; none where no registry is.
[[nodiscard]] const std::vector<CourierDescriptor>& registeredCouriers(const QObject* context);

// The hub cards of the registered couriers of `section` in the registry's order
// (only those the setup guide offers, when `onboarding`), made as children of
// `parent`; none where no registry is above it.
[[nodiscard]] QList<QWidget*> courierCards(QWidget* parent, const Store& store, CourierCard::Section section,
                                           bool onboarding = false);

// Runs the sync of every registered courier for `store`, telling each one's
// success while `context` is shown; a failed sync is logged and told nowhere.
QCoro::Task<> syncCouriers(QPointer<QWidget> context, Store store, bool force);

}  // namespace selvo::ui
