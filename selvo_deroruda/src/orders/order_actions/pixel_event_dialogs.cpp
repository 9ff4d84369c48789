#include "selvo_deroruda/src/orders/order_actions/pixel_event_dialogs.h"

#include "selvo/orders/order.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_integrations.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_texts.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/gone_through.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace selvo::ui {

namespace {

struct PixelEventChoice final {
    int value;  // the platform enum's value
    QString name;  // the value's name, for object names
    QString title;
    QString caption;
};

// The texts of one pixel's dialog, read from its translation group.
struct PixelDialogTexts final {
    QString selectEventType, send, sentSuccessfully, errorSending;
    std::vector<PixelEventChoice> events;
};

template <typename Entry>
PixelEventChoice pixelChoice(int value, const char* name, const Entry& entry)
{
    return {value, QString::fromLatin1(name), entry.title(), entry.caption()};
}

PixelDialogTexts metaPixelTexts(const i18n::Translations& t)
{
    const auto& g = t.integrations().metaPixel().eventDialog();
    const auto& e = g.events();
    return {g.selectEventType(), g.send(), g.eventSentSuccessfully(), g.errorSendingEvent(),
            {pixelChoice(int(MetaPixelEvent::purchase), "purchase", e.purchase()),
             pixelChoice(int(MetaPixelEvent::lead), "lead", e.lead()),
             pixelChoice(int(MetaPixelEvent::viewContent), "viewContent", e.viewContent()),
             pixelChoice(int(MetaPixelEvent::addToCart), "addToCart", e.addToCart()),
             pixelChoice(int(MetaPixelEvent::initiateCheckout), "initiateCheckout", e.initiateCheckout())}};
}

PixelDialogTexts tiktokPixelTexts(const i18n::Translations& t)
{
    const auto& g = t.integrations().tiktokPixel().eventDialog();
    const auto& e = g.events();
    return {g.selectEventType(), g.send(), g.eventSentSuccessfully(), g.errorSendingEvent(),
            {pixelChoice(int(TiktokPixelEvent::purchase), "purchase", e.purchase()),
             pixelChoice(int(TiktokPixelEvent::placeAnOrder), "placeAnOrder", e.placeAnOrder()),
             pixelChoice(int(TiktokPixelEvent::viewContent), "viewContent", e.viewContent()),
             pixelChoice(int(TiktokPixelEvent::addToWishlist), "addToWishlist", e.addToWishlist()),
             pixelChoice(int(TiktokPixelEvent::search), "search", e.search()),
             pixelChoice(int(TiktokPixelEvent::addPaymentInfo), "addPaymentInfo", e.addPaymentInfo()),
             pixelChoice(int(TiktokPixelEvent::addToCart), "addToCart", e.addToCart()),
             pixelChoice(int(TiktokPixelEvent::initiateCheckout), "initiateCheckout", e.initiateCheckout()),
             pixelChoice(int(TiktokPixelEvent::completeRegistration), "completeRegistration", e.completeRegistration())}};
}

using PixelSend = std::function<QCoro::Task<Json>(int value, QString orderId, QString storeId)>;
using PixelTextsOf = PixelDialogTexts (*)(const i18n::Translations&);

QCoro::Task<> showPixelEventDialog(QWidget* context, PixelTextsOf textsOf, PixelSend send, QString orderId,
                                   QString storeId)
{
    const PixelDialogTexts texts = textsOf(builderTranslations(context));
    // The list: one radio choice per event, title over description; Purchase first.
    auto selected = std::make_shared<int>(texts.events.front().value);
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("pixelEvents"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    const QString captionColor = RootScope::themeOf(context).colors.onSurfaceVariant.name();
    auto* group = new QButtonGroup(list);
    group->setExclusive(true);
    std::vector<std::pair<QRadioButton*, QLabel*>> shown;
    for (const PixelEventChoice& choice : texts.events) {
        auto* radio = new QRadioButton;
        radio->setObjectName(QStringLiteral("event_") + choice.name);
        radio->setChecked(choice.value == *selected);
        auto* caption = new QLabel;
        shown.emplace_back(radio, caption);
        caption->setIndent(26);
        caption->setProperty("muted", true);
        caption->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(captionColor));
        column->addWidget(radio);
        column->addWidget(caption);
        group->addButton(radio, choice.value);
    }
    QObject::connect(group, &QButtonGroup::idClicked, list, [selected](int id) { *selected = id; });
    showInLanguage(list, context, [shown, textsOf](const i18n::Translations& t) {
        const PixelDialogTexts now = textsOf(t);
        for (std::size_t i = 0; i < shown.size() && i < now.events.size(); ++i) {
            shown[i].first->setText(now.events[i].title);
            shown[i].second->setText(now.events[i].caption);
        }
    });

    QPointer<QWidget> host(context);
    auto dialogSlot = std::make_shared<QPointer<FormDialog>>();
    FormDialog::Options o;
    o.title = [textsOf](const i18n::Translations& t) { return textsOf(t).selectEventType; };
    o.fields = list;
    o.showCancelButton = true;
    o.submitLabel = [textsOf](const i18n::Translations& t) { return textsOf(t).send; };
    o.popOnSuccess = false;
    o.askBeforeLeavingEdits = false;  // a choice of event, no work to lose
    o.onSubmit = [host, dialogSlot, selected, send, textsOf, orderId, storeId]() -> QCoro::Task<std::any> {
        const int value = *selected;
        Wording why;
        bool sent = false;
        try {
            co_await send(value, orderId, storeId);
            sent = true;
        } catch (...) {
            if (answerLost(std::current_exception())) {
                // The event may have been counted: the dialog stays with its choice, sending again is the merchant's.
                if (host)
                    showMayHaveGoneThrough(host);
                co_return std::any();
            }
            why = failureWording(std::current_exception());
        }
        if (*dialogSlot) {
            if (Route* route = Route::of(*dialogSlot))
                route->dismiss();
        }
        if (host) {
            if (sent) {
                showSuccessSnackBar(host, [textsOf, value](const i18n::Translations& t) {
                    const PixelDialogTexts now = textsOf(t);
                    QString title;
                    for (const PixelEventChoice& c : now.events)
                        if (c.value == value)
                            title = c.title;
                    QString text = now.sentSuccessfully;
                    return text.replace(QStringLiteral("{eventName}"), title);
                });
            } else {
                showErrorSnackBar(host, [textsOf, why](const i18n::Translations& t) {
                    QString text = textsOf(t).errorSending;
                    return text.replace(QStringLiteral("{error}"), why.in(t));
                });
            }
        }
        co_return std::any();
    };
    auto* dialog = new FormDialog(std::move(o));
    dialog->setObjectName(QStringLiteral("pixelEventDialog"));
    *dialogSlot = dialog;
    co_await showFormDialog<std::any>(context, dialog);
}

// The dialog of one pixel, its events sent through `send`.
template <typename Event>
QCoro::Task<> showPixelDialogOf(QWidget* context, PixelTextsOf texts,
                                std::function<QCoro::Task<Json>(Event event, QString orderId, QString storeId)> send,
                                const Order& order, const Store& store)
{
    PixelSend byValue = [send = std::move(send)](int value, QString orderId, QString storeId) {
        return send(Event(value), std::move(orderId), std::move(storeId));
    };
    return showPixelEventDialog(context, texts, std::move(byValue), QString::fromStdString(order.id),
                                QString::fromStdString(store.id));
}

}  // namespace

QCoro::Task<> showMetaPixelEventDialog(QWidget* context, const Order& order, const Store& store,
                                       SendMetaPixelEvent send)
{
    return showPixelDialogOf(context, &metaPixelTexts, std::move(send), order, store);
}

QCoro::Task<> showTiktokPixelEventDialog(QWidget* context, const Order& order, const Store& store,
                                         SendTiktokPixelEvent send)
{
    return showPixelDialogOf(context, &tiktokPixelTexts, std::move(send), order, store);
}

}  // namespace selvo::ui
