#include "selvo_deroruda/src/counter/pos/pos_view.h"

#include "selvo/core/http_types.h"
#include "selvo/core/list_response.h"
#include "selvo/stores/store_configs.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_app_pos.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/counter/pos/pos_cart_parts.h"
#include "selvo_deroruda/src/counter/pos/pos_catalogue.h"
#include "selvo_deroruda/src/counter/pos/ticket_printers.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/shell/stores/wait_for.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/for_screen.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/refresh_failed_line.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace selvo::ui::pos {

Q_LOGGING_CATEGORY(lcPos, "selvo.pos")

QString ticketFontPath()
{
    return QStringLiteral(SELVO_TICKET_FONT);
}

namespace {

QFrame* hDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, RootScope::themeOf(parent).dividerColor);
    line->setPalette(palette);
    return line;
}

QToolButton* iconButton(const char* glyph, const QString& objectName, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setIcon(glyphIcon(icons::rounded(glyph), RootScope::themeOf(parent).colors.onSurfaceVariant, 22));
    button->setIconSize(QSize(22, 22));
    return button;
}

}  // namespace

POSView::POSView(ReraviriStoresBloc* stores, PosOptions options, QWidget* parent)
    : QWidget(parent), m_stores(stores), m_options(std::move(options))
{
    setObjectName(QStringLiteral("posView"));
    if (!m_options.printers)
        m_options.printers = systemPrinters();
    if (m_options.fontPath.isEmpty())
        m_options.fontPath = ticketFontPath();
    if (m_options.storeId.isEmpty() && m_stores && m_stores->state().store)
        m_options.storeId = QString::fromStdString(m_stores->state().store->id);
    build();
    loadArabicFont();
    // A cart with lines is a sale under way: leaving the page drops it, so it asks first.
    askBeforeLeavingEdits(this, [this] { return !m_cart.isEmpty(); });
    if (m_stores && !store()) {
        // Opened from a link before the frame has chosen the store, or on a
        // switch the holder has not taken yet: the loads wait for this screen's
        // store (a bounded wait; without it they report it as usual).
        m_loading = true;
        [](QPointer<POSView> guard) -> QCoro::Task<> {
            const std::string wanted = guard->m_options.storeId.toStdString();
            auto wait = waitForState(guard->m_stores,
                                     [wanted](const ReraviriStoresState& state) {
                                         return state.store && (wanted.empty() || state.store->id == wanted);
                                     },
                                     RootScope::clockOf(guard), milliseconds(15000));
            co_await std::move(wait);
            if (!guard)
                co_return;
            guard->m_loading = false;
            if (guard->m_options.storeId.isEmpty() && guard->m_stores && guard->m_stores->state().store)
                guard->m_options.storeId = QString::fromStdString(guard->m_stores->state().store->id);
            guard->loadProducts();
            guard->loadRecentProducts();
            guard->followProducts();
        }(QPointer<POSView>(this));
    } else {
        loadProducts();
        loadRecentProducts();
        followProducts();
    }
    // Ctrl+F and Escape anywhere in the screen.
    auto* find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    find->setContext(Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this, &POSView::scanBarcode);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (!m_cart.isEmpty())
            askClearCart();
    });
    render();
}

POSView::~POSView() = default;

PosCustomer POSView::customer() const
{
    return {m_phone->text(), m_name->text(), m_note->text()};
}

int POSView::gridColumns() const
{
    return m_grid->columns();
}

const Store* POSView::store() const
{
    if (!m_stores || !m_stores->state().store)
        return nullptr;
    const Store& current = *m_stores->state().store;
    return m_options.storeId.isEmpty() || current.id == m_options.storeId.toStdString() ? &current : nullptr;
}

QString POSView::symbol() const
{
    const Store* current = store();
    return current ? storeCurrencySymbol(current->configs, RootScope::translationsOf(this)) : QString();
}

void POSView::build()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_catalogue = new QWidget(this);
    m_catalogue->setObjectName(QStringLiteral("posCatalogue"));
    auto* column = new QVBoxLayout(m_catalogue);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildEntryBar());
    column->addWidget(hDivider(m_catalogue));
    column->addWidget(buildCatalogue(), 1);
    row->addWidget(m_catalogue, 1);
    m_cartPanel = buildCartPanel();
    row->addWidget(m_cartPanel);
    // Two columns side by side: Tab reads each to its end, never row by row across both.
    setReadingBlock(m_catalogue);
    setReadingBlock(m_cartPanel);
    m_cartBar = new CartBar(m_catalogue);
    m_catalogue->installEventFilter(this);
    m_cartBar->onOpen = [this] { showCartSheet(); };
    retranslate();
}

QWidget* POSView::buildEntryBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 4, 8, 4);
    auto* icon = new QLabel(bar);
    icon->setPixmap(glyphIcon(icons::rounded("qr_code_scanner"), RootScope::themeOf(this).colors.onSurfaceVariant, 24).pixmap(24, 24));
    m_entry = new QLineEdit(bar);
    m_entry->setObjectName(QStringLiteral("posEntry"));
    setFieldKind(m_entry, FieldKind::finder);
    m_entry->setFrame(false);
    m_entry->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; min-height: 40px; }"));
    m_entry->installEventFilter(this);
    connect(m_entry, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_searchQuery = text;
        filterProducts();
        render();
    });
    connect(m_entry, &QLineEdit::returnPressed, this, [this] {
        if (!m_entry->text().isEmpty())
            searchBySku(m_entry->text());
    });
    m_refresh = iconButton("refresh", QStringLiteral("posRefresh"), bar);
    connect(m_refresh, &QToolButton::clicked, this, &POSView::loadProducts);
    m_clearEntry = iconButton("backspace", QStringLiteral("posClearEntry"), bar);
    connect(m_clearEntry, &QToolButton::clicked, this, [this] {
        m_entry->clear();
        m_entry->setFocus(Qt::OtherFocusReason);
    });
    row->addWidget(icon);
    row->addWidget(m_entry, 1);
    row->addWidget(m_refresh);
    row->addWidget(m_clearEntry);
    retranslate();
    return bar;
}

QWidget* POSView::buildCatalogue()
{
    const Theme& theme = RootScope::themeOf(this);
    auto* section = new QWidget(this);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_recentStrip = new RecentStrip(section);
    m_recentStrip->onTap = [this](const Product& product) { addToCart(product); };
    column->addWidget(m_recentStrip);
    m_chipScroll = new QScrollArea(section);
    m_chipScroll->setObjectName(QStringLiteral("posChips"));
    m_chipScroll->setFixedHeight(40);
    m_chipScroll->setFrameShape(QFrame::NoFrame);
    m_chipScroll->setWidgetResizable(true);
    m_chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_chipScroll);
    m_chipDivider = hDivider(section);
    column->addWidget(m_chipDivider);
    m_errorLabel = new QLabel(section);
    m_errorLabel->setObjectName(QStringLiteral("posError"));
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setContentsMargins(12, 6, 12, 6);
    m_errorLabel->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.error.name()));
    column->addWidget(m_errorLabel);
    m_refreshFailed = new RefreshFailedLine(Wording{}, [this] { loadProducts(); }, section);
    m_refreshFailed->setObjectName(QStringLiteral("posRefreshFailed"));
    m_refreshFailed->setVisible(false);
    column->addWidget(m_refreshFailed);
    column->addWidget(hDivider(section));
    m_body = new QStackedWidget(section);
    auto* loading = new QWidget(m_body);
    auto* loadingBox = new QVBoxLayout(loading);
    auto* logo = new SelvoAnimatedLogo(loading);
    logo->setObjectName(QStringLiteral("posLoading"));
    logo->setFixedSize(48, 48);
    loadingBox->addWidget(logo, 0, Qt::AlignCenter);
    m_grid = new ProductGrid(m_body);
    m_grid->onAdd = [this](const Product& product) { addToCart(product); };
    m_grid->onRemove = [this](const Product& product) { removeFromCart(product.id); };
    auto* empty = new QWidget(m_body);
    empty->setObjectName(QStringLiteral("posEmpty"));
    auto* emptyBox = new QVBoxLayout(empty);
    emptyBox->addStretch();
    m_emptyIcon = new QLabel(empty);
    m_emptyIcon->setAlignment(Qt::AlignCenter);
    m_emptyIcon->setPixmap(glyphIcon(icons::rounded("search_off"), withOpacity(theme.colors.onSurfaceVariant, 0.5), 64).pixmap(64, 64));
    m_emptyText = new QLabel(empty);
    m_emptyText->setObjectName(QStringLiteral("posEmptyText"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    emptyBox->addWidget(m_emptyIcon);
    emptyBox->addWidget(m_emptyText);
    emptyBox->addStretch();
    m_body->addWidget(loading);
    m_body->addWidget(m_grid);
    m_body->addWidget(empty);
    column->addWidget(m_body, 1);
    return section;
}

void POSView::loadProducts()
{
    readProducts(false);
}

void POSView::followProducts()
{
    const Store* current = store();
    if (!current || m_changes.isFollowing())
        return;
    // A price, stock or name written elsewhere reaches the tiles before the next sale.
    m_changes.follow(ChangeFilter{.resource = QStringLiteral("products"), .storeId = QString::fromStdString(current->id)},
                     [this](const std::vector<ChangeNotice>& notices) {
                         readProducts(true);
                         loadRecentProducts();
                         followCartLines(notices);
                     });
}

void POSView::followCartLines(const std::vector<ChangeNotice>& notices)
{
    std::vector<std::string> reads;
    bool marked = false;
    for (const ChangeNotice& notice : notices) {
        const std::string id = notice.id.toStdString();
        if (id.empty()) {
            // The whole catalogue changed (an import): every line is read again.
            for (const OrderItem& line : m_cart.lines())
                reads.push_back(line.productId);
        } else if (m_cart.line(id)) {
            if (notice.kind == ChangeKind::deleted)
                marked = m_cart.markDeleted(id) || marked;
            else
                reads.push_back(id);
        }
    }
    std::sort(reads.begin(), reads.end());
    reads.erase(std::unique(reads.begin(), reads.end()), reads.end());
    for (const std::string& id : reads)
        if (!m_cart.isDeleted(id))
            readCartLine(id);
    if (marked)
        render();
}

void POSView::readCartLine(const std::string& productId)
{
    const std::uint64_t ticket = ++m_lineReadCount;
    m_lineReads[productId] = ticket;
    [](QPointer<POSView> guard, std::string id, std::uint64_t ticket) -> QCoro::Task<> {
        std::optional<Product> found;
        bool gone = false;
        QString failure;
        try {
            auto task = guard->m_options.calls->findProduct(QString::fromStdString(id));
            found = co_await std::move(task);
        } catch (const HttpException& error) {
            gone = error.statusCode() == 404;
            failure = QString::fromUtf8(error.what());
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
        if (!found && !gone)
            qCWarning(lcPos).noquote() << "Failed to read a cart product: " + failure;
        if (!guard)
            co_return;
        const auto read = guard->m_lineReads.find(id);
        if (read == guard->m_lineReads.end() || read->second != ticket)
            co_return;  // a later read of the same product counts
        guard->m_lineReads.erase(read);
        if (found) {
            if (guard->m_cart.follow(*found))
                guard->render();
            co_return;
        }
        if (!gone)
            co_return;
        // Gone from the store: its line says so, and no tile sells it any more.
        const auto named = [&id](const Product& product) { return product.id == id; };
        std::erase_if(guard->m_products, named);
        std::erase_if(guard->m_recent, named);
        guard->m_goneProducts.insert(id);
        guard->filterProducts();
        guard->m_cart.markDeleted(id);
        guard->render();
    }(QPointer<POSView>(this), productId, ticket);
}

void POSView::readProducts(bool quiet)
{
    if (m_loading || m_refreshing) {
        // One read at a time: one asked for meanwhile runs after it.
        m_readAgain = true;
        if (!quiet)
            m_againQuery = m_entry->text();
        return;
    }
    (quiet ? m_refreshing : m_loading) = true;
    if (!quiet) {
        m_error.reset();
        render();
    }
    // Refresh reads with the entry's text; a notice reads again what is shown,
    // whatever the entry holds by then (a search typed, a code not found).
    const QString text = quiet ? m_againQuery.value_or(m_readQuery) : m_entry->text();
    m_againQuery.reset();
    QPointer<POSView> guard(this);
    [](QPointer<POSView> guard, QString text) -> QCoro::Task<> {
        try {
            const Store* current = guard->store();
            if (!current)
                throw std::runtime_error("No store selected");
            const QString storeId = QString::fromStdString(current->id);
            Json params = Json::object();
            if (!text.isEmpty())
                params = Json::object({{"q", Json(text.toStdString())}});
            auto task = guard->m_options.calls->listProducts(std::nullopt, params, storeId);
            ListResponse<Product> answer = co_await std::move(task);
            if (!guard)
                co_return;
            guard->m_products = std::move(answer.data);
            // The cart's lines and the strip's entries follow the products read.
            for (const Product& product : guard->m_products)
                guard->m_cart.follow(product);
            for (Product& entry : guard->m_recent) {
                const auto read = std::find_if(guard->m_products.begin(), guard->m_products.end(),
                                               [&entry](const Product& product) { return product.id == entry.id; });
                if (read != guard->m_products.end())
                    entry = *read;
            }
            guard->m_readQuery = text;
            guard->m_error.reset();
            guard->filterProducts();
        } catch (const std::exception&) {
            if (!guard)
                co_return;
            guard->m_error = failureWording(std::current_exception());
        }
        guard->m_loading = false;
        guard->m_refreshing = false;
        guard->render();
        if (std::exchange(guard->m_readAgain, false))
            guard->readProducts(true);
    }(guard, text);
}

void POSView::loadRecentProducts()
{
    QPointer<POSView> guard(this);
    [](QPointer<POSView> guard, ScopedRequest request) -> QCoro::Task<> {
        try {
            const Store* current = guard->store();
            if (!current)
                throw std::runtime_error("No store selected");
            const QString storeId = QString::fromStdString(current->id);
            const std::uint64_t adds = guard->m_recentAddCount;
            auto task = guard->m_options.calls->listProducts(5, Json::object({{"sort", Json("-updatedAt")}}), storeId);
            ListResponse<Product> answer = co_await std::move(task);
            if (!guard || !request)
                co_return;
            std::set<std::string> addedSince;
            for (const auto& [id, when] : guard->m_recentAdds)
                if (when > adds)
                    addedSince.insert(id);
            guard->m_recent = recentOver(std::move(answer.data), guard->m_recent, addedSince, guard->m_goneProducts);
            guard->render();
        } catch (const std::exception& error) {
            qCWarning(lcPos).noquote() << "Failed to load recent products: " + QString::fromUtf8(error.what());
        }
    }(guard, m_recentLoading.start());
}

void POSView::loadArabicFont()
{
    QFile file(m_options.fontPath);
    if (file.open(QIODevice::ReadOnly))
        m_fontData = file.readAll();
}

void POSView::filterProducts()
{
    m_filtered = pos::filterProducts(m_products, m_searchQuery, m_selectedCategory);
}

void POSView::selectCategory(const QString& name)
{
    m_selectedCategory = name;
    filterProducts();
    render();
}

void POSView::searchBySku(const QString& code)
{
    if (code.isEmpty())
        return;
    if (const Product* found = findByCode(m_products, code)) {
        const Product product = *found;
        addToCart(product);
        m_entry->clear();
    } else {
        notify([code](const i18n::Translations& texts) { return texts.g().labelled(texts.app().pos().noProductFoundWithSku(), code); },
               int(PosSnack::warning));
    }
    m_entry->setFocus(Qt::OtherFocusReason);
}

void POSView::addToCart(Product product)
{
    m_cart.add(product);
    rememberRecent(m_recent, product);
    m_recentAdds[product.id] = ++m_recentAddCount;
    render();
    QPointer<POSView> guard(this);
    const std::string id = product.id;
    notify([name = QString::fromStdString(product.name)](const i18n::Translations& texts) {
        return name + QLatin1Char(' ') + texts.app().pos().cart().addedToCart();
    }, int(PosSnack::info), SnackBarAction{[](const i18n::Translations& texts) { return texts.app().general().undo(); }, [guard, id] {
        if (guard)
            guard->removeFromCart(id);
    }});
}

void POSView::removeFromCart(const std::string& productId)
{
    m_cart.remove(productId);
    render();
}

void POSView::scanBarcode()
{
    m_entry->setFocus(Qt::ShortcutFocusReason);
    m_entry->selectAll();
}

bool POSView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_catalogue && event->type() == QEvent::Resize)
        placeCartBar();
    // Coming back into the entry field with a code left in it looks it up again.
    if (watched == m_entry && event->type() == QEvent::FocusIn && !m_entry->text().isEmpty()) {
        const QString text = m_entry->text();
        QTimer::singleShot(0, this, [this, text] {
            if (m_entry->hasFocus() && m_entry->text() == text)
                searchBySku(text);
        });
    }
    return QWidget::eventFilter(watched, event);
}

// The entry takes the focus once the screen shows, on a later turn: a screen
// built before it is shown (a route's page) cannot take it in its constructor.
void POSView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    QTimer::singleShot(0, this, [this] {
        const QWidget* focus = window()->focusWidget();
        if (isVisible() && !(focus && isAncestorOf(focus)))
            m_entry->setFocus(Qt::OtherFocusReason);
    });
}

void POSView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool narrow = widthClassOf(width()) == WidthClass::sm;
    m_narrow = narrow;
    m_grid->setColumns(narrow ? 2 : (width() >= 1400 ? 5 : 4));
    m_cartPanel->setVisible(!narrow);
    render();
}

void POSView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        m_chipsFor.clear();
        render();
    }
}

void POSView::retranslate()
{
    const auto& tr = RootScope::translationsOf(this).app();
    if (m_entry)
        m_entry->setPlaceholderText(tr.pos().scanOrEnterProductBarcodeSku());
    if (m_refresh)
        m_refresh->setToolTip(tr.pos().refreshProducts());
    retranslateCart();
}

void POSView::renderChips()
{
    const Store* shown = store();
    const bool any = shown && !shown->categories.empty();
    m_chipScroll->setVisible(any);
    m_chipDivider->setVisible(any);
    if (!any)
        return;
    QString key = m_selectedCategory + QLatin1Char('|');
    for (const EmbaddedCategory& category : shown->categories)
        key += QString::fromStdString(category.name) + QLatin1Char('|');
    if (key == m_chipsFor)
        return;
    m_chipsFor = key;
    m_chipRow = buildChips(shown->categories, m_selectedCategory, RootScope::translationsOf(this).app().general().all(),
                           [this](const QString& name) { selectCategory(name); });
    // The pressed chip's own row is replaced: let it finish its click first.
    if (QWidget* old = m_chipScroll->takeWidget())
        old->deleteLater();
    m_chipScroll->setWidget(m_chipRow);
}

std::optional<QString> POSView::error() const
{
    if (!m_error)
        return std::nullopt;
    return m_error->in(RootScope::translationsOf(this));
}

void POSView::render()
{
    if (!m_grid)
        return;
    const auto& tr = RootScope::translationsOf(this).app();
    const QString currency = symbol();
    m_recentStrip->setVisible(!m_recent.empty());
    m_recentStrip->setProducts(m_recent, currency);
    renderChips();
    // Tiles read before stay under the line saying they were not read again.
    const bool overTiles = m_error && !m_products.empty();
    m_errorLabel->setVisible(m_error && !overTiles);
    m_errorLabel->setText(error().value_or(QString()));
    if (overTiles)
        m_refreshFailed->setWhy(*m_error);
    m_refreshFailed->setVisible(overTiles);
    QSet<QString> inCart;
    for (const OrderItem& line : m_cart.lines())
        inCart.insert(QString::fromStdString(line.productId));
    m_grid->setInCart(inCart);
    if (m_loading) {
        m_body->setCurrentIndex(0);
    } else if (!m_filtered.empty()) {
        if (m_grid->products() != m_filtered)
            m_grid->setProducts(m_filtered, currency);
        m_body->setCurrentIndex(1);
    } else {
        const bool searched = !m_searchQuery.isEmpty();
        m_emptyIcon->setVisible(searched);
        m_emptyText->setText(searched ? tr.pos().noResultsFound() : tr.general().empty());
        m_body->setCurrentIndex(2);
    }
    renderCart();
    emit changed();
}

void POSView::notify(Wording text, int kind, std::optional<SnackBarAction> action)
{
    showPosSnackBar(this, std::move(text), PosSnack(kind), std::move(action));
}

QWidget* createPosView(const QString& storeId, PosCallsRef calls, QWidget* parent)
{
    RootScope* scope = RootScope::of(parent);
    return new POSView(scope ? scope->holder<ReraviriStoresBloc>() : nullptr, {.calls = std::move(calls), .storeId = storeId},
                       parent);
}

}  // namespace selvo::ui::pos
