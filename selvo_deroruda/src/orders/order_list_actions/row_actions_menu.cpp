#include "selvo_deroruda/src/orders/order_list_actions/list_actions.h"
#include "selvo_deroruda/src/orders/order_list_actions/list_actions_rules.h"

#include "selvo/core/http_types.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/token_text.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/clock_delay.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/order_actions/block_customer_panel.h"
#include "selvo_deroruda/src/orders/order_actions/pixel_event_dialogs.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <set>

namespace selvo::ui {

namespace {
Q_LOGGING_CATEGORY(lcRowActions, "selvo.ui.ordersView.rowActions")
}  // namespace

using namespace list_actions;

std::optional<Store> currentStoreOf(const QWidget* view)
{
    const ReraviriStoresBloc* stores = view ? ReraviriStoresBloc::of(view) : nullptr;
    return stores ? stores->state().store : std::nullopt;
}

std::optional<Store> currentStoreOf(const OrderListActionsHost& host)
{
    std::optional<Store> store = currentStoreOf(host.screen.data());
    if (store && !host.storeId.isEmpty() && store->id != host.storeId.toStdString())
        return std::nullopt;
    return store;
}

namespace {

QAction* addEntry(QMenu& menu, const char* glyph, const QString& text, const char* object)
{
    const QColor color = RootScope::themeOf(&menu).colors.onSurfaceVariant;
    QAction* action = menu.addAction(glyphIcon(icons::rounded(glyph), color, 20), text);
    action->setObjectName(QString::fromLatin1(object));
    return action;
}

// The order id in small faded capitals before the label.
QAction* addOrderNumberEntry(QMenu& menu, const QString& id, const QString& label)
{
    auto* action = new QWidgetAction(&menu);
    action->setObjectName(QStringLiteral("copyOrderNumber"));
    action->setText(label);
    auto* row = new QLabel;
    row->setAttribute(Qt::WA_TransparentForMouseEvents);  // the menu takes the click
    const QColor faded = RootScope::themeOf(&menu).colors.onSurfaceVariant;
    row->setText(QStringLiteral("<span style=\"font-size:10px; color:%1\">%2</span>&nbsp;&nbsp;%3")
                     .arg(faded.name(), id.toUpper().toHtmlEscaped(), label.toHtmlEscaped()));
    row->setContentsMargins(12, 6, 12, 6);
    action->setDefaultWidget(row);
    menu.addAction(action);
    return action;
}

}  // namespace

void callCustomer(QWidget* context, const Order& order)
{
    const std::optional<QString> phone = dialablePhone(order.customerPhone);
    if (!phone)
        return;
    openLinkOrTell(context, QUrl(QStringLiteral("tel:") + *phone));
}

void sendSms(QWidget* context, const QString& message, const std::vector<QString>& phones)
{
    openLinkOrTell(context, smsLink(message, phones));
}

QCoro::Task<> sendSmsDialog(OrderListActionsHost host, Order order)
{
    QWidget* context = host.screen;
    if (!context)
        co_return;
    const QString base = host.trackingBaseUrl.isEmpty() ? buildTrackingBaseUrl() : host.trackingBaseUrl;

    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel;
    label->setObjectName(QStringLiteral("smsLabel"));
    column->addWidget(label);
    auto* text = new QPlainTextEdit;
    text->setObjectName(QStringLiteral("smsText"));
    showInLanguage(fields, context, [label, text](const i18n::Translations& now) {
        label->setText(now.ordersView().sendSms());
        text->setPlaceholderText(now.ordersView().ui().enterMessageText());
    });
    text->setPlainText(smsPrefill(order, base));
    text->setFixedHeight(text->fontMetrics().lineSpacing() * 4 + 16);
    column->addWidget(text);
    auto* counter = new QLabel;
    counter->setObjectName(QStringLiteral("smsCounter"));
    counter->setAlignment(Qt::AlignTrailing);
    const QColor muted = RootScope::themeOf(context).colors.onSurfaceVariant;
    const QColor error = RootScope::themeOf(context).colors.error;
    const auto count = [text, counter, muted, error] {
        const int n = int(text->toPlainText().size());
        counter->setText(QStringLiteral("%1/%2").arg(n).arg(kSmsMaxLength));
        counter->setStyleSheet(QStringLiteral("color: %1; font-size: 11px;").arg((n > kSmsMaxLength ? error : muted).name()));
    };
    QObject::connect(text, &QPlainTextEdit::textChanged, counter, count);
    count();
    column->addWidget(counter);

    QPointer<QWidget> screen(context);
    QPointer<QPlainTextEdit> field(text);
    const Wording empty = [](const i18n::Translations& t) { return t.ordersView().enterMessageText(); };
    const Wording tooLong = [](const i18n::Translations& t) { return t.ordersView().messageTextIsTooLong(); };
    const std::optional<std::string> phone = order.customerPhone;
    FormDialog::Options o;
    o.title = [](const i18n::Translations& now) { return now.ordersView().sendSms(); };
    o.fields = fields;
    o.showCancelButton = true;
    o.submitLabel = [](const i18n::Translations& now) { return now.ordersView().send(); };
    o.submitIcon = icons::rounded("sms");
    o.onSubmit = [screen, field, empty, tooLong, phone]() -> QCoro::Task<std::any> {
        const QString message = field ? field->toPlainText() : QString();
        switch (checkSmsText(message)) {
        case SmsCheck::empty:
            if (screen)
                showErrorSnackBar(screen, empty);
            break;
        case SmsCheck::tooLong:
            if (screen)
                showErrorSnackBar(screen, tooLong);
            break;
        case SmsCheck::ok: {
            const std::optional<QString> number = dialablePhone(phone);
            if (!number)
                throw std::runtime_error("the order has no phone");
            if (screen)
                sendSms(screen, message, {*number});
            break;
        }
        }
        co_return std::any();
    };
    auto* dialog = new FormDialog(std::move(o));
    dialog->setObjectName(QStringLiteral("smsDialog"));
    co_await showFormDialog<std::any>(context, dialog);
}

namespace {

void showPaymentLinkReady(QWidget* context, const QString& url)
{
    using PaymentLink = std::decay_t<decltype(std::declval<const i18n::Translations&>().ordersView().paymentLink())>;
    const auto p = [](const QString& (PaymentLink::*text)() const) {
        return sectionText([](const i18n::Translations& now) -> const PaymentLink& { return now.ordersView().paymentLink(); },
                           text);
    };
    const ColorScheme& cs = RootScope::themeOf(context).colors;

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("paymentLinkBox"));
    box->setStyleSheet(QStringLiteral("#paymentLinkBox { border: 1px solid %1; border-radius: 8px; }")
                           .arg(cs.outlineVariant.name()));
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(12, 10, 12, 10);
    auto* caption = new QLabel;
    showWording(caption, p(&PaymentLink::paymentLink), context);
    caption->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(cs.onSurfaceVariant.name()));
    boxColumn->addWidget(caption);
    auto* link = new QLabel(url);
    link->setObjectName(QStringLiteral("paymentLinkUrl"));
    link->setTextFormat(Qt::PlainText);
    link->setTextInteractionFlags(Qt::TextSelectableByMouse);
    link->setWordWrap(true);
    link->setFont(QFont(QStringLiteral("monospace")));
    link->setLayoutDirection(Qt::LeftToRight);
    boxColumn->addWidget(link);
    column->addWidget(box);

    auto* buttons = new QHBoxLayout;
    auto* copy = new QPushButton(glyphIcon(icons::rounded("content_copy"), cs.primary, 18), QString());
    showWording(copy, p(&PaymentLink::copy), context);
    copy->setObjectName(QStringLiteral("copyPaymentLink"));
    copy->setProperty("variant", QStringLiteral("outlined"));
    auto* open = new QPushButton(glyphIcon(icons::rounded("open_in_new"), cs.onPrimary, 18), QString());
    showWording(open, p(&PaymentLink::openLink), context);
    open->setObjectName(QStringLiteral("openPaymentLink"));
    open->setProperty("variant", QStringLiteral("filled"));
    buttons->addWidget(copy, 1);
    buttons->addWidget(open, 1);
    column->addLayout(buttons);

    auto* close = new QPushButton;
    showWording(close, [](const i18n::Translations& now) { return now.ordersView().close(); }, context);
    close->setObjectName(QStringLiteral("closePaymentLink"));
    close->setProperty("variant", QStringLiteral("text"));
    QWidget* title = makeTitleRow(icons::rounded("check_circle"), p(&PaymentLink::paymentLinkReady), QColor(0x2E, 0x7D, 0x32),
                                  QStringLiteral("paymentLinkTitle"));
    Route* route = showIconDialog(context, title, body, {close});
    route->setObjectName(QStringLiteral("paymentLinkDialog"));
    QPointer<Route> dialog(route);
    QPointer<QWidget> screen(context);
    const Wording copied = [](const i18n::Translations& t) {
        return t.ordersView().paymentLink().paymentLinkCopiedSuccessfully();
    };
    QObject::connect(close, &QPushButton::clicked, route, [dialog] {
        if (dialog)
            dialog->dismiss();
    });
    QObject::connect(copy, &QPushButton::clicked, route, [dialog, screen, url, copied] {
        if (UrlLauncher* launcher = UrlLauncher::of(screen))
            launcher->copyText(url);
        if (!dialog || dialog->isCompleted())
            return;
        dialog->dismiss();
        if (screen)
            showSuccessSnackBar(screen, copied);
    });
    QObject::connect(open, &QPushButton::clicked, route, [dialog, screen, url] {
        if (dialog)
            dialog->dismiss();
        // The server's address opens only as a web page.
        if (screen && isOpenableWebUrl(url))
            openLinkOrTell(screen, QUrl(url));
    });
}

}  // namespace

QCoro::Task<> createPaymentLink(OrderListActionsHost host, Order order)
{
    QWidget* context = host.screen;
    QPointer<QWidget> screen(context);
    const Wording failed = [](const i18n::Translations& t) {
        return t.ordersView().paymentLink().failedToCreatePaymentLink();
    };
    const Wording creating = [](const i18n::Translations& t) { return t.ordersView().paymentLink().creatingPaymentLink(); };
    // One checkout per order at a time: the entry chosen again while its link
    // is on its way asks for no second one.
    static std::set<std::string> inFlight;
    if (!inFlight.insert(order.id).second)
        co_return;
    const LoadingBarId loading = showLoadingSnackBar(context, creating);
    std::optional<QString> url;
    std::exception_ptr error;
    try {
        auto checkout = host.calls->paymentCheckout(QString::fromStdString(order.id));
        const Json answer = co_await std::move(checkout);
        if (!answer.isObject())
            throw std::runtime_error("the answer is not a JSON object");
        url = checkoutUrlOf(answer);
        if (url && !isOpenableWebUrl(*url)) {
            qCWarning(lcRowActions) << "payment checkout answered an address that is not a web page";
            url.reset();
        }
    } catch (const std::exception&) {
        error = std::current_exception();
    }
    inFlight.erase(order.id);
    if (!screen)
        co_return;
    endLoadingSnackBar(screen, loading);
    if (error)
        showErrorSnackBar(screen, [why = failureWording(error)](const i18n::Translations& t) {
            return i18n::fillTokens(t.ordersView().paymentLink().errorOccurred(), {{u"error", why.in(t)}});
        });
    else if (!url)
        showErrorSnackBar(screen, failed);
    else
        showPaymentLinkReady(screen, *url);
}

void showDeleteOrderDialog(const OrderListActionsHost& host, const Order& order)
{
    QWidget* context = host.screen;
    auto* question = new QLabel;
    question->setObjectName(QStringLiteral("deleteOrderQuestion"));
    question->setWordWrap(true);
    showWording(question, [](const i18n::Translations& now) { return now.ordersView().bulkActions().confirmDeleteSelectedOrdersThisAction(); },
                context);
    QPointer<QWidget> screen(context);
    const QString id = QString::fromStdString(order.id);
    const Wording done = [](const i18n::Translations& t) { return t.ordersView().ui().orderDeletedSuccessfully(); };
    FormDialog::Options o;
    o.title = [](const i18n::Translations& now) { return now.ordersView().deleteOrder(); };
    o.fields = question;
    o.showCancelButton = true;
    o.submitLabel = [](const i18n::Translations& now) { return now.ordersView().deleteLabel(); };
    o.submitIcon = icons::rounded("delete");
    Clock* clock = RootScope::clockOf(context);
    o.onSubmit = [screen, calls = host.calls, id, done, clock]() -> QCoro::Task<std::any> {
        ClockDelay pause{clock, milliseconds(1000)};
        co_await pause;
        co_await calls->removeOrder(id);
        if (screen)
            showSuccessSnackBar(screen, done);
        co_return std::any();
    };
    auto* dialog = new FormDialog(std::move(o));
    dialog->setObjectName(QStringLiteral("deleteOrderDialog"));
    openFormDialog(context, dialog);
}

void fillRowActionsMenu(QMenu& menu, const OrderListActionsHost& host, const OrderRef& order,
                        const std::function<void(QMenu&)>& deliveryEntries)
{
    menu.clear();
    QWidget* screen = host.screen;
    if (!screen || !order)
        return;
    const i18n::Translations& t = ordersTexts(screen);
    const auto& v = t.ordersView();
    const QPointer<QWidget> guard(screen);
    const std::optional<Store> store = currentStoreOf(host);
    // The order as the holder has it once an entry is chosen: a teammate may have
    // changed it (a phone, an amount) since the menu opened.
    const auto now = [host, order]() -> OrderRef {
        if (host.latestOrder)
            if (OrderRef latest = host.latestOrder(order->id))
                return latest;
        return order;
    };

    QObject::connect(addEntry(menu, "sms", v.sendSms(), "sendSms"), &QAction::triggered, &menu,
                     [host, now] { sendSmsDialog(host, *now()); });
    QObject::connect(addEntry(menu, "call", v.callCustomer(), "callCustomer"), &QAction::triggered, &menu,
                     [guard, now] {
                         if (guard)
                             callCustomer(guard, *now());
                     });
    const Wording phoneCopied = [](const i18n::Translations& t) {
        return t.ordersView().phoneNumberCopiedSuccessfully();
    };
    QObject::connect(addEntry(menu, "content_copy", v.copyPhoneNumber(), "copyPhoneNumber"), &QAction::triggered,
                     &menu, [guard, now, phoneCopied] {
                         const OrderRef current = now();
                         if (!guard || !current->customerPhone)
                             return;
                         if (UrlLauncher* launcher = UrlLauncher::of(guard))
                             launcher->copyText(QString::fromStdString(*current->customerPhone));
                         showSuccessSnackBar(guard, phoneCopied);
                     });
    menu.addSeparator();

    const RowMenuIntegrations shown = rowMenuIntegrations(*order, store);
    if (shown.paymentLink)
        QObject::connect(addEntry(menu, "link", v.paymentLink().createPaymentLink(), "createPaymentLink"),
                         &QAction::triggered, &menu, [host, now] {
                             if (host.screen)
                                 createPaymentLink(host, *now());
                         });
    // The store is read again when the entry is chosen; `call` is the entry's request.
    const auto withStore = [host, now](auto open, auto call) {
        return [host, now, open, call] {
            if (!host.screen)
                return;
            if (const std::optional<Store> current = currentStoreOf(host))
                open(host.screen.data(), *now(), *current, call);
        };
    };
    if (shown.metaPixel)
        QObject::connect(addEntry(menu, "campaign", v.sendMetaPixelEvent(), "sendMetaPixelEvent"),
                         &QAction::triggered, &menu,
                         withStore(&showMetaPixelEventDialog, host.calls->sendMetaPixelEvent));
    if (shown.tiktokPixel)
        QObject::connect(addEntry(menu, "music_note", v.sendTikTokPixelEvent(), "sendTikTokPixelEvent"),
                         &QAction::triggered, &menu,
                         withStore(&showTiktokPixelEventDialog, host.calls->sendTiktokPixelEvent));
    if (shown.securityBlock)
        QObject::connect(addEntry(menu, "block", v.securityBlock().blockCustomerSecurity(), "blockCustomer"),
                         &QAction::triggered, &menu,
                         withStore(&showSecurityBlockCustomerPanel, host.calls->blockCustomer));
    menu.addSeparator();
    if (deliveryEntries)
        deliveryEntries(menu);
    menu.addSeparator();

    QObject::connect(addEntry(menu, "edit", v.edit(), "editOrder"), &QAction::triggered, &menu, [guard, order] {
        Navigation* navigation = guard ? Navigation::of(guard) : nullptr;
        if (!navigation)
            return;
        const QString path = QUrl(navigation->location()).path();
        navigation->go(path + QLatin1Char('/') + QString::fromStdString(order->id));
    });
    QObject::connect(addEntry(menu, "delete", v.deleteLabel(), "deleteOrder"), &QAction::triggered, &menu,
                     [host, now] {
                         if (host.screen)
                             showDeleteOrderDialog(host, *now());
                     });
    menu.addSeparator();
    const Wording numberCopied = [](const i18n::Translations& t) { return t.ordersView().ui().orderNumberCopied(); };
    QObject::connect(addOrderNumberEntry(menu, QString::fromStdString(order->id), v.copyOrderNumber()),
                     &QAction::triggered, &menu, [guard, order, numberCopied] {
                         if (!guard)
                             return;
                         if (UrlLauncher* launcher = UrlLauncher::of(guard))
                             launcher->copyText(QString::fromStdString(order->id));
                         showSuccessSnackBar(guard, numberCopied);
                     });
}

QMenu* openRowActionsMenu(const OrderListActionsHost& host, const OrderRef& order, QPoint globalAt,
                          std::function<void(QMenu&)> deliveryEntries)
{
    if (!host.screen)
        return nullptr;
    auto* menu = new QMenu(host.screen);
    menu->setObjectName(QStringLiteral("rowActionsMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fillRowActionsMenu(*menu, host, order, deliveryEntries);
    // The integration and delivery entries follow the store while the menu is open.
    if (auto* stores = ReraviriStoresBloc::of(host.screen))
        QObject::connect(stores, &ReraviriStoresBloc::stateChanged, menu, [menu, host, order, deliveryEntries] {
            fillRowActionsMenu(*menu, host, order, deliveryEntries);
        });
    menu->popup(globalAt);
    return menu;
}

}  // namespace selvo::ui
