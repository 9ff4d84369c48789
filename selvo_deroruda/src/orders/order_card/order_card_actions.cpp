#include "selvo_deroruda/src/orders/order_card/order_card_actions.h"

#include "selvo/core/validation_exception.h"
#include "selvo/orders/order_write_turn.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/order_card/order_card_marks.h"
#include "selvo_deroruda/src/orders/order_card/order_card_rules.h"
#include "selvo_deroruda/src/orders/order_card/order_standard_card.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QWidgetAction>

namespace selvo::ui {

namespace {

void tagDialogNotReady(QWidget* context, const OrderCardContext&)
{
    showInfoSnackBar(context, [](const i18n::Translations& t) {
        return t.ordersView().customTags().dialogNotAvailable();
    });
}

// The card's hooks, the empty ones filled from the scope's.
OrderCardHooks withScopeHooks(const QWidget* view, OrderCardHooks hooks)
{
    auto* scope = RootScope::of(view);
    auto* installed = scope ? scope->holder<OrderCardTagDialogs>() : nullptr;
    if (!installed)
        return hooks;
    if (!hooks.showAddCustomTagDialog)
        hooks.showAddCustomTagDialog = installed->hooks.showAddCustomTagDialog;
    if (!hooks.showDeleteCustomTagDialog)
        hooks.showDeleteCustomTagDialog = installed->hooks.showDeleteCustomTagDialog;
    if (!hooks.editCustomOrderTagsHistories)
        hooks.editCustomOrderTagsHistories = installed->hooks.editCustomOrderTagsHistories;
    return hooks;
}

// What the status menu's entries send, beside them, so the open menu can follow
// the order (found by its name: no meta-object of its own).
class StatusMenuEntries final : public QObject {
public:
    StatusMenuEntries(QMenu* menu, std::string id, std::function<void(std::string, OrderUpdate)> send)
        : QObject(menu), orderId(std::move(id)), onUpdate(std::move(send))
    {
        setObjectName(QStringLiteral("orderStatusMenuEntries"));
    }

    std::string orderId;
    std::function<void(std::string, OrderUpdate)> onUpdate;
    std::vector<OrderUpdate> updates;  // one per action, in order
};

// The entries as `order` stands; the actions kept in place while their number
// stays (the one highlighted stays so), else made again.
void fillStatusMenu(QMenu* menu, StatusMenuEntries* held, const Order& order, const OrderCardContext& context)
{
    std::vector<StatusMenuEntry> entries = statusMenuEntries(*context.texts, order, context.store->configs, context.couriers);
    const QList<QAction*> actions = menu->actions();
    const bool inPlace = actions.size() == qsizetype(entries.size());
    if (!inPlace)
        menu->clear();
    held->updates.clear();
    const QColor primary = context.theme->colors.primary;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        StatusMenuEntry& entry = entries[i];
        const QColor color = entry.color.isValid() ? entry.color : primary;
        const Glyph glyph = entry.status ? orderStatusGlyph(*entry.status) : icons::rounded("label");
        QAction* action = inPlace ? actions[qsizetype(i)] : menu->addAction(QString());
        action->setIcon(glyphIcon(glyph, color, 20));
        action->setText(entry.label);
        action->setEnabled(entry.enabled);
        if (!inPlace)
            QObject::connect(action, &QAction::triggered, held, [held, i] {
                if (i < held->updates.size())
                    held->onUpdate(held->orderId, held->updates[i]);
            });
        held->updates.push_back(std::move(entry.update));
    }
}

}  // namespace

QMenu* openOrderStatusMenu(QWidget* view, QPoint at, const Order& order, const OrderCardContext& context,
                           std::function<void(std::string orderId, OrderUpdate update)> onUpdate)
{
    auto* menu = new QMenu(view);
    menu->setObjectName(QStringLiteral("orderStatusMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setLayoutDirection(context.direction);
    fillStatusMenu(menu, new StatusMenuEntries(menu, order.id, std::move(onUpdate)), order, context);
    menu->popup(at);
    return menu;
}

void showOrderInStatusMenu(QMenu* menu, const Order& order, const OrderCardContext& context)
{
    auto* held = menu ? static_cast<StatusMenuEntries*>(menu->findChild<QObject*>(QStringLiteral("orderStatusMenuEntries")))
                      : nullptr;
    if (held && held->orderId == order.id)
        fillStatusMenu(menu, held, order, context);
}

QMenu* openAddTagMenu(QWidget* view, QPoint at, const Order& order, const OrderCardContext& context,
                      const OrderCardHooks& cardHooks, OrderTagCalls calls)
{
    const OrderCardHooks hooks = withScopeHooks(view, cardHooks);
    auto* menu = new QMenu(view);
    menu->setObjectName(QStringLiteral("addTagMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setLayoutDirection(context.direction);
    menu->setToolTipsVisible(true);
    const auto& t = context.texts->ordersView().customTags();
    const OrderCardContext c = context;
    QPointer<QWidget> host(view);
    QAction* add = menu->addAction(glyphIcon(icons::rounded("add"), context.theme->colors.primary, 20), t.addNewTag());
    add->setObjectName(QStringLiteral("addNewTag"));
    QObject::connect(add, &QAction::triggered, menu, [host, hooks, c] {
        if (!host)
            return;
        hooks.showAddCustomTagDialog ? hooks.showAddCustomTagDialog(host) : tagDialogNotReady(host, c);
    });
    menu->addSeparator();
    const std::string userId = context.store->signedInUserId;
    for (const CustomOrderTag& tag : addableTags(context.store->tags, tagEntriesOf(order))) {
        const QColor color = argbColor(tag.color);
        // The entry, with its own delete button at the end.
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("tagEntry_") + QString::fromStdString(tag.name));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(12, 2, 6, 2);
        auto* icon = new QLabel;
        icon->setPixmap(glyphIcon(icons::rounded("sell"), color, 18).pixmap(18, 18));
        auto* name = new QLabel(QString::fromStdString(tag.name));
        auto* remove = new QToolButton;
        remove->setObjectName(QStringLiteral("deleteTag"));
        remove->setAutoRaise(true);
        remove->setIcon(glyphIcon(icons::rounded("delete"), context.theme->colors.error, 18));
        layout->addWidget(icon);
        layout->addWidget(name, 1);
        layout->addWidget(remove);
        auto* action = new QWidgetAction(menu);
        action->setDefaultWidget(row);
        action->setText(QString::fromStdString(tag.name));
        menu->addAction(action);
        QObject::connect(remove, &QToolButton::clicked, menu, [menu, host, hooks, c, tag] {
            menu->close();
            if (!host)
                return;
            hooks.showDeleteCustomTagDialog ? hooks.showDeleteCustomTagDialog(host, tag) : tagDialogNotReady(host, c);
        });
        QObject::connect(action, &QAction::triggered, menu, [host, calls, id = order.id, tag, userId] {
            if (host)
                addTagToOrder(host, calls, id, tag, userId);
        });
        row->installEventFilter(menu);
    }
    menu->popup(at);
    return menu;
}

QCoro::Task<bool> addTagToOrder(QWidget* context, OrderTagCalls calls, std::string orderId, CustomOrderTag tag,
                                std::string userId)
{
    QPointer<QWidget> guard(context);
    std::exception_ptr failure;
    try {
        const QString id = QString::fromStdString(orderId);
        OrderWriteTurn turn(orderId);
        co_await turn;
        auto finding = calls.findOrder(id);
        const Order fresh = co_await std::move(finding);
        // Put on by a teammate since the menu was drawn: once is enough.
        if (addableTags(List<CustomOrderTag>(std::vector<CustomOrderTag>(1, tag)), tagEntriesOf(fresh)).empty())
            co_return true;
        OrderUpdate update;
        update.storeId = fresh.storeId;
        update.metadata = metadataWithTag(fresh.metadata, tag, userId, DateTime::nowLocal());
        auto storing = calls.updateOrder(std::move(update), id);
        co_await std::move(storing);
        co_return true;
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (guard)
        showErrorSnackBar(guard, failureWording(failure));
    co_return false;
}

}  // namespace selvo::ui
