#include "selvo_deroruda/src/shared/pickers/pickers.h"

#include "selvo/product_landing_pages/product_landing_page_template_repository.h"
#include "selvo/products/product_repository.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_stores.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/scope_calls.h"
#include "selvo_deroruda/src/shared/pickers/picker_calls.h"
#include "selvo_deroruda/src/shared/pickers/picker_list.h"
#include "selvo_deroruda/src/shared/resources/resource_controller.h"
#include "selvo_deroruda/src/shared/resources/resource_view.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/shell/stores/store_write_queue.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/vertical_scroll_area.h"
#include "selvo_deroruda/src/kit/widgets/wizard_parts.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace selvo::ui {

namespace {

using ProductsController = ResourceController<ProductRepository, Product>;
using TemplatesController = ResourceController<ProductLandingPageTemplateRepository, ProductLandingPageTemplate>;

constexpr int kSidePadding = 16;  // beside the template tiles, where the grid's bar floats

QString pickerText(const std::string& text)
{
    return QString::fromStdString(text);
}

// Closes the route that `widget` sits in with `value`.
template <typename T>
void closeWith(QWidget* widget, const T& value)
{
    if (Route* route = Route::of(widget))
        route->close(std::any(value));
}

// A click or Enter on an entry chooses it.
template <typename Choose>
void onEntryChosen(PickerList* list, Choose choose)
{
    QObject::connect(list, &QListView::clicked, list, choose);
    QObject::connect(list, &QListView::activated, list, choose);
}

std::vector<PickerEntry> storeEntries(const std::vector<Store>& stores)
{
    std::vector<PickerEntry> entries;
    for (const Store& store : stores)
        entries.push_back({pickerText(store.name), pickerText(store.logoUrl.value_or("")), icons::rounded("store")});
    return entries;
}

// The holder's stores, followed while the panel is open: a store renamed,
// added or deleted elsewhere meanwhile shows so, and a deleted one cannot be picked.
QWidget* storesBody(ReraviriStoresBloc* holder, const QWidget* context)
{
    auto listed = std::make_shared<std::vector<Store>>(holder ? holder->state().stores : std::vector<Store>{});
    if (listed->empty()) {
        auto* empty = new QLabel(i18n::translationsOf(context).app().stores().views().noStores());
        empty->setObjectName(QStringLiteral("noStoresText"));
        empty->setAlignment(Qt::AlignCenter);
        return empty;
    }
    auto* list = new PickerList(storeEntries(*listed), {});
    onEntryChosen(list, [list, listed](const QModelIndex& index) {
        if (index.row() >= 0 && std::size_t(index.row()) < listed->size())
            closeWith(list, listed->at(std::size_t(index.row())));
    });
    QObject::connect(holder, &ReraviriStoresBloc::stateChanged, list, [list, listed, holder] {
        if (holder->state().stores == *listed)
            return;
        *listed = holder->state().stores;
        list->setEntries(storeEntries(*listed));
    });
    return list;
}

QWidget* productsList(const ProductsController& controller, QWidget* context)
{
    const std::vector<Product> products = controller.items().value_or(std::vector<Product>{});
    std::vector<PickerEntry> entries;
    for (const Product& product : products)
        entries.push_back({pickerText(product.name), pickerText(product.photoUrl.value_or("")), icons::rounded("image")});
    auto* list = new PickerList(std::move(entries), {}, context);
    onEntryChosen(list, [list, products](const QModelIndex& index) { closeWith(list, products.at(std::size_t(index.row()))); });
    return list;
}

QWidget* templatesGrid(const TemplatesController& controller, QWidget* context)
{
    const std::vector<ProductLandingPageTemplate> templates =
        controller.items().value_or(std::vector<ProductLandingPageTemplate>{});
    // The panel's whole width: the tiles keep a side padding, the bar floats in it.
    auto* scroll = new VerticalScrollArea(context);
    scroll->setObjectName(QStringLiteral("templateGridScroll"));
    scroll->viewport()->setAutoFillBackground(false);
    QList<QWidget*> tiles;
    for (const auto& item : templates)
        tiles.append(new TemplateTile(pickerText(item.name), pickerText(item.imageUrl),
                                      [item](QWidget* tile) { closeWith(tile, item); }));
    auto* grid = new FlexGrid(2, 2, tiles);
    grid->setObjectName(QStringLiteral("templateGrid"));
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(kSidePadding, 0, kSidePadding, 0);
    column->addWidget(grid);
    column->addStretch(1);
    scroll->setWidget(holder);
    return scroll;
}

template <typename T>
QCoro::Task<std::optional<T>> openPicker(QWidget* context, QWidget* body)
{
    auto* content = new StandardPanelContent(body, StandardPanelContent::Options{});
    content->setObjectName(QStringLiteral("pickerPanel"));
    auto pending = showPanel<T>(context, content);
    co_return co_await pending;
}

ResourceView::Options pickerViewOptions(std::function<QWidget*(QWidget*)> builder)
{
    ResourceView::Options options;
    options.filterFields = std::vector<FilterFieldConfig>{};
    options.selectable = false;
    options.itemBuilder = std::move(builder);
    options.expand = true;
    return options;
}

}  // namespace

PickerCallsRef pickerCallsOf(const QObject* object)
{
    PickerCallsRef calls = scopeCalls<PickerCalls>(object);
    return calls ? calls : sdkPickerCalls();
}

QCoro::Task<std::optional<Store>> showStorePicker(QWidget* context)
{
    QPointer<ReraviriStoresBloc> stores = ReraviriStoresBloc::of(context);
    QWidget* body = storesBody(stores.data(), context);
    auto pending = openPicker<Store>(context, body);
    const std::optional<Store> picked = co_await pending;
    if (!picked)
        co_return std::nullopt;
    // The holder's copy at the pick: what came since the list last changed.
    const Store latest = latestStore(stores.data(), *picked);
    co_return latest;
}

QCoro::Task<std::optional<Product>> showProductPicker(QWidget* context, std::optional<QString> storeId)
{
    QPointer<QWidget> guard(context);
    if (!storeId) {
        auto picking = showStorePicker(context);
        const std::optional<Store> store = co_await picking;
        if (!store || !guard)
            co_return std::nullopt;
        if (ReraviriStoresBloc* stores = ReraviriStoresBloc::of(context))
            stores->add(reraviri_stores_event::Set{*store});
        storeId = pickerText(store->id);
    }
    const Json params = Json::object({{"store_id", storeId->toStdString()}});
    const PickerCallsRef calls = pickerCallsOf(context);
    auto controller = std::make_unique<ProductsController>(calls->products, params);
    ProductsController* current = controller.get();
    auto* view = new ResourceView(current, pickerViewOptions([current](QWidget* host) { return productsList(*current, host); }));
    view->setObjectName(QStringLiteral("productPickerView"));
    auto pending = openPicker<Product>(context, view);
    std::optional<Product> chosen = co_await pending;
    co_return chosen;
}

QCoro::Task<std::optional<ProductLandingPageTemplate>> showTemplatePicker(QWidget* context)
{
    ReraviriStoresBloc* stores = ReraviriStoresBloc::of(context);
    if (!stores || !stores->state().store)
        co_return std::nullopt;
    const Json params = Json::object({{"store_id", stores->state().store->id}});
    const PickerCallsRef calls = pickerCallsOf(context);
    auto controller = std::make_unique<TemplatesController>(calls->templates, params);
    TemplatesController* current = controller.get();
    auto* view =
        new ResourceView(current, pickerViewOptions([current](QWidget* host) { return templatesGrid(*current, host); }));
    view->setObjectName(QStringLiteral("templatePickerView"));
    auto pending = openPicker<ProductLandingPageTemplate>(context, view);
    std::optional<ProductLandingPageTemplate> chosen = co_await pending;
    co_return chosen;
}

}  // namespace selvo::ui
