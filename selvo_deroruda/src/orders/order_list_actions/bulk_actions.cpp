#include "selvo_deroruda/src/orders/order_list_actions/list_actions.h"
#include "selvo_deroruda/src/orders/order_list_actions/list_actions_rules.h"

#include "selvo/core/http_types.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_dispatcher.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/token_text.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/order_card/order_card_rules.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <memory>

namespace selvo::ui {

using namespace list_actions;

namespace {

std::vector<QString> idsOf(const std::vector<OrderRef>& orders)
{
    std::vector<QString> ids;
    ids.reserve(orders.size());
    for (const OrderRef& o : orders)
        ids.push_back(QString::fromStdString(o->id));
    return ids;
}

std::vector<OrderRef> selectionOf(const OrderListActionsHost& host)
{
    return host.screen && host.selectedOrders ? host.selectedOrders() : std::vector<OrderRef>{};
}

void clearSelectionOf(const OrderListActionsHost& host)
{
    if (host.screen && host.clearSelection)
        host.clearSelection();
}

// After a bulk request, over the screen, else (the screen went while the
// request was on its way) the window it stood in: the failure with its prefix
// text, or the cleared selection and the count.
// The texts are read in the language shown as each bar shows, and again on a
// switch while it shows; no `failed`: the failure's words alone (the server's,
// else the kit's wording).
using BulkText = QString (*)(const i18n::Translations&);
void reportBulkOutcome(const OrderListActionsHost& host, const OutcomePlace& place, const std::exception_ptr& failure,
                       BulkText failed, BulkText done, std::int64_t count)
{
    if (failure) {
        place.showError([failed, why = failureWording(failure)](const i18n::Translations& t) {
            return failed ? i18n::fillTokens(failed(t), {{u"error", why.in(t)}}) : why.in(t);
        });
        return;
    }
    clearSelectionOf(host);
    place.showSuccess(
        [done, n = QString::number(count)](const i18n::Translations& t) { return i18n::fillTokens(done(t), {{u"count", n}}); });
}

// A walk over the selection stopped after some orders: how many of all were
// done before the failure, and the failure's words.
Wording stoppedPartWay(BulkText text, std::int64_t done, std::size_t count, const std::exception_ptr& failure)
{
    return [text, d = QString::number(done), n = QString::number(count), why = failureWording(failure)](
               const i18n::Translations& t) {
        return i18n::fillTokens(text(t), {{u"done", d}, {u"count", n}, {u"error", why.in(t)}});
    };
}

// A bulk dialog submitted once another store is current sends nothing and says so.
void reportAnotherStore(const OrderListActionsHost& host)
{
    if (host.screen) {
        showErrorSnackBar(host.screen, [](const i18n::Translations& t) {
            return t.ordersView().bulkActions().anotherStoreOpenedNothingSent();
        });
    }
}

using Texts = i18n::Translations;

// A wrapping line of the dialog, in the language of the moment.
QLabel* wrapped(Wording text, const QWidget* context)
{
    auto* label = new QLabel;
    label->setWordWrap(true);
    showWording(label, std::move(text), context);
    return label;
}

// A title naming how many orders it is for.
Wording countTitle(std::function<QString(const Texts&)> text, std::size_t count)
{
    return [text = std::move(text), count](const Texts& t) {
        return i18n::fillTokens(text(t), {{u"count", QString::number(count)}});
    };
}

QString roleName(const StoreMember& member) { return QString::fromUtf8(wireString(member.role).data(),
                                                                        qsizetype(wireString(member.role).size())); }

// The member's name over its role in small grey text.
QLabel* memberLabel(const StoreMember& member, const QColor& muted)
{
    auto* label = new QLabel(QStringLiteral("%1<br><span style=\"font-size:11px; color:%2\">%3</span>")
                                 .arg(QString::fromStdString(member.name).toHtmlEscaped(), muted.name(), roleName(member)));
    return label;
}

FormDialog* openDialog(QWidget* context, FormDialog::Options options, const char* object)
{
    options.showCancelButton = true;
    options.askBeforeLeavingEdits = false;  // a question or a choice of whom or how, no work to lose
    auto* dialog = new FormDialog(std::move(options));
    dialog->setObjectName(QString::fromLatin1(object));
    openFormDialog(context, dialog);
    return dialog;
}

void showBulkDeleteDialog(const OrderListActionsHost& host)
{
    QWidget* context = host.screen;
    const Wording done = [](const i18n::Translations& t) {
        return t.ordersView().bulkActions().selectedOrdersDeletedSuccessfully();
    };
    FormDialog::Options o;
    o.title = countTitle([](const Texts& t) { return t.ordersView().bulkActions().deleteOrders(); }, selectionOf(host).size());
    o.fields = wrapped([](const Texts& t) { return t.ordersView().bulkActions().confirmDeleteSelectedOrdersThisAction(); },
                       context);
    o.submitLabel = [](const Texts& t) { return t.ordersView().deleteLabel(); };
    o.submitIcon = icons::rounded("delete");
    o.onSubmit = [host, done]() -> QCoro::Task<std::any> {
        const OutcomePlace place(host.screen);
        const std::vector<QString> ids = idsOf(selectionOf(host));
        std::int64_t deleted = 0;
        std::exception_ptr failure;
        for (const QString& id : ids) {
            try {
                co_await host.calls->removeOrder(id);
            } catch (const HttpException& e) {
                // Gone already (an earlier attempt got this far): go on with the next.
                if (e.statusCode() != 404)
                    failure = std::current_exception();
            } catch (const std::exception&) {
                failure = std::current_exception();
            }
            if (failure)
                break;
            ++deleted;
        }
        // Stopped after some went: the card says how many, or the failure alone when none did.
        if (failure && deleted > 0)
            throw WordedFailure(stoppedPartWay(
                [](const Texts& t) { return t.ordersView().bulkActions().deletedSomeThenStopped(); }, deleted, ids.size(),
                failure));
        if (failure)
            std::rethrow_exception(failure);
        clearSelectionOf(host);
        place.showSuccess(done);
        co_return std::any();
    };
    openDialog(context, std::move(o), "bulkDeleteDialog");
}

}  // namespace

QCoro::Task<BulkWalk> changeOrdersStatus(ListActionsCallsRef calls, std::vector<OrderRef> orders, OrderStatus status)
{
    BulkWalk walk;
    for (const OrderRef& order : orders) {
        OrderUpdate update;
        update.storeId = order->storeId;
        update.status = status;
        try {
            co_await calls->updateOrder(std::move(update), QString::fromStdString(order->id));
        } catch (const std::exception&) {
            walk.failure = std::current_exception();
            break;
        }
        ++walk.done;
    }
    co_return walk;
}

void showStatusChangeDialog(const OrderListActionsHost& host, OrderStatus status)
{
    QWidget* context = host.screen;
    if (!context)
        return;
    auto* line = wrapped(
        [status](const Texts& t) { return t.ordersView().bulkActions().changeStatusQuestion(orderStatusText(t, status)); },
        context);
    line->setObjectName(QStringLiteral("statusChangeLine"));
    const BulkText done = [](const Texts& t) { return t.ordersView().ui().successfullyChangedStatusForOrder(); };
    FormDialog::Options o;
    o.title = countTitle([](const Texts& t) { return t.ordersView().ui().changeStatusForOrder(); }, selectionOf(host).size());
    o.fields = line;
    o.submitLabel = [](const Texts& t) { return t.ordersView().change(); };
    o.submitIcon = icons::rounded("sync_alt");
    o.onSubmit = [host, status, done]() -> QCoro::Task<std::any> {
        const OutcomePlace place(host.screen);
        const std::vector<OrderRef> orders = selectionOf(host);
        auto changing = changeOrdersStatus(host.calls, orders, status);
        const BulkWalk walk = co_await std::move(changing);
        if (walk.failure && walk.done > 0) {
            // Some took the status: say how many, the list shows which.
            place.showError(stoppedPartWay(
                [](const Texts& t) { return t.ordersView().bulkActions().statusChangedForSomeThenStopped(); }, walk.done,
                orders.size(), walk.failure));
            co_return std::any();
        }
        // The failure's text alone when none changed.
        reportBulkOutcome(host, place, walk.failure, nullptr, done, walk.done);
        co_return std::any();
    };
    openDialog(context, std::move(o), "statusChangeDialog");
}

void showAssignDialog(const OrderListActionsHost& host)
{
    QWidget* context = host.screen;
    const std::optional<Store> store = currentStoreOf(host);
    if (!store || store->members.empty()) {
        showErrorSnackBar(context, [](const i18n::Translations& t) {
            return t.ordersView().bulkActions().noMembersInThisStore();
        });
        return;
    }
    auto chosen = std::make_shared<StoreMember>(store->members.entries().front().second);
    const QColor muted = RootScope::themeOf(context).colors.onSurfaceVariant;

    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(wrapped([](const Texts& t) { return t.ordersView().bulkActions().selectMemberYouWantToAssign(); }, context));
    auto* picker = new QPushButton(QString::fromStdString(chosen->name));
    picker->setObjectName(QStringLiteral("memberPicker"));
    picker->setProperty("variant", QStringLiteral("outlined"));
    auto* menu = new QMenu(picker);
    menu->setObjectName(QStringLiteral("memberMenu"));
    for (const auto& [userId, member] : store->members) {
        auto* action = new QWidgetAction(menu);
        action->setObjectName(QStringLiteral("member_") + QString::fromStdString(userId));
        action->setText(QString::fromStdString(member.name));
        QLabel* row = memberLabel(member, muted);
        row->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->setContentsMargins(12, 6, 12, 6);
        action->setDefaultWidget(row);
        menu->addAction(action);
        QObject::connect(action, &QAction::triggered, picker, [picker, chosen, member = member] {
            *chosen = member;
            picker->setText(member.name.empty() ? QString() : QString::fromStdString(member.name));
        });
    }
    opensMenuUnder(picker, menu);
    column->addWidget(picker);

    const BulkText done = [](const Texts& t) { return t.ordersView().bulkActions().successfullyAssignedOrder(); };
    const BulkText failed = [](const Texts& t) { return t.ordersView().bulkActions().errorAssigningOrders(); };
    FormDialog::Options o;
    o.title = countTitle([](const Texts& t) { return t.ordersView().bulkActions().assignOrdersToMember(); },
                         selectionOf(host).size());
    o.fields = fields;
    o.submitLabel = [](const Texts& t) { return t.ordersView().ui().swipeActions().assign(); };
    o.submitIcon = icons::rounded("person_add");
    o.onSubmit = [host, chosen, done, failed]() -> QCoro::Task<std::any> {
        const std::optional<Store> now = currentStoreOf(host);
        if (!now) {
            reportAnotherStore(host);
            co_return std::any();
        }
        const OutcomePlace place(host.screen);
        const std::vector<QString> ids = idsOf(selectionOf(host));
        const QString memberId = QString::fromStdString(chosen->userId);
        const QString storeId = QString::fromStdString(now->id);
        std::exception_ptr failure;
        try {
            if (ids.size() == 1)
                co_await host.calls->assignOrder(memberId, ids.front(), storeId);
            else
                co_await host.calls->assignOrders(memberId, ids, storeId);
        } catch (const std::exception&) {
            failure = std::current_exception();
        }
        reportBulkOutcome(host, place, failure, failed, done, std::int64_t(ids.size()));
        co_return std::any();
    };
    openDialog(context, std::move(o), "assignDialog");
}

void showDispatchDialog(const OrderListActionsHost& host)
{
    QWidget* context = host.screen;
    const std::optional<Store> store = currentStoreOf(host);
    if (!store)
        return;
    if (confirmersOf(*store).empty()) {
        showErrorSnackBar(context, [](const i18n::Translations& t) {
            return t.dispatcher().params().noConfirmersAddConfirmersFromStore();
        });
        return;
    }
    const auto& dispatcher = store->integrations.dispatcher;
    const auto choices = dispatchChoices(dispatcher ? dispatcher->strategy : std::nullopt);
    auto chosen = std::make_shared<OrdersDispatchStrategy>(choices.front());

    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(
        wrapped([](const Texts& t) { return t.ordersView().bulkActions().assignSelectedOrdersToConfirmersUsing(); }, context));
    auto* strategyLabel = new QLabel;
    strategyLabel->setObjectName(QStringLiteral("dispatchStrategyLabel"));
    showWording(strategyLabel, [](const Texts& t) { return t.ordersView().bulkActions().selectDispatchStrategy(); }, context);
    column->addWidget(strategyLabel);
    auto* box = new QComboBox;
    box->setObjectName(QStringLiteral("dispatchStrategy"));
    for (int i = 0; i < 4; ++i)
        box->addItem(QString());
    // The choices' names follow; the one chosen stays.
    showInLanguage(box, context, [box](const Texts& t) {
        const auto& names = t.dispatcher().panel().strategies();
        const QString labels[] = {names.random(), names.weightedRandom(), names.roundRobin(), names.priority()};
        for (int i = 0; i < 4; ++i)
            box->setItemText(i, labels[i]);
    });
    QObject::connect(box, &QComboBox::currentIndexChanged, box, [chosen, choices](int index) {
        if (index >= 0 && index < int(choices.size()))
            *chosen = choices[std::size_t(index)];
    });
    column->addWidget(box);

    const BulkText done = [](const Texts& t) { return t.ordersView().bulkActions().successfullyDispatchedOrder(); };
    const BulkText failed = [](const Texts& t) { return t.ordersView().bulkActions().errorDispatchingOrders(); };
    FormDialog::Options o;
    o.title = countTitle([](const Texts& t) { return t.ordersView().bulkActions().dispatchOrders(); }, selectionOf(host).size());
    o.fields = fields;
    o.submitLabel = [](const Texts& t) { return t.ordersView().bulkActions().dispatch(); };
    o.submitIcon = icons::rounded("alt_route");
    o.onSubmit = [host, chosen, done, failed]() -> QCoro::Task<std::any> {
        const std::optional<Store> now = currentStoreOf(host);
        if (!now) {
            reportAnotherStore(host);
            co_return std::any();
        }
        const OutcomePlace place(host.screen);
        const std::vector<QString> ids = idsOf(selectionOf(host));
        std::exception_ptr failure;
        std::int64_t count = 0;
        try {
            const Json answer = co_await host.calls->dispatchOrders(ids, QString::fromStdString(now->id), *chosen);
            count = dispatchedCountOf(answer);
        } catch (const std::exception&) {
            failure = std::current_exception();
        }
        reportBulkOutcome(host, place, failure, failed, done, count);
        co_return std::any();
    };
    openDialog(context, std::move(o), "dispatchDialog");
}

void showAssignDialogForSingleOrder(const OrderListActionsHost& host, const Order& order)
{
    QWidget* context = host.screen;
    const std::optional<Store> store = currentStoreOf(host);
    if (!store || store->members.empty()) {
        showErrorSnackBar(context, [](const i18n::Translations& t) {
            return t.ordersView().bulkActions().noMembersInThisStore();
        });
        return;
    }
    auto chosen = std::make_shared<std::string>(store->members.entries().front().second.userId);
    const QColor muted = RootScope::themeOf(context).colors.onSurfaceVariant;
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(wrapped([](const Texts& t) { return t.ordersView().bulkActions().selectMemberYouWantToAssign2(); }, context));
    auto* group = new QButtonGroup(fields);
    for (const auto& [userId, member] : store->members) {
        auto* radio = new QRadioButton(QString::fromStdString(member.name));
        radio->setObjectName(QStringLiteral("member_") + QString::fromStdString(member.userId));
        radio->setChecked(member.userId == *chosen);
        group->addButton(radio);
        auto* role = new QLabel(roleName(member));
        role->setIndent(26);
        role->setStyleSheet(QStringLiteral("color: %1; font-size: 11px;").arg(muted.name()));
        column->addWidget(radio);
        column->addWidget(role);
        QObject::connect(radio, &QRadioButton::toggled, radio, [chosen, id = member.userId](bool on) {
            if (on)
                *chosen = id;
        });
    }
    const QString orderId = QString::fromStdString(order.id);
    const QString storeId = QString::fromStdString(store->id);  // the store current when the dialog opened
    FormDialog::Options o;
    o.title = [](const Texts& t) { return t.ordersView().bulkActions().assignOrderToMember(); };
    o.fields = fields;
    o.submitLabel = [](const Texts& t) { return t.ordersView().ui().swipeActions().assign(); };
    o.submitIcon = icons::rounded("person_add");
    o.onSubmit = [host, calls = host.calls, chosen, orderId, storeId]() -> QCoro::Task<std::any> {
        const OutcomePlace place(host.screen);
        std::exception_ptr failure;
        try {
            co_await calls->assignOrder(QString::fromStdString(*chosen), orderId, storeId);
        } catch (const std::exception&) {
            failure = std::current_exception();
        }
        if (failure)
            place.showError([why = failureWording(failure)](const Texts& t) {
                return i18n::fillTokens(t.ordersView().bulkActions().errorAssigningOrder(), {{u"error", why.in(t)}});
            });
        else
            place.showSuccess([](const Texts& t) { return t.ordersView().bulkActions().orderAssignedSuccessfully(); });
        co_return std::any();
    };
    openDialog(context, std::move(o), "singleAssignDialog");
}

void handleBulkAction(const OrderListActionsHost& host, const QString& action)
{
    if (selectionOf(host).empty())
        return;
    if (action == QLatin1String("delete"))
        showBulkDeleteDialog(host);
    else if (action == QLatin1String("assign"))
        showAssignDialog(host);
    else if (action == QLatin1String("dispatch"))
        showDispatchDialog(host);
}

void fillBulkActionsMenu(QMenu& menu, const OrderListActionsHost& host)
{
    // clear() leaves the submenus of the last filling behind as children: they go too.
    for (QMenu* sub : menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
        sub->setObjectName(QString());  // a lookup by name right after finds the new one
        sub->deleteLater();
    }
    menu.clear();
    if (!host.screen)
        return;
    const i18n::Translations& t = ordersTexts(host.screen);
    const QString count = QString::number(selectionOf(host).size());
    QMenu* status = menu.addMenu(t.ordersView().ui().changeStatus());
    status->setObjectName(QStringLiteral("changeStatusMenu"));
    for (const OrderStatus s : {OrderStatus::draft, OrderStatus::pending, OrderStatus::review, OrderStatus::accepted,
                                OrderStatus::processing, OrderStatus::completed, OrderStatus::cancelled}) {
        QAction* entry = status->addAction(host.statusIcon ? host.statusIcon(s) : QIcon(), orderStatusText(t, s));
        entry->setObjectName(QStringLiteral("status_") + QString::fromUtf8(wireString(s).data(), qsizetype(wireString(s).size())));
        QObject::connect(entry, &QAction::triggered, &menu, [host, s] { showStatusChangeDialog(host, s); });
    }
    const auto& bulk = t.ordersView().bulkActions();
    const auto add = [&](const QString& text, const char* object, const char* action) {
        QAction* entry = menu.addAction(text);
        entry->setObjectName(QString::fromLatin1(object));
        QObject::connect(entry, &QAction::triggered, &menu,
                         [host, action] { handleBulkAction(host, QString::fromLatin1(action)); });
    };
    add(i18n::fillTokens(bulk.assignOrdersToMember(), {{u"count", count}}), "assign", "assign");
    add(i18n::fillTokens(bulk.dispatchOrders(), {{u"count", count}}), "dispatch", "dispatch");
    add(t.ordersView().ui().deleteSelected(), "deleteSelected", "delete");
    addBulkPixelEventsMenu(menu, host);
}

}  // namespace selvo::ui
