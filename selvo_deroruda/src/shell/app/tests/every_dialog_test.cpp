// The dialogs, confirmations, side panels, menus and bars that a screen's row
// and card controls open (edit, delete, remove, a row's menu, a selection's
// bar), which the route sweep's openers do not reach. One case a route, on the
// demo data after sign-in: each control found is pressed from the keyboard and
// what it opens is audited, open, in English, French and Arabic in turn (the
// language switched while it is open) at 1280 and 460 px wide, as the route
// sweep audits a page (texts cut, widgets out of their box or the window,
// texts left in another language, Tab in reading order from the first stop,
// no stop out of sight). Then Escape closes it and gives the focus back to the
// control that opened it, and, opened again, Enter presses its main action, a
// shown one, and a main action disabled says why; a bar it shows then (a
// loading bar, how it ended) reads in English once switched to from French. A second table does the same
// for the controls a list paints inside its rows (no widget stands for them):
// clicked where the view paints them, or by the menu key on its current row.

#include "selvo_deroruda/src/shell/app/tests/dialog_sweep.h"
#include "selvo_deroruda/src/shell/app/tests/counter_steps.h"
#include "selvo_deroruda/src/shell/app/tests/order_list_steps.h"
#include "selvo_deroruda/src/ai/ai_kit/ai_consent.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_gen_view.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_history_tab.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_studio_state.h"
#include "selvo_deroruda/src/catalogue/landing_images/screen/landing_history.h"
#include "selvo_deroruda/src/catalogue/landing_pages/landing_pages_grid.h"
#include "selvo_deroruda/src/catalogue/products/merchant_store_products_view.h"
#include "selvo_deroruda/src/catalogue/products/product_rows_view.h"
#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/bulk_send_core.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_order_cards.h"
#include "selvo_deroruda/src/orders/order_form/order_item_card.h"
#include "selvo_deroruda/src/orders/orders_list/order_rows_view.h"
#include "selvo_deroruda/src/orders/orders_list/orders_view_p.h"
#include "selvo_deroruda/src/orders/state/orders_bloc.h"
#include "selvo_deroruda/src/shared/media/media_entries_view.h"
#include "selvo_deroruda/src/shell/settings/settings_bloc.h"
#include "selvo_deroruda/src/shell/stores/store_list_view.h"
#include "selvo_deroruda/src/storefront/store_templates/template_grid.h"
#include "testing/courier_book.h"
#include "testing/pointer.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>
#include <QWindow>

#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <set>

namespace selvo::ui::testing {
namespace {

// The controls, by name, whose press opens something over a row or a card.
const QRegularExpression kRowOpeners(QStringLiteral(
    "(^|[a-z])(edit|Edit|delete|Delete|remove|Remove|revoke|Revoke|menu|Menu|more|More|logout|Logout|change|Change|"
    "choose|Choose|actions|Actions|disconnect|Disconnect|settings|Settings|printLabels|sendToDelivery|BulkStatus)"));
// Those the route sweep presses already (its kOpeners), and those that lead away.
const QRegularExpression kLeftOut(QStringLiteral(
    "^(add|create|new|filter|sort|import|export|period|date)|^(back|appBar|nav|drawer|sidebar)|Back$"));
constexpr int kMaxOpenersPerRoute = 6;


// Two products of the list selected: its bulk bar (delete, status).
void selectTwoProducts()
{
    MerchantStoreProductsView* view = nullptr;
    waitUntil([&] { return (view = visible<MerchantStoreProductsView>()) && view->products() && !view->isLoading(); },
              10000);
    if (!view)
        return;
    int selected = 0;
    for (const std::string& id : view->rows()->displayedIds()) {
        if (selected == 2)
            break;
        // Still selected from the case's last press: a click would take it out.
        if (view->selectedIds().count(id)) {
            ++selected;
            continue;
        }
        if (const auto rect = view->rows()->partRect(id, RowPart::selection)) {
            QTest::mouseClick(view->rows()->viewport(), Qt::LeftButton, {}, rect->center());
            ++selected;
        }
    }
    waitUntil([] { return visible<QWidget>(QStringLiteral("productsBulkBar")) != nullptr; }, 3000);
}

const std::vector<DialogCase>& dialogCases()
{
    static const std::vector<DialogCase> cases = {
        {QStringLiteral("/profile"), {}},
        {QStringLiteral("/stores/s1/orders"), selectTwoOrders},
        {QStringLiteral("/stores/s1/settings"), {}},
        {QStringLiteral("/stores/s1/settings/colors"), {}},
        {QStringLiteral("/stores/s1/settings/branches"), {}},
        {QStringLiteral("/stores/s1/settings/contacts"), {}},
        {QStringLiteral("/stores/s1/settings/location"), {}},
        {QStringLiteral("/stores/s1/settings/subdomain"), {}},
        {QStringLiteral("/stores/s1/settings/domain"), {}},
        {QStringLiteral("/stores/s1/settings/languages"), {}},
        {QStringLiteral("/stores/s1/settings/currencies"), {}},
        {QStringLiteral("/stores/s1/settings/countries"), {}},
        {QStringLiteral("/stores/s1/settings/custom-labels"), {}},
        {QStringLiteral("/stores/s1/settings/custom-statuses"), {}},
        {QStringLiteral("/stores/s1/settings/categories"), {}},
        {QStringLiteral("/stores/s1/settings/members"), {}},
        {QStringLiteral("/stores/s1/settings/images"), {}},
        {QStringLiteral("/stores/s1/shipping_methods"), {}},
        {QStringLiteral("/stores/s1/integrations"), {}},
        {QStringLiteral("/stores/s1/integrations/webhooks"), {}},
        {QStringLiteral("/stores/s1/templates"), {}},
        {QStringLiteral("/stores"), {}},
        {QStringLiteral("/stores/s1/products"), selectTwoProducts},
        {QStringLiteral("/stores/s1/products/p1"), {}},
        {QStringLiteral("/stores/s1/orders/o1000"), {}},
        {QStringLiteral("/stores/s1/media"), {}},
        {QStringLiteral("/stores/s1/shipping_rates"), {}},
        {QStringLiteral("/stores/s1/shipping-prices/sp-home"), {}},
        {QStringLiteral("/stores/s1/settings/api-keys"), {}},
        {QStringLiteral("/stores/s1/settings/abandoned-carts"), {}},
        {QStringLiteral("/stores/s1/integrations/security"), {}},
        {QStringLiteral("/stores/s1/pos"), {}},
    };
    return cases;
}


std::string dialogCaseName(const ::testing::TestParamInfo<DialogCase>& info)
{
    return nameOf(info.param.location);
}

// A name without what tells its row: the first control of each kind is pressed.
QString kindOf(const QString& name)
{
    static const QRegularExpression suffix(QStringLiteral("([_-].*|\\d+)$"));
    return QString(name).remove(suffix);
}


// The page's row and card controls, the first of each kind, in reading order.
QStringList rowOpeners(QWidget* page)
{
    QStringList names;
    std::set<QString> kinds;
    for (QWidget* widget : controlsInReadingOrder(page)) {
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if (!button || !auditSeen(button) || !button->isEnabled() || Route::of(button))
            continue;
        const QString name = button->objectName();
        if (!kRowOpeners.match(name).hasMatch() || kLeftOut.match(name).hasMatch() || !kinds.insert(kindOf(name)).second)
            continue;
        names << name;
    }
    return names.mid(0, kMaxOpenersPerRoute);
}


class EveryDialog : public DialogSweep, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(EveryDialog, OpensAndAnswersKeys)
{
    DialogCase c = GetParam();
    c.mayOpenNothing = true;  // a row control may act at once
    ASSERT_TRUE(onRoute(c)) << "not on " << c.location.toStdString() << " but "
                            << application->router()->location().toStdString();
    QStringList faults;
    const QStringList names = rowOpeners(pageShown());
    std::printf("%s: %s\n", qPrintable(c.location), qPrintable(names.join(QLatin1String(", "))));
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        faults << auditOpener(c, name, [&](QPointer<QWidget>& opener) { return press(name, opener); });
        if (HasFatalFailure())
            return;
    }
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "") << "what the controls of " << c.location.toStdString() << " open";
}

INSTANTIATE_TEST_SUITE_P(Dialogs, EveryDialog, ::testing::ValuesIn(dialogCases()), dialogCaseName);


std::function<std::optional<QRect>(QWidget*)> orderPart(OrderCardTarget target)
{
    return [target](QWidget* view) {
        return firstOrderPart(view, [target](OrderRowsView* rows, const std::string& id) { return rows->partRect(id, target); });
    };
}

// The row's trailing swipe actions shown (as a drag leaves them), then its Assign.
std::optional<QRect> orderSwipeAssign(QWidget* view)
{
    return firstOrderPart(view, [](OrderRowsView* rows, const std::string& id) {
        if (rows->swipedId() != id)
            rows->openSwipe(id, false);
        return rows->swipeButtonRect(2);
    });
}

// An order handed over to Ecotrack: its parcel.
nlohmann::ordered_json ecotrackParcel()
{
    return {{"metadata", {{"delivery", {{"service", "ecotrack"}, {"status", "created"}, {"payload", {{"tracking", "EC-3290"}}}}}}}};
}

nlohmann::ordered_json yalidineParcel()
{
    return {{"metadata",
             {{"delivery", {{"service", "yalidine"}, {"status", "pending"}, {"payload", {{"tracking", "yal-3290"}}}}}}}};
}

QString orderCurrent(QWidget* view) { return QString::fromStdString(static_cast<OrderRowsView*>(view)->currentId()); }

QWidget* productRows() { return visible<ProductRowsView>(); }

std::function<std::optional<QRect>(QWidget*)> productPart(RowPart part)
{
    return [part](QWidget* view) -> std::optional<QRect> {
        auto* rows = static_cast<ProductRowsView*>(view);
        const std::vector<std::string> ids = rows->displayedIds();
        return ids.empty() ? std::nullopt : rows->partRect(ids.front(), part);
    };
}

QString productCurrent(QWidget* view) { return QString::fromStdString(static_cast<ProductRowsView*>(view)->currentId()); }


QWidget* storeRows() { return visible<StoreListView>(); }

QString storeCurrent(QWidget* view) { return QString::number(static_cast<StoreListView*>(view)->standingRow()); }

std::function<std::optional<QRect>(QWidget*)> storePart(StoreListView::Part part)
{
    return [part](QWidget* view) -> std::optional<QRect> {
        auto* list = static_cast<StoreListView*>(view);
        // The last card that has it, scrolled into view: the focus given back must find it, not the first.
        for (int row = list->rowCount() - 1; row >= 0; --row)
            if (const QRect rect = list->partRect(row, part); !rect.isEmpty())
                return scrolledTo(view, rect);
        return std::nullopt;
    };
}

QWidget* mediaEntries() { return visible<MediaEntriesView>(); }

std::optional<QRect> mediaMenu(QWidget* view)
{
    auto* entries = static_cast<MediaEntriesView*>(view);
    for (int row = 0; row < entries->entries()->rowCount(); ++row)
        if (const FileObject* entry = entries->entries()->entryAt(row); entry && !entry->isDirectory())
            return entries->menuRect(row);
    return std::nullopt;
}

// The grid's painted surface, which takes the focus and the keys.
QWidget* landingPages()
{
    LandingPagesGrid* grid = visible<LandingPagesGrid>();
    return grid ? grid->widget() : nullptr;
}

QString landingCurrent(QWidget*)
{
    LandingPagesGrid* grid = visible<LandingPagesGrid>();
    return grid ? QString::number(grid->current()) : QString();
}

QWidget* templateGrid() { return visible<store_templates::TemplateGrid>(); }

std::optional<QRect> templateDetails(QWidget* view)
{
    const QRectF details = static_cast<store_templates::TemplateGrid*>(view)->detailsRect(0);
    return details.isEmpty() ? std::nullopt : std::optional<QRect>(details.toAlignedRect());
}

QString templateCurrent(QWidget* view) { return QString::number(static_cast<store_templates::TemplateGrid*>(view)->current()); }

QWidget* landingHistory() { return visible<landing_images::LandingHistoryCanvas>(); }

// The menu button of the history's first finished generation.
std::optional<QRect> landingHistoryMenu(QWidget* view)
{
    auto* canvas = static_cast<landing_images::LandingHistoryCanvas*>(view);
    for (std::size_t row = 0; row < canvas->data().rows.size(); ++row)
        if (const QRect rect = canvas->menuButtonRect(row); !rect.isEmpty())
            return scrolledTo(view, rect);
    return std::nullopt;
}

QString landingHistoryCurrent(QWidget* view)
{
    const auto at = static_cast<landing_images::LandingHistoryCanvas*>(view)->current();
    return at ? QString::number(*at) : QString();
}

QWidget* galleryPosts() { return visible<QListView>(QStringLiteral("galleryPosts")); }

// The first post of the gallery's grid: a tap on it away from its like button opens it.
std::optional<QRect> galleryPost(QWidget* view)
{
    auto* list = static_cast<QListView*>(view);
    if (!list->model() || list->model()->rowCount() == 0)
        return std::nullopt;
    const QRect tile = list->visualRect(list->model()->index(0, 0));
    return tile.isEmpty() ? std::nullopt : std::optional<QRect>(tile.adjusted(0, 0, 0, -tile.height() / 2));
}

// The Ecotrack bulk send of two selected orders, chosen in the selection's
// Send to Delivery menu, after a send the stand-in refused: its cards, each
// failed. One single send of a card is refused too (Enter on its edit dialog
// sends it), so no parcel is made and the next open starts the same.
QWidget* failedBulkRows()
{
    const auto failed = [](QListView* list) {
        const auto* rows = static_cast<const BulkRowsModel*>(list->model());
        return rows->state()->failedCount() > 0 && !rows->state()->isProcessing();
    };
    auto* list = visible<QListView>(QStringLiteral("bulkOrderList"));
    if (list && failed(list))
        return list;
    if (!list) {
        selectTwoOrders();
        auto* send = visible<QAbstractButton>(QStringLiteral("sendToDelivery"));
        if (!send)
            return nullptr;
        send->click();
        QMenu* menu = nullptr;
        if (!waitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }, 3000))
            return nullptr;
        QAction* ecotrack = menu->findChild<QAction*>(QStringLiteral("sendToEcotrack"));
        if (!ecotrack)
            return nullptr;
        selvo::testing::clickAt(menu, menu->actionGeometry(ecotrack).center());
        if (!waitUntil([&] { return (list = visible<QListView>(QStringLiteral("bulkOrderList"))) != nullptr; }, 5000))
            return nullptr;
        settle(200);
    }
    selvo::testing::CourierBook& couriers = selvo::testing::courierBook();
    while (couriers.nextScript("ecotrack", "send")) {
    }
    const selvo::testing::CourierScript refused{
        .status = 422, .body = nlohmann::ordered_json{{"message", "Téléphone invalide"}}, .create = false};
    couriers.script("ecotrack", "send", refused);
    couriers.script("ecotrack", "sendMany", refused);
    auto* sendAll = visible<QAbstractButton>(QStringLiteral("bulkSend"));
    if (!sendAll || !sendAll->isEnabled())
        return nullptr;
    sendAll->click();
    if (!waitUntil([&] { return failed(list); }, 8000))
        return nullptr;
    settle(200);
    return list;
}

// A part of the bulk dialog's first failed card: 1 the card (its edit), 2 its Retry.
std::function<std::optional<QRect>(QWidget*)> failedBulkPart(int part)
{
    return [part](QWidget* view) -> std::optional<QRect> {
        auto* list = static_cast<QListView*>(view);
        const auto* rows = static_cast<const BulkRowsModel*>(list->model());
        const auto* cards = static_cast<const OrderCardDelegate*>(list->itemDelegate());
        for (int row = 0; row < rows->rowCount(); ++row) {
            if (rows->state()->row(std::size_t(row)).status != BulkRowStatus::failed)
                continue;
            const QModelIndex index = rows->index(row, 0);
            const QRect rect = list->visualRect(index);
            // The first point of the part, from the card's start corner.
            for (int y = rect.top() + 8; y < rect.bottom(); y += 4)
                for (int x = rect.left() + 8; x < rect.right(); x += 4)
                    if (cards->partAt(rect, index, QPoint(x, y), list->layoutDirection()) == part)
                        return QRect(QPoint(x, y), QSize(8, 8));
        }
        return std::nullopt;
    };
}

// The voice-over studio's History tab, with a voice-over made in the studio first.
QWidget* voiceHistory()
{
    QWidget* studio = visible<QWidget>(QStringLiteral("voiceGenView"));
    voice::VoiceStudioState* state = studio ? voice::voiceStudioStateOf(studio) : nullptr;
    auto* tabs = visible<QTabBar>(QStringLiteral("voiceTabs"));
    if (!state || !tabs)
        return nullptr;
    if (state->history().entries().empty()) {
        tabs->setCurrentIndex(1);
        state->edit([](voice::VoiceStudioInputs& in) { in.script = QStringLiteral("Free delivery to all 58 wilayas this week."); });
        auto* generate = visible<QAbstractButton>(QStringLiteral("voiceGenerate"));
        if (!waitUntil([&] { return generate && generate->isEnabled(); }, 3000))
            return nullptr;
        generate->click();
        if (!waitUntil([&] { return !state->history().entries().empty(); }, 10000))
            return nullptr;
    }
    tabs->setCurrentIndex(0);
    return visible<QWidget>(QStringLiteral("voiceHistoryList"));
}

std::optional<QRect> voiceHistoryShare(QWidget* view) { return voice::voiceHistoryShareRect(view); }

// A control of the voice-over studio's Generate tab.
std::function<QWidget*()> voiceControl(const QString& name)
{
    return [name]() -> QWidget* {
        if (auto* tabs = visible<QTabBar>(QStringLiteral("voiceTabs")); tabs && tabs->currentIndex() != 1)
            tabs->setCurrentIndex(1);
        QWidget* control = nullptr;
        waitUntil([&] { return (control = visible<QWidget>(name)) != nullptr; }, 3000);
        return control;
    };
}


// The YouCan import's Confirm Selection, the demo shop's products fetched and all chosen first.
QWidget* importConfirmSelection()
{
    const auto enabled = [](const char* name) {
        auto* button = visible<QAbstractButton>(QString::fromLatin1(name));
        return button && button->isEnabled() ? button : nullptr;
    };
    if (QAbstractButton* confirm = enabled("confirmSelection"))
        return confirm;
    auto* address = visible<QLineEdit>(QStringLiteral("storeUrlField"));
    QAbstractButton* check = nullptr;
    if (!address || !waitUntil([&] { return (check = enabled("checkStore")) != nullptr || address->text().isEmpty(); }, 3000))
        return nullptr;
    address->setText(QStringLiteral("https://my-shop.youcan.shop"));
    if (!waitUntil([&] { return (check = enabled("checkStore")) != nullptr; }, 3000))
        return nullptr;
    check->click();
    QAbstractButton* all = nullptr;
    if (!waitUntil([&] { return (all = enabled("selectAll")) != nullptr; }, 10000))
        return nullptr;
    all->click();
    QAbstractButton* confirm = nullptr;
    waitUntil([&] { return (confirm = enabled("confirmSelection")) != nullptr; }, 3000);
    return confirm;
}

QWidget* orderItems() { return visible<OrderItemsView>(QStringLiteral("orderItems")); }

// Part `part` of the form's first line that shows it and `wanted` takes.
std::function<std::optional<QRect>(QWidget*)> orderItemPart(OrderItemCardPart part,
                                                            std::function<bool(const selvo::OrderItem&)> wanted = {})
{
    return [part, wanted](QWidget* view) -> std::optional<QRect> {
        auto* items = static_cast<OrderItemsView*>(view);
        for (int index = 0; index < int(items->items().size()); ++index)
            if (!wanted || wanted(items->items()[std::size_t(index)]))
                if (const auto rect = items->partRect(index, part))
                    return scrolledTo(view, *rect);
        return std::nullopt;
    };
}

bool quantityOne(const selvo::OrderItem& item) { return item.quantity.toDouble() == 1.0; }

bool withAddons(const selvo::OrderItem& item) { return item.addons && !item.addons->empty(); }

const std::vector<PaintedCase>& paintedCases()
{
    const QString orders = QStringLiteral("/stores/s1/orders");
    const QString products = QStringLiteral("/stores/s1/products");
    const QString landings = QStringLiteral("/stores/s1/productLandingPages");
    const QString landingImages = QStringLiteral("/tools/imageLandingPageGen");
    const QString orderForm = QStringLiteral("/stores/s1/orders/o-form");
    const QString editor = QStringLiteral("/stores/s1/products/p61");
    const QString integrations = QStringLiteral("/stores/s1/integrations");
    const QString settings = QStringLiteral("/stores/s1/settings");
    const QString webhooks = QStringLiteral("/stores/s1/integrations/webhooks");
    static const std::vector<PaintedCase> cases = {
        {orders, QStringLiteral("row_status"), orderRows, orderPart(OrderCardTarget::statusButton), {}, orderCurrent},
        {orders, QStringLiteral("row_addTag"), orderRows, orderPart(OrderCardTarget::addTag), {}, orderCurrent},
        {orders, QStringLiteral("row_tagChip"), orderRows, orderPart(OrderCardTarget::tagChip), {}, orderCurrent},
        {orders, QStringLiteral("row_menu"), orderRows, orderRowMenu, {}, orderCurrent},
        {orders, QStringLiteral("row_menuKey"), orderRows, {}, {}, orderCurrent},
        {orders, QStringLiteral("row_swipeAssign"), orderRows, orderSwipeAssign},
        {orders, QStringLiteral("menu_addNewTag"), orderRows, orderPart(OrderCardTarget::addTag), QStringLiteral("addNewTag")},
        {orders, QStringLiteral("menu_sendSms"), orderRows, orderRowMenu, QStringLiteral("sendSms")},
        {orders, QStringLiteral("menu_createPaymentLink"), orderRows, orderRowMenu, QStringLiteral("createPaymentLink")},
        {orders, QStringLiteral("menu_sendMetaPixelEvent"), orderRows, orderRowMenu, QStringLiteral("sendMetaPixelEvent")},
        {orders, QStringLiteral("menu_sendTikTokPixelEvent"), orderRows, orderRowMenu, QStringLiteral("sendTikTokPixelEvent")},
        {orders, QStringLiteral("menu_deleteOrder"), orderRows, orderRowMenu, QStringLiteral("deleteOrder")},
        {orders, QStringLiteral("protect_blockCustomer"), orderRows, orderRowMenu, QStringLiteral("blockCustomer"), {},
         {{"customerIp", "105.235.130.7"}}},
        {orders, QStringLiteral("courier_rowSendYalidine"), orderRows, orderRowMenu, QStringLiteral("rowSendYalidine")},
        {orders, QStringLiteral("courier_rowSendNoest"), orderRows, orderRowMenu, QStringLiteral("rowSendNoest")},
        {orders, QStringLiteral("courier_rowSendZimou"), orderRows, orderRowMenu, QStringLiteral("rowSendZimou")},
        {orders, QStringLiteral("courier_rowSendEcomanager"), orderRows, orderRowMenu, QStringLiteral("rowSendEcomanager")},
        {orders, QStringLiteral("courier_rowSendZrexpress"), orderRows, orderRowMenu, QStringLiteral("rowSendZrexpress")},
        {orders, QStringLiteral("courier_rowSendEcotrack"), orderRows, orderRowMenu, QStringLiteral("rowSendEcotrack")},
        {orders, QStringLiteral("courier_rowSendOrderdz"), orderRows, orderRowMenu, QStringLiteral("rowSendOrderdz")},
        {orders, QStringLiteral("courier_rowSendMdmExpress"), orderRows, orderRowMenu, QStringLiteral("rowSendMdmExpress")},
        {orders, QStringLiteral("courier_rowSendMaystro"), orderRows, orderRowMenu, QStringLiteral("rowSendMaystro")},
        {orders, QStringLiteral("courier_rowCancelYalidine"), orderRows, orderRowMenu, QStringLiteral("rowCancelYalidine"), {},
         yalidineParcel()},
        {orders, QStringLiteral("courier_rowCancelProcolis"), orderRows, orderRowMenu, QStringLiteral("rowCancelProcolis"), {},
         {{"metadata", {{"delivery", {{"service", "procolis"}, {"status", "created"}, {"payload", {{"tracking", "PR-3290"}}}}}}}}},
        {orders, QStringLiteral("courier_rowCancelEcotrack"), orderRows, orderRowMenu, QStringLiteral("rowCancelEcotrack"), {},
         ecotrackParcel()},
        {orders, QStringLiteral("courier_rowReturnRisk"), orderRows, orderRowMenu, QStringLiteral("rowReturnRisk"), {}, ecotrackParcel()},
        {orders, QStringLiteral("selection_sendToEcotrack"), selectionButton(QStringLiteral("sendToDelivery")), wholeButton,
         QStringLiteral("sendToEcotrack")},
        {orders, QStringLiteral("selection_changeStatus"), selectionButton(QStringLiteral("bulkMoreButton")), wholeButton,
         QStringLiteral("changeStatusMenu/status_accepted")},
        {orders, QStringLiteral("selection_assign"), selectionButton(QStringLiteral("bulkMoreButton")), wholeButton, QStringLiteral("assign")},
        {orders, QStringLiteral("selection_dispatch"), selectionButton(QStringLiteral("bulkMoreButton")), wholeButton, QStringLiteral("dispatch")},
        {orders, QStringLiteral("selection_deleteSelected"), selectionButton(QStringLiteral("bulkMoreButton")), wholeButton,
         QStringLiteral("deleteSelected")},
        {orders, QStringLiteral("selection_sendToYalidine"), selectionButton(QStringLiteral("sendToDelivery")), wholeButton,
         QStringLiteral("sendToYalidine")},
        {orders, QStringLiteral("selection_sendToZimou"), selectionButton(QStringLiteral("sendToDelivery")), wholeButton,
         QStringLiteral("sendToZimou")},
        {orders, QStringLiteral("selection_sendToEcomanager"), selectionButton(QStringLiteral("sendToDelivery")), wholeButton,
         QStringLiteral("sendToEcomanager")},
        {orders, QStringLiteral("selection_sendToZrexpress"), selectionButton(QStringLiteral("sendToDelivery")), wholeButton,
         QStringLiteral("sendToZrexpress")},
        {orders, QStringLiteral("selection_sendToMdmExpress"), selectionButton(QStringLiteral("sendToDelivery")), wholeButton,
         QStringLiteral("sendToMdmExpress")},
        {orders, QStringLiteral("delivery_rowPrintEcotrack"), orderRows, orderRowMenu, QStringLiteral("rowPrintEcotrack"), {},
         ecotrackParcel(), Qt::Key_Menu, true},
        {orders, QStringLiteral("delivery_cancelLinkEcotrack"), selectionButton(QStringLiteral("sendToDelivery")), wholeButton,
         QStringLiteral("cancelLinkEcotrack"), {}, ecotrackParcel()},
        {orders, QStringLiteral("delivery_cancelLinkZrexpress"), selectionButton(QStringLiteral("sendToDelivery")), wholeButton,
         QStringLiteral("cancelLinkZrexpress"), {},
         {{"metadata", {{"delivery", {{"service", "zrexpress"}, {"status", "created"}, {"payload", {{"parcelId", "ZR-3290"}, {"trackingNumber", "ZR-3290"}}}}}}}}},
        {orders, QStringLiteral("bulk_edit"), failedBulkRows, failedBulkPart(1)},
        {orders, QStringLiteral("bulk_retry"), failedBulkRows, failedBulkPart(2)},
        // Wide only: the list shows its status column from its widest layout on.
        {products, QStringLiteral("row_status"), productRows, productPart(RowPart::status), {}, productCurrent, {}, Qt::Key_Menu,
         false, {1280}},
        {products, QStringLiteral("row_chart"), productRows, productPart(RowPart::chart), {}, productCurrent},
        {products, QStringLiteral("row_menu"), productRows, productPart(RowPart::actions), {}, productCurrent},
        {products, QStringLiteral("row_menuKey"), productRows, {}, {}, productCurrent},
        {products, QStringLiteral("menu_copyProduct"), productRows, {}, QStringLiteral("menu_copyProduct"), productCurrent},
        {products, QStringLiteral("menu_copyEmbedCode"), productRows, {}, QStringLiteral("menu_copyEmbedCode"), productCurrent},
        {products, QStringLiteral("menu_deleteProduct"), productRows, {}, QStringLiteral("menu_delete"), productCurrent},
        {editor, QStringLiteral("editor_modifiers"), sideCard(QStringLiteral("modifiersCard")), {}, {}, {}, {}, Qt::Key_Space},
        {editor, QStringLiteral("editor_addonsOff"), sideCard(QStringLiteral("modifiersCard")), {}, QStringLiteral("addonsSwitch"),
         {}, {}, Qt::Key_Space},
        {editor, QStringLiteral("editor_advanced"), sideCard(QStringLiteral("advancedSettingsCard")), {}, {}, {}, {}, Qt::Key_Space},
        {editor, QStringLiteral("editor_shipping"), sideCard(QStringLiteral("shippingCard")), {}, {}, {}, {}, Qt::Key_Space},
        {editor, QStringLiteral("editor_shippingPriceDelete"), sideCard(QStringLiteral("shippingCard")), {},
         QStringLiteral("priceDelete"), {}, {}, Qt::Key_Space},
        // A price's edit pushes the price's page over the editor (no dialog): the route sweep audits that page.
        {editor, QStringLiteral("editor_ai"), sideCard(QStringLiteral("aiAssistantCard")), {}, {}, {}, {}, Qt::Key_Space},
        {orderForm, QStringLiteral("form_itemDelete"), orderItems, orderItemPart(OrderItemCardPart::decrease, quantityOne)},
        {orderForm, QStringLiteral("form_itemEdit"), orderItems, orderItemPart(OrderItemCardPart::chips)},
        {orderForm, QStringLiteral("form_addon"), orderItems, orderItemPart(OrderItemCardPart::chips, withAddons),
         QStringLiteral("addon_0")},
        {orderForm, QStringLiteral("form_finalAmountDelete"), shown(QStringLiteral("deleteFinalAmount")), wholeButtonInView},
        // Wide only: a narrow counter shows its cart as a bar whose sheet has no Clear.
        {QStringLiteral("/stores/s1/pos"), QStringLiteral("cart_clear"), counterButtonWithCart(QStringLiteral("posClearCart")), wholeButton,
         {}, {}, {}, Qt::Key_Menu, false, {1280}},
        {QStringLiteral("/stores/s1/tools/import/youcan"), QStringLiteral("import_confirm"), importConfirmSelection, wholeButton},
        {QStringLiteral("/stores/s1/settings/categories"), QStringLiteral("menu_categoryDelete"), shown(QStringLiteral("categoryMore")),
         wholeButton, QStringLiteral("categoryMenuDelete")},
        {QStringLiteral("/stores/s1/template"), QStringLiteral("editor_reset"), shown(QStringLiteral("templateEditorReset")),
         wholeButton},
        {QStringLiteral("/stores/s1/template"), QStringLiteral("editor_publish"), shown(QStringLiteral("templateEditorPublish")),
         wholeButton},
        {QStringLiteral("/profile"), QStringLiteral("wallet_topUp"), shown(QStringLiteral("profileTopUp")), wholeButtonInView},
        {QStringLiteral("/profile"), QStringLiteral("signOut"), shown(QStringLiteral("profileSignOut")), wholeButtonInView},
        {QStringLiteral("/stores/s1/shipping_rates"), QStringLiteral("appBar_profileMenu"), shown(QStringLiteral("profileIconButton")),
         wholeButton},
        {QStringLiteral("/stores/s1/shipping_rates"), QStringLiteral("appBar_wallet"), shown(QStringLiteral("walletBadge")), {}, {}, {},
         {}, Qt::Key_Space},
        {QStringLiteral("/stores/s1/settings"), QStringLiteral("sidebar_storeSwitcher"), shown(QStringLiteral("storeSwitcherAnchor")),
         wholeButton},
        {QStringLiteral("/stores"), QStringLiteral("row_chart"), storeRows, storePart(StoreListView::Part::chart), {}, storeCurrent},
        {QStringLiteral("/stores"), QStringLiteral("row_menu"), storeRows, storePart(StoreListView::Part::menu), {}, storeCurrent},
        {QStringLiteral("/stores"), QStringLiteral("menu_leave"), storeRows, storePart(StoreListView::Part::menu), QStringLiteral("leave"), storeCurrent},
        {QStringLiteral("/stores"), QStringLiteral("row_qr"), storeRows, storePart(StoreListView::Part::qr), {}, storeCurrent},
        {QStringLiteral("/stores/s1/media"), QStringLiteral("row_menu"), mediaEntries, mediaMenu},
        {QStringLiteral("/stores/s1/media"), QStringLiteral("row_deleteKey"), mediaEntries, {}, {}, {}, {}, Qt::Key_Delete},
        {QStringLiteral("/stores/s1/templates"), QStringLiteral("row_details"), templateGrid, templateDetails, {}, templateCurrent},
        {QStringLiteral("/stores/s1/templates"), QStringLiteral("row_menuKey"), templateGrid, {}, {}, templateCurrent},
        {landings, QStringLiteral("row_menuKey"), landingPages, {}, {}, landingCurrent},
        {landings, QStringLiteral("menu_delete"), landingPages, {}, QStringLiteral("landingPageDelete"), landingCurrent},
        {QStringLiteral("/tools/imageGen/gallery"), QStringLiteral("row_post"), galleryPosts, galleryPost},
        {landingImages, QStringLiteral("row_menu"), landingHistory, landingHistoryMenu, {}, landingHistoryCurrent},
        {QStringLiteral("/tools/voiceGen"), QStringLiteral("row_share"), voiceHistory, voiceHistoryShare},
        {QStringLiteral("/tools/voiceGen"), QStringLiteral("voice_profile"), voiceControl(QStringLiteral("voiceProfileButton")), {}, {},
         {}, {}, Qt::Key_Space},
        {QStringLiteral("/tools/voiceGen"), QStringLiteral("voice_extra"), voiceControl(QStringLiteral("voiceExtraButton")), {}, {}, {},
         {}, Qt::Key_Space},
        {QStringLiteral("/tools/voiceGen"), QStringLiteral("voice_voice"), voiceControl(QStringLiteral("voiceVoiceButton")), {}, {},
         {}, {}, Qt::Key_Space},
        {QStringLiteral("/tools/voiceGen"), QStringLiteral("voice_speakerMenu"), voiceControl(QStringLiteral("voiceSpeakerMode")), {},
         {}, {}, {}, Qt::Key_Space},
        {integrations, QStringLiteral("payment_addMethod"), shown(QStringLiteral("paymentSettings")), wholeButtonInView,
         QStringLiteral("paymentAddMethod")},
        {integrations, QStringLiteral("payment_editMethod"), shown(QStringLiteral("paymentSettings")), wholeButtonInView,
         QStringLiteral("paymentMethodEdit")},
        {integrations, QStringLiteral("payment_deleteMethod"), shown(QStringLiteral("paymentSettings")), wholeButtonInView,
         QStringLiteral("paymentMethodDelete")},
        {integrations, QStringLiteral("customFields_add"),
         inCard(QStringLiteral("customFieldsCard"), QStringLiteral("integrationCardAction")), wholeButtonInView,
         QStringLiteral("customFieldsAdd")},
        {integrations, QStringLiteral("importTools_card"), sideCard(QStringLiteral("importToolsCard")), {}, {}, {}, {}, Qt::Key_Space},
        {integrations, QStringLiteral("carrier_maystroPanel"), sideCard(QStringLiteral("maystroCard")), {}, {}, {}, {},
         Qt::Key_Space},
        {integrations, QStringLiteral("carrier_mdmExpressPanel"), sideCard(QStringLiteral("mdmExpressCard")), {}, {}, {}, {},
         Qt::Key_Space},
        {integrations, QStringLiteral("carrier_ecotrackPanel"), sideCard(QStringLiteral("ecotrackCard")), {}, {}, {}, {},
         Qt::Key_Space},
        {webhooks, QStringLiteral("webhook_add"), shown(QStringLiteral("webhooksAdd")), wholeButtonInView},
        {settings, QStringLiteral("tile_languages"), shown(QStringLiteral("settingsTile_languages")), {}, {}, {}, {}, Qt::Key_Space},
        {settings, QStringLiteral("tile_currencies"), shown(QStringLiteral("settingsTile_currencies")), {}, {}, {}, {}, Qt::Key_Space},
        {settings, QStringLiteral("tile_countries"), shown(QStringLiteral("settingsTile_countries")), {}, {}, {}, {}, Qt::Key_Space},
        {settings, QStringLiteral("tile_restartSetup"), shown(QStringLiteral("settingsTile_restartSetup")), {}, {}, {}, {},
         Qt::Key_Space},
        {QStringLiteral("/tools/imageGen"), QStringLiteral("studio_attachUrl"), shown(QStringLiteral("attachmentAddButton")), {},
         QStringLiteral("attachmentKind_url"), {}, {}, Qt::Key_Space},
        {QStringLiteral("/tools/imageGen"), QStringLiteral("studio_templatePick"), shown(QStringLiteral("studioTemplatePick")), {}, {},
         {}, {}, Qt::Key_Space},
    };
    return cases;
}

class EveryRowDialog : public DialogSweep, public ::testing::WithParamInterface<PaintedCase> {};


const std::vector<StagedRecord>& stagedFor(const QString& location)
{
    static const std::map<QString, std::vector<StagedRecord>> staged = {
        {QStringLiteral("/stores/s1/orders/o-form"),
         {{"orders", "o-form", "o1000",
           {{"manualTotal", 18000},
            {"items", nlohmann::ordered_json::array(
                          {{{"productId", "p61"}, {"productName", "Tenue de soirée"}, {"quantity", 1}, {"price", 1200},
                            {"discount", 0}, {"addons", {{"Emballage cadeau", 1}}}},
                           {{"productId", "p1"}, {"productName", "Robe kabyle"}, {"quantity", 1}, {"price", 6500},
                            {"discount", 0}}})}}}}},
        {QStringLiteral("/stores/s1/products/p61"), {{"shipping_prices", "sp-home"}, {"shipping_prices", "sp-express"}}},
        {QStringLiteral("/stores/s1/settings/categories"), {{"categories", "c1"}}},
        {QStringLiteral("/stores/s1/integrations"), {{"stores", "s1"}}},
        {QStringLiteral("/stores/s1/settings"), {{"stores", "s1"}}},
        {QStringLiteral("/stores/s1/integrations/webhooks"), {{"stores", "s1"}}},
    };
    static const std::vector<StagedRecord> none;
    const auto found = staged.find(location);
    return found == staged.end() ? none : found->second;
}


// An order's record put on the server, until the orders list shows it. The
// list takes only a record newer than the one it holds, so each one put is
// stamped now (a record put back too: its fields as they were), later than
// the server's own last write and earlier than its next.
bool putListedOrder(nlohmann::ordered_json record)
{
    static QDateTime last;
    QDateTime stamp = QDateTime::currentDateTimeUtc();
    if (last.isValid() && stamp <= last)
        stamp = last.addMSecs(1);
    last = stamp;
    record["updatedAt"] = stamp.toString(Qt::ISODateWithMs).toStdString();
    const std::string id = record.value("id", std::string());
    AppFixture::server->put("orders", record);
    // Until the row shows it: its menu is made of the row's copy, which follows
    // the holder's state a frame or two later.
    return waitUntil([&] {
        OrdersView* view = visible<OrdersView>();
        const Order* shown = view ? view->rows()->orderOf(id) : nullptr;
        return shown && QDateTime::fromString(QString::fromStdString(shown->updatedAt.toIso8601()), Qt::ISODateWithMs) == stamp;
    }, 8000);
}

// While one stands, Ecotrack's answer for a parcel's label waits: a row's
// print keeps its loading panel open. Each new request lets the one before
// go (its panel closed already), refused, so one answer at most is held.
class HeldLabels final {
public:
    HeldLabels()
    {
        static const bool routed = [] {
            AppFixture::server->route(
                "GET", "/stores/[^/]+/integrations/ecotrack/orders/[^/]+/label",
                [](const selvo::testing::LoggedRequest&) -> std::optional<selvo::testing::Answer> {
                    std::lock_guard lock(hold().mutex);
                    if (!hold().on)
                        return std::nullopt;
                    hold().release();
                    hold().waiting = std::make_shared<std::promise<void>>();
                    selvo::testing::Answer answer = selvo::testing::Answer::json(404, {{"message", "label not ready"}});
                    answer.held = hold().waiting->get_future().share();
                    return answer;
                });
            return true;
        }();
        (void)routed;
        std::lock_guard lock(hold().mutex);
        hold().on = true;
    }
    HeldLabels(const HeldLabels&) = delete;
    HeldLabels& operator=(const HeldLabels&) = delete;
    ~HeldLabels()
    {
        std::lock_guard lock(hold().mutex);
        hold().on = false;
        hold().release();
    }

private:
    struct Hold {
        std::mutex mutex;
        bool on = false;
        std::shared_ptr<std::promise<void>> waiting;
        void release()
        {
            if (waiting)
                waiting->set_value();
            waiting.reset();
        }
    };
    static Hold& hold()
    {
        static Hold held;
        return held;
    }
};

// The first orders of the list as the case found them: the ones its main
// actions changed (a parcel sent, a status set, a staged field) are put back
// when it ends, so the next case starts on the same list.
class ListedOrdersKept final {
public:
    ListedOrdersKept()
    {
        OrdersView* view = nullptr;
        if (!waitUntil([&] { return (view = visible<OrdersView>()) && view->bloc().state().orders; }, 10000))
            return;
        for (const OrderRef& order : *view->bloc().state().orders) {
            if (m_kept.size() == 3)
                break;
            m_kept.push_back(AppFixture::server->item("orders", order->id));
        }
    }
    ListedOrdersKept(const ListedOrdersKept&) = delete;
    ListedOrdersKept& operator=(const ListedOrdersKept&) = delete;
    ~ListedOrdersKept()
    {
        closeWhatOpened(0, QStringLiteral("/stores/s1/orders"));
        // The case's main action may still be on its way: a courier's send
        // writes the order once the courier answered. Landing after the
        // comparison below, it left the next case the order sent, whose menu
        // holds no sends.
        EXPECT_TRUE(waitUntil([] { return HttpClient::inFlight() == 0; }, 15000))
            << "requests of the case still on their way";
        for (const nlohmann::ordered_json& before : m_kept) {
            const std::optional<nlohmann::ordered_json> now = AppFixture::server->find("orders", before.value("id", std::string()));
            if (!now || *now != before)
                putListedOrder(before);
        }
    }
    // The first order with `changes` merged in, until the list shows them.
    [[nodiscard]] bool stageFirst(const nlohmann::ordered_json& changes) const
    {
        if (m_kept.empty())
            return false;
        nlohmann::ordered_json staged = m_kept.front();
        staged.merge_patch(changes);
        return putListedOrder(staged);
    }

private:
    std::vector<nlohmann::ordered_json> m_kept;
};

TEST_P(EveryRowDialog, OpensAndAnswersKeys)
{
    const PaintedCase& c = GetParam();
    const DialogCase route{c.location, {}};
    // The AI tools' lists past their consent question.
    setAiThirdPartyConsent(window.get());
    signInAsDemo();
    const StagedRecords staged(c.location, stagedFor(c.location));
    ASSERT_TRUE(onRoute(route)) << "not on " << c.location.toStdString();
    std::optional<ListedOrdersKept> orders;
    if (c.location == QLatin1String("/stores/s1/orders"))
        orders.emplace();
    if (!c.firstOrderChanges.is_null()) {
        ASSERT_TRUE(orders && orders->stageFirst(c.firstOrderChanges)) << "the first order not staged";
    }
    std::optional<HeldLabels> labels;
    if (c.holdLabels)
        labels.emplace();
    const std::optional<QStringList> faults = auditPaintedCase(c);
    ASSERT_TRUE(faults) << c.name.toStdString() << " opens nothing on " << c.location.toStdString();
    EXPECT_EQ(faults->join(QLatin1Char('\n')).toStdString(), "") << "what " << c.name.toStdString() << " of a row of "
                                                                 << c.location.toStdString() << " opens";
}

INSTANTIATE_TEST_SUITE_P(PaintedRows, EveryRowDialog, ::testing::ValuesIn(paintedCases()), paintedCaseName);

// The AI tools' agreement question, which an AI tool opened before the
// merchant agreed asks by itself (no control opens it): audited as the others,
// Escape declines it and Enter agrees.
TEST_F(DialogSweep, AiConsentQuestionOpensAndAnswersKeys)
{
    const DialogCase c{QStringLiteral("/stores"), {}};
    const QString tool = QStringLiteral("/tools/imageGen");
    const auto press = [&](QPointer<QWidget>& opener) -> Opened {
        opener = nullptr;
        application->scope()->holder<PreferencesStore>()->setBool(QStringLiteral("ai_third_party_consent_v1"), false);
        const BeforePress before = BeforePress::take();
        application->router()->go(tool);
        waitUntil([] { return visible<QWidget>(QStringLiteral("aiConsentDialog")) != nullptr; }, 8000);
        return waitOpened(before.routes, tool, before.panels);  // there, on the tool's page
    };
    const QStringList faults = auditOpener(c, QStringLiteral("aiConsent"), press);
    setAiThirdPartyConsent(window.get());
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "") << "the AI tools' agreement question";
}

// The sweep's own steps see nothing on its way out: closeWhatOpened returns
// once a dialog closed has gone, and the finders pass over a page still shown
// under the next.
TEST_F(DialogSweep, ItsStepsPassOverWhatIsLeaving)
{
    const DialogCase c{QStringLiteral("/profile"), {}};
    ASSERT_TRUE(onRoute(c));
    QPointer<QWidget> opener;
    const Opened opened = press(QStringLiteral("profileTopUp"), opener);
    ASSERT_TRUE(opened.route);
    const QPointer<Route> route = opened.route;
    route->dismiss();
    ASSERT_TRUE(route && route->isVisible());
    closeWhatOpened(0, c.location);
    EXPECT_FALSE(route) << "closeWhatOpened returned with the dialog still fading out";

    // The page left held under the next by a clock that stands still.
    Router* router = application->router();
    ManualClock still;
    router->setClock(&still);
    const QPointer<QWidget> topUp = visible<QWidget>(QStringLiteral("profileTopUp"));
    ASSERT_TRUE(topUp);
    router->go(QStringLiteral("/stores"));
    waitUntil([&] { return router->location() == QStringLiteral("/stores") && !router->isResolving(); }, 10000);
    const bool heldUnder = topUp && topUp->isVisible();
    const QWidget* found = visible<QWidget>(QStringLiteral("profileTopUp"));
    still.advance(milliseconds(400));
    router->setClock(nullptr);
    ASSERT_TRUE(heldUnder) << "the page left went before its fade";
    EXPECT_EQ(found, nullptr) << "a page left, under the next";
    EXPECT_TRUE(waitUntil([&] { return !topUp; }));
}

}  // namespace
}  // namespace selvo::ui::testing
