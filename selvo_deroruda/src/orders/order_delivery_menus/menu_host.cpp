// The host the couriers' menu entries act through, and the entries' icons.
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/order_delivery_menus/delivery_menus_parts.h"

#include <QMenu>

namespace selvo::ui::delivery_menus {

void MenusHost::clearSelection()
{
    if (m_env.clearSelection)
        m_env.clearSelection();
}

void MenusHost::reload()
{
    if (m_env.reload)
        m_env.reload();
}

QCoro::Task<> MenusHost::sendOne(std::string_view key, Order order, Store store)
{
    return m_env.platform.dialogs->sendOne(m_context, key, std::move(order), std::move(store));
}

QCoro::Task<> MenusHost::sendMany(std::string_view key, std::vector<Order> orders, Store store,
                                  std::function<void()> afterSend)
{
    return m_env.platform.dialogs->sendMany(m_context, key, std::move(orders), std::move(store), std::move(afterSend));
}

void MenusHost::printLabel(std::string_view key, Order order, Store store)
{
    printRowLabel(m_context, std::string(key), std::move(order), std::move(store));
}

void MenusHost::cancelLink(std::string_view key, Order order, Store store)
{
    openRowUnlink(m_context, std::string(key), std::move(order), std::move(store));
}

void MenusHost::cancelLinks(std::string_view key, Store store)
{
    const std::weak_ptr<MenusHost> weak = weak_from_this();
    startBulkUnlink(m_context, selected(), visible(), std::string(key), std::move(store), [weak] {
        if (const auto host = weak.lock())
            host->clearSelection();
    });
}

void MenusHost::printLabels(std::string_view key, std::optional<Store> store)
{
    printBulkLabels(m_context, selected(), visible(), std::string(key), std::move(store));
}

void MenusHost::openAddress(const QUrl& url, bool external) { openWebAddress(m_context, url, external); }

QIcon entryIcon(const QWidget* context, const CourierMenuIcon& icon)
{
    if (!icon.logo.empty())
        return courierLogo(context, icon.logo);
    const ColorScheme& cs = RootScope::themeOf(context).colors;
    const QColor colour = icon.alarm ? cs.error : icon.colour.value_or(cs.onSurfaceVariant);
    return glyphIcon(icon.thin ? icons::thin(icon.thin) : icons::rounded(icon.rounded.toLatin1().constData()), colour, 20);
}

void addEntries(QMenu& menu, QWidget* context, const SharedHost& host, std::vector<CourierMenuEntry> entries)
{
    for (CourierMenuEntry& entry : entries) {
        QAction* action = menu.addAction(entryIcon(context, entry.icon), entry.text);
        action->setObjectName(entry.objectName);
        QObject::connect(action, &QAction::triggered, context, [host, run = std::move(entry.run)] {
            if (run)
                run(host);
        });
    }
}

}  // namespace selvo::ui::delivery_menus
