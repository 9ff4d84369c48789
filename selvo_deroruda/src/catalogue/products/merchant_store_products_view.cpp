#include "selvo_deroruda/src/catalogue/products/merchant_store_products_view.h"

#include "selvo/core/http_types.h"
#include "selvo/core/validation_exception.h"
#include "selvo/stores/store_configs.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_dashboard.h"
#include "selvo_deroruda/i18n/strings_products_view.h"
#include "selvo_deroruda/src/kit/core/focus_keeper.h"
#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/window_resize_watch.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/src/catalogue/products/filters/product_bulk_actions.h"
#include "selvo_deroruda/src/catalogue/products/filters/products_filter_area.h"
#include "selvo_deroruda/src/catalogue/products/filters/products_filter_fields.h"
#include "selvo_deroruda/src/catalogue/products/product_row_actions.h"
#include "selvo_deroruda/src/catalogue/products/product_rows_view.h"
#include "selvo_deroruda/src/catalogue/products/products_log.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/widgets/decorative.h"
#include "selvo_deroruda/src/kit/widgets/refresh_failed_line.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <nlohmann/json.hpp>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace selvo::ui {

namespace {

constexpr int kBarHeight = 92;  // the status tabs over the filter row

bool isSelectMode(const std::any& extra)
{
    if (const Json* json = std::any_cast<Json>(&extra)) {
        if (!json->value().is_object())
            return false;
        const auto it = json->value().find("mode");
        return it != json->value().end() && it->is_string() && it->get<std::string>() == "select";
    }
    if (const QVariantMap* map = std::any_cast<QVariantMap>(&extra))
        return map->value(QStringLiteral("mode")).toString() == QLatin1String("select");
    return false;
}

// The bar pinned over the top of the list: search, refresh and the selection.
class ProductsTopBar final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.fillRect(rect(), theme.colors.surfaceContainerLowest);
        p.fillRect(QRect(0, height() - 1, width(), 1), theme.colors.outlineVariant);
    }
};

QString loadErrorText(const std::exception_ptr& error)
{
    if (const auto validation = validationOf(error)) {
        QStringList lines;
        for (const auto& message : validation->messages())
            lines << QString::fromStdString(message);
        return lines.join('\n');
    }
    return productsErrorText(error);
}

}  // namespace

MerchantStoreProductsView::MerchantStoreProductsView(QString storeId, std::any extra, ProductsCallsRef calls,
                                                     QWidget* parent)
    : QWidget(parent), m_storeId(std::move(storeId)), m_selectMode(isSelectMode(extra)), m_calls(std::move(calls))
{
    setObjectName(QStringLiteral("merchantStoreProductsView"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_stack = new QStackedLayout(this);
    m_stack->setStackingMode(QStackedLayout::StackOne);
    m_storesLoading = new SelvoAnimatedLogo;
    m_storesLoading->setObjectName(QStringLiteral("productsStoresLoading"));
    auto* loadingPage = new QWidget;
    auto* loadingColumn = new QVBoxLayout(loadingPage);
    loadingColumn->addStretch();
    loadingColumn->addWidget(m_storesLoading, 0, Qt::AlignCenter);
    loadingColumn->addStretch();
    m_stack->addWidget(loadingPage);

    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("productsPage"));
    m_stack->addWidget(m_page);

    ProductRowsView::Callbacks callbacks;
    QPointer<MerchantStoreProductsView> self(this);
    callbacks.onTap = [self](const Product& product) {
        if (self)
            self->onRowTap(product);
    };
    callbacks.onToggleSelected = [self](const Product& product) {
        if (self)
            self->toggleSelected(product);
    };
    callbacks.onStatusMenu = [self](const Product& product, QRect anchor) {
        if (self)
            openProductStatusMenu(self, product, anchor);
    };
    callbacks.onRowMenu = [self](const Product& product, QRect anchor) {
        if (self)
            openProductRowMenu(self, product, anchor);
    };
    callbacks.onChart = [self](const Product& product) {
        if (self)
            showProductLorPanel(self, product, product.lor ? &*product.lor : nullptr);
    };
    callbacks.onLoadMore = [self] {
        if (self)
            self->loadMore();
    };
    callbacks.fetchReport = [self](const Product& product) {
        if (!self)
            return;
        const QString productId = QString::fromStdString(product.id);
        [](QPointer<MerchantStoreProductsView> guard, QString productId, QCoro::Task<LiteOrdersReport> reporting) -> QCoro::Task<> {
            try {
                LiteOrdersReport report = co_await std::move(reporting);
                if (guard && guard->m_rows)
                    guard->m_rows->setReport(productId.toStdString(), std::move(report));
            } catch (const std::exception& e) {
                qCInfo(lcProductsList) << "orders report of" << productId << "not loaded:" << e.what();
            }
        }(self, productId, self->m_calls->ordersReport(productId, self->m_storeId));
    };
    m_rows = new ProductRowsView(std::move(callbacks), m_page);
    m_rows->setTopBand(kBarHeight);
    new ScrollGradientOverlay(m_rows, 0.5);

    m_bar = new ProductsTopBar(m_page);
    m_bar->setObjectName(QStringLiteral("productsFilterBar"));
    auto* bar = new QVBoxLayout(m_bar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    ProductsFilterHeader::Hooks header;
    header.onBack = [this] {
        if (Navigation* navigation = Navigation::of(this); navigation && navigation->canPop())
            navigation->pop();
    };
    header.onAll = [this] { updateFilters(m_filters.clearStatuses()); };
    header.onToggle = [this](ProductStatus status) { updateFilters(toggledProductStatus(m_filters, status)); };
    m_header = new ProductsFilterHeader(std::move(header));
    bar->addWidget(m_header);
    ProductsFilterRow::Hooks row;
    row.bar.filters = [this]() -> const ProductListFilters& { return m_filters; };
    row.bar.updateFilters = [this](ProductListFilters next) { updateFilters(std::move(next)); };
    row.bar.categories = [this]() -> const std::optional<std::vector<Category>>& { return m_categories; };
    row.bar.selectedCount = [this] { return int(m_selected.size()); };
    row.bar.shownCount = [this]() -> std::optional<int> {
        const auto shown = filteredProducts();
        return shown ? std::optional<int>(int(shown->size())) : std::nullopt;
    };
    row.bar.onSelectAll = [this](bool all) {
        std::vector<std::string> ids;
        if (all)
            if (const auto shown = filteredProducts())
                for (const Product& product : *shown)
                    ids.push_back(product.id);
        setSelection(std::move(ids));
    };
    row.bar.onStateChanged = [this] { render(); };
    row.bar.now = [this] { return scopeWallClock(this); };
    row.onSearchEdited = [this] { render(); };
    row.onSearchSubmitted = [this] {
        render();
        restartSearchDebounce();
    };
    row.onClearSelection = [this] { setSelection({}); };
    row.onBulkDelete = [this] { bulkDeleteProducts(bulkHost()); };
    row.onBulkStatus = [this](ProductStatus status) { bulkUpdateProductStatus(bulkHost(), status); };
    m_filterRow = new ProductsFilterRow(std::move(row));
    bar->addWidget(m_filterRow);
    m_search = m_filterRow->searchField();
    m_refreshFailed = new RefreshFailedLine(Wording{}, [this] { loadWithCurrentFilters(); }, m_bar);
    m_refreshFailed->setObjectName(QStringLiteral("productsRefreshFailed"));
    m_refreshFailed->setContentsMargins(12, 0, 12, 6);
    m_refreshFailed->setVisible(false);
    bar->addWidget(m_refreshFailed);

    m_add = new QPushButton(m_page);
    m_add->setObjectName(QStringLiteral("addProductButton"));
    m_add->setProperty("variant", QStringLiteral("filled"));
    m_add->setCursor(Qt::PointingHandCursor);
    m_add->setMinimumHeight(48);
    // The bar and the button float over the rows: Tab reads the bar, the rows, then the button.
    setReadingTabOrder(this, {{m_bar}, {m_rows, false}, {m_add, false}});

    connect(m_add, &QPushButton::clicked, this, [this] {
        if (Navigation* navigation = Navigation::of(this))
            navigation->go(locationPath() + QStringLiteral("/create"));
    });

    // Products created or updated anywhere in the app through the repository.
    m_followCreated = m_calls->followCreated([this](const Product& created) {
        takeChange([created, storeId = m_storeId.toStdString()](std::vector<Product>& products) {
            if (std::any_of(products.begin(), products.end(), [&](const Product& p) { return p.id == created.id; }))
                return false;
            return products_list::insertCreated(products, created, storeId);
        });
    });
    // A save's answer (and any read of a product) as the server gave it, never the body sent.
    m_followFound = m_calls->followFound([this](const Product& found) {
        takeChange([found](std::vector<Product>& products) { return products_list::takeFound(products, found); });
    });
    new WindowResizeWatch(this, [this] { render(); });
}

MerchantStoreProductsView::~MerchantStoreProductsView() = default;

void MerchantStoreProductsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    build();
}

void MerchantStoreProductsView::build()
{
    if (m_built || !RootScope::of(this))
        return;
    m_built = true;
    if (RootScope* scope = RootScope::of(this))
        m_stores = scope->holder<ReraviriStoresBloc>();
    if (m_stores)
        connect(m_stores, &ReraviriStoresBloc::stateChanged, this, [this] { render(); });
    // A category made or renamed elsewhere (a page pushed over the list) reaches the filters.
    m_categoryChanges.follow(ChangeFilter{.resource = QStringLiteral("categories"), .storeId = m_storeId},
                             [this](const std::vector<ChangeNotice>&) { loadCategories(); });
    m_productChanges.follow(ChangeFilter{.resource = QStringLiteral("products"), .storeId = m_storeId},
                            [this](const std::vector<ChangeNotice>& notices) { takeNotices(notices); });
    renderTexts();
    render();
    // After the first frame: categories, then the first page, neither awaited.
    QPointer<MerchantStoreProductsView> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self)
                return;
            self->loadCategories();
            self->loadWithCurrentFilters();
            if (ProductsSmartFilterBar* bar = self->m_filterRow->filterBar())
                bar->loadSavedFilters();
        },
        Qt::QueuedConnection);
}

void MerchantStoreProductsView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && m_built)
        renderTexts();
}

void MerchantStoreProductsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutFloating();
}

int MerchantStoreProductsView::barHeight() const
{
    if (!m_refreshFailed->isVisibleTo(m_bar))
        return kBarHeight;
    const int width = m_page->width();
    return kBarHeight + (m_refreshFailed->hasHeightForWidth() ? m_refreshFailed->heightForWidth(width)
                                                               : m_refreshFailed->sizeHint().height());
}

void MerchantStoreProductsView::layoutFloating()
{
    const int band = barHeight();
    m_rows->setTopBand(band);
    m_rows->setGeometry(m_page->rect());
    m_bar->setGeometry(0, 0, m_page->width(), band);
    const QSize add = m_add->sizeHint().expandedTo(QSize(0, 48));
    const int x = layoutDirection() == Qt::RightToLeft ? 24 : m_page->width() - add.width() - 24;
    m_add->setGeometry(x, m_page->height() - add.height() - 24, add.width(), add.height());
    m_add->raise();
    m_bar->raise();
}

void MerchantStoreProductsView::renderTexts()
{
    const i18n::Translations& t = ordersTexts(this);
    const Theme& theme = RootScope::themeOf(this);
    m_header->retranslate();
    m_filterRow->renderTexts();
    const QString addText = t.app().dashboard().sections().products().addProduct();
    m_add->setText(addText);
    m_add->setToolTip(addText);
    m_add->setIcon(glyphIcon(icons::rounded("add"), theme.colors.onPrimary, 20));
    render();
    layoutFloating();
}

std::optional<Store> MerchantStoreProductsView::currentStore() const
{
    if (!m_stores)
        return std::nullopt;
    return m_stores->state().store;
}

QString MerchantStoreProductsView::locationPath() const
{
    return QStringLiteral("/stores/") + m_storeId + QStringLiteral("/products");
}

std::optional<std::string> MerchantStoreProductsView::searchQuery() const
{
    if (!m_search || m_search->text().isEmpty())
        return std::nullopt;
    return m_search->text().toStdString();
}

std::optional<std::vector<Product>> MerchantStoreProductsView::filteredProducts() const
{
    if (!m_products)
        return std::nullopt;
    return m_filters.applyTo(*m_products, searchQuery());
}

void MerchantStoreProductsView::render()
{
    if (!m_built)
        return;
    const bool storesLoading = m_stores && m_stores->state().status == ReraviriStoresStatus::loading;
    showStackPage(m_stack, m_stack->widget(storesLoading ? 0 : 1));
    const std::optional<Store> store = currentStore();
    m_rows->setStore(store.has_value(),
                     store ? storeCurrencySymbol(store->configs, RootScope::translationsOf(this)) : QString());
    m_rows->setColumns(products_list::activeColumns(window() ? window()->width() : width()));
    m_rows->setSelection(m_selected);
    using Footer = ProductRowsView::Footer;
    m_rows->setFooter(m_isLoading ? Footer::loading
                                  : (products_list::hasMorePages(m_lastResponse) ? Footer::loadMore : Footer::none));
    m_rows->setTarget(filteredProducts());
    m_header->setState(m_filters.statuses, m_lastResponse ? m_lastResponse->total : std::nullopt);
    m_filterRow->refresh(int(m_selected.size()));
    m_add->setVisible(!m_selectMode);
    layoutFloating();
}

QCoro::Task<> MerchantStoreProductsView::loadWithCurrentFilters(std::optional<std::int64_t> page, bool append)
{
    // A load that starts the list again overtakes every earlier one; a further
    // page belongs to the list of its time.
    if (!append) {
        m_listLoad = m_loads.start();
        m_heardDuringLoad.clear();  // this request's answer has them
    }
    const ScopedRequest request = m_listLoad;
    m_isLoading = true;
    render();
    OrderedJson params = m_filters.toQueryParams(searchQuery()).value();
    const Json includes = SelvoWithIncludes::withKeys();
    for (const auto& [key, value] : includes->items())
        params[key] = value;
    const Json query(std::move(params));
    const QString storeId = m_storeId;
    const std::optional<int> pageNumber = page ? std::optional<int>(int(*page)) : std::nullopt;
    std::exception_ptr failure;
    std::optional<ListResponse<Product>> answer;
    try {
        auto listing = m_calls->listProducts(pageNumber, products_list::kPageSize, query, storeId);
        answer = co_await std::move(listing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!request)
        co_return;  // gone, or overtaken: the answer and its envelope are dropped
    m_isLoading = false;
    const std::vector<ProductsChange> heard = std::exchange(m_heardDuringLoad, {});
    if (failure) {
        // Rows read before stay under the line saying they were not read again.
        const bool overRows = !append && m_products && !m_products->empty();
        if (overRows)
            m_refreshFailed->setWhy(failureWording(failure));
        else
            showErrorSnackBar(this, loadErrorText(failure));
        m_refreshFailed->setVisible(overRows || (append && m_refreshFailed->isVisibleTo(m_bar)));
        render();
        co_return;
    }
    if (!append)
        m_refreshFailed->setVisible(false);
    m_lastResponse = products_list::PageEnvelope{answer->total, answer->currentPage, answer->perPage};
    if (append && m_products)
        products_list::appendPage(*m_products, answer->data);
    else
        m_products = std::move(answer->data);
    for (const ProductsChange& change : heard)
        change(*m_products);
    render();
}

void MerchantStoreProductsView::loadMore()
{
    if (m_isLoading || !products_list::hasMorePages(m_lastResponse))
        return;
    loadWithCurrentFilters(products_list::nextPage(*m_lastResponse), true);
}

void MerchantStoreProductsView::updateFilters(ProductListFilters filters)
{
    m_searchDebounce.reset();
    m_filters = std::move(filters);
    render();
    loadWithCurrentFilters();
}

QCoro::Task<> MerchantStoreProductsView::refresh()
{
    QPointer<MerchantStoreProductsView> guard(this);
    co_await loadWithCurrentFilters();
    if (!guard)
        co_return;
    m_rows->resetDisplayed();
    render();
}

void MerchantStoreProductsView::removeProduct(const std::string& id)
{
    m_selected.erase(id);
    std::erase(m_selectionOrder, id);
    m_selectedCopies.erase(id);
    takeChange([id](std::vector<Product>& products) { return products_list::removeById(products, id); });
    render();
}

// On the loaded products, and again over a page on its way once it is in: it
// may have been read before the change.
void MerchantStoreProductsView::takeChange(const ProductsChange& change)
{
    if (m_isLoading)
        m_heardDuringLoad.push_back(change);
    if (m_products && change(*m_products))
        render();
}

constexpr std::size_t kMostProductReads = 8;

void MerchantStoreProductsView::takeNotices(const std::vector<ChangeNotice>& notices)
{
    std::set<std::string> reads;
    for (const ChangeNotice& notice : notices) {
        if (notice.id.isEmpty()) {
            // The whole collection (an import): the list is read again.
            loadWithCurrentFilters();
            return;
        }
        const std::string id = notice.id.toStdString();
        m_latestNotice[id] = ++m_noticesTaken;
        if (notice.kind == ChangeKind::deleted) {
            reads.erase(id);
            removeProduct(id);
        } else {
            reads.insert(id);
        }
    }
    // Many at once (a bulk change): one read of the list instead of one per product.
    if (reads.size() > kMostProductReads) {
        loadWithCurrentFilters();
        return;
    }
    for (const std::string& id : reads)
        readProduct(id);
}

QCoro::Task<> MerchantStoreProductsView::readProduct(std::string id)
{
    QPointer<MerchantStoreProductsView> guard(this);
    const std::uint64_t asked = m_latestNotice[id];
    std::optional<Product> fresh;
    bool gone = false;
    try {
        auto finding = m_calls->findProduct(QString::fromStdString(id));
        fresh = co_await std::move(finding);
    } catch (const HttpException& e) {
        gone = e.statusCode() == 404;
    } catch (const std::exception& e) {
        qCInfo(lcProductsList) << "product" << QString::fromStdString(id) << "not read again:" << e.what();
    }
    // Gone, or a later notice of it was taken meanwhile (a delete, a newer read).
    if (!guard || guard->m_latestNotice[id] != asked)
        co_return;
    guard->m_latestNotice.erase(id);
    if (gone) {
        guard->removeProduct(id);
        co_return;
    }
    if (!fresh)
        co_return;
    guard->takeChange([read = std::move(*fresh), storeId = guard->m_storeId.toStdString()](std::vector<Product>& products) {
        if (std::none_of(products.begin(), products.end(), [&](const Product& p) { return p.id == read.id; }))
            return products_list::insertCreated(products, read, storeId);
        return products_list::takeFound(products, read);
    });
}

QCoro::Task<> MerchantStoreProductsView::loadCategories()
{
    // Of overlapping reads the latest decides: one sent before a write may land after it.
    const ScopedRequest request = m_categoryLoads.start();
    try {
        auto listing = m_calls->listCategories(m_storeId);
        ListResponse<Category> answer = co_await std::move(listing);
        if (request) {
            m_categories = std::move(answer.data);
            render();
        }
    } catch (const std::exception& e) {
        qCInfo(lcProductsList) << "categories not loaded:" << e.what();
    }
}

void MerchantStoreProductsView::restartSearchDebounce()
{
    QPointer<MerchantStoreProductsView> self(this);
    m_searchDebounce = RootScope::clockOf(this)->start(milliseconds(350), false, this, [self] {
        if (!self)
            return;
        self->m_searchDebounce.reset();
        self->loadWithCurrentFilters();
    });
}

void MerchantStoreProductsView::onRowTap(const Product& product)
{
    Navigation* navigation = Navigation::of(this);
    if (m_selectMode) {
        emit productPicked(product);
        if (navigation && navigation->canPop())
            navigation->pop();
        return;
    }
    if (navigation)
        navigation->go(locationPath() + '/' + QString::fromStdString(product.id));
}

void MerchantStoreProductsView::toggleSelected(const Product& product)
{
    if (m_selected.erase(product.id)) {
        std::erase(m_selectionOrder, product.id);
        m_selectedCopies.erase(product.id);
    } else {
        m_selected.insert(product.id);
        m_selectionOrder.push_back(product.id);
        m_selectedCopies.insert_or_assign(product.id, product);
    }
    render();
}

const Product* MerchantStoreProductsView::loadedProduct(const std::string& id) const
{
    if (!m_products)
        return nullptr;
    const auto found = std::find_if(m_products->begin(), m_products->end(), [&](const Product& p) { return p.id == id; });
    return found != m_products->end() ? &*found : nullptr;
}

void MerchantStoreProductsView::setSelection(std::vector<std::string> ids)
{
    std::map<std::string, Product> copies;
    for (const std::string& id : ids) {
        if (const Product* loaded = loadedProduct(id))
            copies.insert_or_assign(id, *loaded);
        else if (const auto kept = m_selectedCopies.find(id); kept != m_selectedCopies.end())
            copies.insert_or_assign(id, kept->second);
    }
    m_selectedCopies = std::move(copies);
    m_selected = std::set<std::string>(ids.begin(), ids.end());
    m_selectionOrder = std::move(ids);
    render();
}

std::vector<Product> MerchantStoreProductsView::selectedProducts() const
{
    std::vector<Product> out;
    for (const std::string& id : m_selectionOrder) {
        if (const Product* loaded = loadedProduct(id))
            out.push_back(*loaded);
        else if (const auto kept = m_selectedCopies.find(id); kept != m_selectedCopies.end())
            out.push_back(kept->second);
    }
    return out;
}

ProductBulkHost MerchantStoreProductsView::bulkHost()
{
    QPointer<MerchantStoreProductsView> self(this);
    ProductBulkHost host;
    host.context = this;
    host.calls = m_calls;
    host.selection = [self] { return self ? self->selectedProducts() : std::vector<Product>{}; };
    host.removeProduct = [self](const std::string& id) {
        if (self)
            self->removeProduct(id);
    };
    host.clearSelection = [self] {
        if (self)
            self->setSelection({});
    };
    return host;
}

QWidget* createMerchantStoreProductsView(const QString& storeId, std::any extra, ProductsCallsRef calls, QWidget* parent)
{
    return new MerchantStoreProductsView(storeId, std::move(extra), std::move(calls), parent);
}

}  // namespace selvo::ui
