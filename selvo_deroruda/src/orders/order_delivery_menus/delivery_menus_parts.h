#pragma once

// The pieces the bulk and row delivery menus share: the host the couriers'
// entries act through, the store, logos and icons, labels and unlinks.

#include "selvo_deroruda/src/orders/delivery_send/registry/courier_menu.h"
#include "selvo_deroruda/src/orders/order_delivery_menus/delivery_menu_rules.h"
#include "selvo_deroruda/src/orders/order_delivery_menus/delivery_menus.h"

#include <QIcon>
#include <QPointer>

class QMenu;

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui::delivery_menus {

// The orders screen as the couriers' entries see it; lives as long as the
// menus made from one environment, or an entry's work.
class MenusHost final : public CourierMenuHost, public std::enable_shared_from_this<MenusHost> {
public:
    explicit MenusHost(DeliveryMenusEnv env) : m_env(std::move(env)) {}

    // The screen of the menu being filled.
    void setContext(QWidget* context) { m_context = context; }
    // The holder's current store while it is the screen's; none otherwise.
    [[nodiscard]] std::optional<Store> store() const;

    [[nodiscard]] QWidget* context() const override { return m_context; }
    [[nodiscard]] OrderRefs selected() const override { return m_env.selected ? m_env.selected() : OrderRefs{}; }
    [[nodiscard]] std::optional<OrderRefs> visible() const override
    {
        return m_env.visible ? m_env.visible() : std::nullopt;
    }
    void clearSelection() override;
    void reload() override;
    QCoro::Task<> sendOne(std::string_view key, Order order, Store store) override;
    QCoro::Task<> sendMany(std::string_view key, std::vector<Order> orders, Store store,
                           std::function<void()> afterSend) override;
    void printLabel(std::string_view key, Order order, Store store) override;
    void cancelLink(std::string_view key, Order order, Store store) override;
    void cancelLinks(std::string_view key, Store store) override;
    void printLabels(std::string_view key, std::optional<Store> store) override;
    void openAddress(const QUrl& url, bool external) override;

private:
    DeliveryMenusEnv m_env;
    QPointer<QWidget> m_context;
};
using SharedHost = std::shared_ptr<MenusHost>;

// Adds the entries to `menu`, each run through `host` when triggered.
void addEntries(QMenu& menu, QWidget* context, const SharedHost& host, std::vector<CourierMenuEntry> entries);

[[nodiscard]] std::optional<Store> currentStore(const QWidget* context);
[[nodiscard]] const i18n::Translations& menuTexts(const QWidget* context);

// The logo of the courier registered as `key`; the shipping glyph when none is.
[[nodiscard]] QIcon courierLogo(const QWidget* context, std::string_view key);
[[nodiscard]] QIcon entryIcon(const QWidget* context, const CourierMenuIcon& icon);

// Opens an address through the scope's launcher when it is a web address and the
// screen is still shown; false otherwise, or when nothing opened it (then the
// error snack bar says why).
bool openWebAddress(QWidget* context, const QUrl& url, bool external);

// The labels of the chosen orders linked to the courier, through its descriptor.
QCoro::Task<> printBulkLabels(QPointer<QWidget> context, OrderRefs selected, std::optional<OrderRefs> visible,
                              std::string key, std::optional<Store> store);
QCoro::Task<> printRowLabel(QPointer<QWidget> context, std::string key, Order order, Store store);

// The confirmation over the selected orders linked to the courier; `clear`
// empties the selection once the cancels are done.
void startBulkUnlink(QWidget* context, OrderRefs selected, std::optional<OrderRefs> visible, std::string key,
                     Store store, std::function<void()> clear);
// The confirmation of a row's cancel-link entry.
void openRowUnlink(QWidget* context, std::string key, Order order, Store store);

// The courier registered as `key` above `context`; none when it is not.
[[nodiscard]] const CourierDescriptor* courierOf(const QWidget* context, std::string_view key);

}  // namespace selvo::ui::delivery_menus
