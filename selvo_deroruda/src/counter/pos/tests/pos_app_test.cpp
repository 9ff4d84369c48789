// The point of sale in the running application against the stand-in server:
// what it asks, what the entry field, the grid and the cart do, the order a
// checkout sends and how a failed one is repeated, and where the ticket goes;
// screenshots in three languages with SCREENSHOT_DIR.
#include "selvo/core/change_notices.h"
#include "selvo/core/http_types.h"
#include "selvo/products/product_repository.h"
#include "selvo/selvo.h"
#include "selvo_deroruda/i18n/app_locale.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/src/shell/app/root_view.h"
#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/orders/order_form/order_item_card.h"
#include "selvo_deroruda/src/counter/pos/order_ticket.h"
#include "selvo_deroruda/src/counter/pos/pos_cart_parts.h"
#include "selvo_deroruda/src/counter/pos/pos_catalogue.h"
#include "selvo_deroruda/src/counter/pos/pos_view.h"
#include "selvo_deroruda/src/counter/pos/tests/pdf_printers.h"
#include "selvo_deroruda/src/shell/settings/settings_bloc.h"
#include "selvo_deroruda/src/kit/core/platform/network_image.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/refresh_failed_line.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "testing/painted_list_focus.h"
#include "testing/painted_texts.h"
#include "testing/run_task.h"
#include "testing/stand_in/answer_gate.h"
#include "testing/screenshot.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <map>
#include <memory>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;
using pos::POSView;
using selvo::testing::Answer;
using selvo::testing::Pairs;
using selvo::testing::spinEventLoop;
using selvo::testing::waitUntil;

RootScope* scope()
{
    return AppFixture::application->scope();
}

void useLanguage(const char* code)
{
    auto* settings = scope()->holder<SettingsBloc>();
    settings->add(settings_event::SetLocale{QString::fromLatin1(code)});
    ASSERT_TRUE(waitUntil([&] { return scope()->language() == *i18n::localeFromCode(QString::fromLatin1(code)); }));
    spinEventLoop(100);
}

void signInDemo()
{
    auto& auth = *scope()->holder<AuthBloc>();
    if (auth.state()->signedIn())
        return;
    auth.add(AuthSignin{"demo@selvo.dz", "demo1234"});
    ASSERT_TRUE(waitUntil([&] { return auth.state()->signedIn(); }));
}

void dismissRoutes()
{
    for (auto* route : AppFixture::window->findChildren<Route*>())
        if (!route->isCompleted())
            route->dismiss();
    waitUntil([] {
        for (auto* route : AppFixture::window->findChildren<Route*>())
            if (route->isVisible())
                return false;
        return true;
    }, 3000);
}

ordered_json product(const char* id, const char* name, ordered_json sku, ordered_json price, ordered_json category = nullptr)
{
    ordered_json p = {{"id", id}, {"createdAt", "2025-01-01T10:00:00.000Z"}, {"updatedAt", "2025-01-01T10:00:00.000Z"},
                      {"slug", id}, {"name", name}, {"media", ordered_json::array()}, {"storeId", "s1"}, {"price", std::move(price)}, {"sku", std::move(sku)},
                      {"barcode", std::string("BAR-") + id}, {"status", "published"}, {"type", "physical"}};
    if (!category.is_null())
        p["category"] = {{"name", category}};
    return p;
}

// The test's products as each test starts; the server holds them (a line's
// product read by id, an order's lines checked against them).
ordered_json startingCatalogue()
{
    ordered_json mug = product("t2", "Mug", "TEE-MUG", 350.5, "Maison");
    mug["offers"] = ordered_json::array({{{"code", "duo"}, {"title", "Duo"}, {"price", 600}}});
    return ordered_json::array({product("t1", "T-shirt Tee", "SH-40", 12.3, "Mode"), mug,
                                product("t3", "Casquette", nullptr, 4.1, "Mode"), product("t4", "Sac", "SA-1", 1500),
                                product("t5", "Foulard", "FO-1", 800, "Mode"), product("t6", "Bague", "BA-1", 250.25),
                                product("t7", "Lampe", "LA-1", 2900, "Maison")});
}

// The catalogue the screen loads (the plain list of s1, with or without q):
// the test's products as the server now holds them.
ordered_json catalogue()
{
    ordered_json items = ordered_json::array();
    for (const auto& item : startingCatalogue())
        if (auto stored = AppFixture::server->find("products", item["id"].get<std::string>()))
            items.push_back(*stored);
    return items;
}

class PosApp : public AppFixture {
protected:
    void SetUp() override
    {
        server->clearLog();
        // A product an earlier test changed or deleted is put back, and the
        // point of sale the router shows hears it (below).
        bool restored = false;
        for (const auto& item : startingCatalogue())
            if (server->find("products", item["id"].get<std::string>()) != std::optional<ordered_json>(item)) {
                server->put("products", item);
                restored = true;
            }
        if (restored)
            markChange(QStringLiteral("products"), QStringLiteral("s1"), QString(), ChangeKind::updated);
        useLanguage("en");
        signInDemo();
        // The plain catalogue list answers the test's products; the strip's and
        // other lists pass to the generic resource.
        server->route("GET", "/products", [](const selvo::testing::LoggedRequest& request) -> std::optional<Answer> {
            if (!request.queryValues("limit").empty() || request.queryValues("store_id") != std::vector<std::string>{"s1"})
                return std::nullopt;
            ordered_json items = catalogue();
            if (const auto q = request.queryValues("q"); !q.empty()) {
                ordered_json found = ordered_json::array();
                for (const auto& p : items)
                    if (QString::fromStdString(p["name"].get<std::string>()).contains(QString::fromStdString(q[0]), Qt::CaseInsensitive))
                        found.push_back(p);
                items = found;
            }
            return Answer::json(200, {{"data", items}, {"meta", {{"total", items.size()}, {"currentPage", 1}, {"perPage", 20}}}});
        });
        auto& router = *application->router();
        router.go(QStringLiteral("/stores/s1/pos"));
        ASSERT_TRUE(landsOn(QStringLiteral("/stores/s1/pos"), 8000));
        // The dashboard offers the store's onboarding guide once it has found
        // its store; it is dismissed after that, not before it opens.
        ASSERT_TRUE(waitUntil([] {
            const ReraviriStoresState& state = scope()->holder<ReraviriStoresBloc>()->state();
            return state.status == ReraviriStoresStatus::found && state.store && state.store->id == "s1";
        }, 8000));
        dismissRoutes();
        ASSERT_TRUE(waitUntil([] {
            for (auto* view : window->findChildren<POSView*>())
                if (view->isVisible() && (view->isLoading() || view->products().size() != 7))
                    return false;
            return true;
        }, 8000));
    }
    void TearDown() override
    {
        scope()->snackBars()->withdraw(QStringLiteral("pos"));
        dismissRoutes();
        delete m_view;
        spinEventLoop(50);
    }

    // A screen of the test over the window, with PDF printers.
    POSView* place(int width = 1280, int height = 760, QString fontPath = {}, pos::PosCallsRef calls = pos::sdkPosCalls())
    {
        printers = std::make_shared<pos::testing::PdfPrinters>(folder.path(), std::vector<pos::PrinterEntry>{});
        m_view = new POSView(scope()->holder<ReraviriStoresBloc>(), pos::PosOptions{std::move(calls), printers, std::move(fontPath)}, window.get());
        m_view->setGeometry(0, 0, width, height);
        m_view->setAutoFillBackground(true);
        m_view->show();
        m_view->raise();
        EXPECT_TRUE(waitUntil([&] { return !m_view->isLoading() && m_view->products().size() == 7; }, 5000))
            << m_view->error().value_or(QStringLiteral("no error")).toStdString() << " " << m_view->products().size() << " "
            << [] {
                   std::string all;
                   for (const auto& r : server->requests("GET", "/products"))
                       all += r.target + " ";
                   return all;
               }();
        return m_view;
    }
    void enter(const QString& code)
    {
        QLineEdit* field = m_view->entryField();
        field->setFocus();
        field->clear();
        QTest::keyClicks(field, code);
        QTest::keyClick(field, Qt::Key_Return);
    }
    static QString snackText()
    {
        QString text;
        for (auto* label : window->findChildren<QLabel*>(QStringLiteral("posSnackText")))
            if (label->isVisible())
                text = label->text();
        return text;
    }
    static std::vector<ordered_json> orderPosts()
    {
        std::vector<ordered_json> out;
        for (const auto& r : server->requests("POST", "/orders"))
            out.push_back(r.json());
        return out;
    }
    void fillCart()
    {
        for (const char* code : {"SH-40", "SH-40", "SH-40", "t3", "t3"})
            enter(QString::fromLatin1(code));
        ASSERT_EQ(m_view->cart().size(), 2);
    }
    // A checkout's first try: it reaches the server or not, and its answer is lost either way.
    static QCoro::Task<Order> loseTheAnswer(pos::PosCallsRef inner, OrderCreate body, bool lands)
    {
        if (lands) {
            auto creating = inner->createOrder(std::move(body));
            co_await std::move(creating);
        }
        throw HttpException(HttpException::Kind::Transport, "Connection closed");
    }
    // A screen printing on "A" whose first checkout, of the filled cart, is
    // tried and loses its answer: the id of that order, perhaps made.
    std::string loseTheFirstCheckout(bool lands)
    {
        const pos::PosCallsRef inner = pos::sdkPosCalls();
        auto calls = std::make_shared<pos::PosCalls>(*inner);
        auto tries = std::make_shared<int>(0);
        calls->createOrder = [=](OrderCreate body) {
            return ++*tries == 1 ? loseTheAnswer(inner, std::move(body), lands) : inner->createOrder(std::move(body));
        };
        place(1280, 760, {}, calls);
        m_view->setSkipPrintDialog(true);
        printers->setPrinters({{QStringLiteral("A"), false}});
        fillCart();
        server->clearLog();
        QTest::mouseClick(child<QPushButton>("posCheckout"), Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return *tries == 1 && !m_view->isProcessing(); }, 8000));
        return m_view->lostSaleId().value_or(std::string());
    }
    // A product written elsewhere (the product editor, a teammate): the
    // catalogue lists it so from now on and a notice tells the change.
    static void writeProduct(const char* id, const ProductUpdate& change)
    {
        auto writing = sv.products.update(change, QString::fromLatin1(id));
        selvo::testing::runTask(std::move(writing));
    }
    static void writeT1Price(double price)
    {
        ProductUpdate change;
        change.price = Number(price);
        writeProduct("t1", change);
    }
    // A product deleted elsewhere, with its notice.
    static void deleteProduct(const char* id)
    {
        auto deleting = sv.products.remove(QString::fromLatin1(id));
        selvo::testing::runTask(std::move(deleting));
    }
    template <typename T>
    T* child(const char* name) const
    {
        return m_view->findChild<T*>(QString::fromLatin1(name));
    }
    static Route* openRoute(const QString& name)
    {
        for (auto* route : window->findChildren<Route*>(name))
            if (!route->isCompleted())
                return route;
        return nullptr;
    }
    // Clicks the window's button of that name once it shows (a dialog's).
    static void clickWhenShown(const char* name)
    {
        QPushButton* button = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            button = window->findChild<QPushButton*>(QString::fromLatin1(name));
            return button && button->isVisible();
        }, 5000)) << name;
        button->click();
    }

    // The point of sale the router shows, once it shows.
    static POSView* shownView()
    {
        POSView* routed = nullptr;
        waitUntil([&] {
            for (auto* view : window->findChildren<POSView*>())
                if (view->isVisible())
                    routed = view;
            return routed != nullptr;
        }, 8000);
        return routed;
    }

    QTemporaryDir folder;
    std::shared_ptr<pos::testing::PdfPrinters> printers;
    QPointer<POSView> m_view;
};

TEST_F(PosApp, TheRouteOpensTheScreenOnTheCurrentStoreAndAsksForTheCatalogueAndTheStrip)
{
    POSView* routed = shownView();
    ASSERT_NE(routed, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !routed->isLoading() && routed->recentProducts().size() == 5; }, 5000));
    std::vector<Pairs> lists;
    for (const auto& r : server->requests("GET", "/products"))
        lists.push_back(r.query);
    EXPECT_NE(std::find(lists.begin(), lists.end(), Pairs{{"store_id", "s1"}}), lists.end());
    EXPECT_NE(std::find(lists.begin(), lists.end(), Pairs{{"limit", "5"}, {"sort", "-updatedAt"}, {"store_id", "s1"}}), lists.end());
    // The entry takes the focus on a later turn of the event loop: it is its
    // window's focus (whether the window is active is the platform's).
    EXPECT_TRUE(waitUntil([&] { return routed->window()->focusWidget() == routed->entryField(); }))
        << "focus on " << [&] {
               const QWidget* focus = routed->window()->focusWidget();
               return focus ? focus->objectName().toStdString() + " (" + focus->metaObject()->className() + ")" : std::string("nothing");
           }() << ", window active " << routed->window()->isActiveWindow();
}

// A cart with lines is a sale under way: a way out of the page asks first,
// Cancel stays with the cart as it was, Confirm leaves; an empty cart leaves at once.
TEST_F(PosApp, LeavingWithLinesInTheCartAsksFirst)
{
    POSView* routed = shownView();
    ASSERT_NE(routed, nullptr);
    QPointer<POSView> guard(routed);
    routed->addToCart(routed->products().front());
    ASSERT_EQ(routed->cart().size(), 1);
    auto& router = *application->router();
    const auto question = []() -> QPushButton* {
        for (auto* accept : window->findChildren<QPushButton*>(QStringLiteral("confirmAccept")))
            if (accept->isVisible())
                return accept;
        return nullptr;
    };
    for (const QString& away : {QStringLiteral("/stores/s1/orders"), QStringLiteral("/stores/s6/pos")}) {
        router.go(away);
        ASSERT_TRUE(waitUntil([&] { return question() != nullptr; }, 5000)) << away.toStdString();
        clickWhenShown("confirmCancel");
        ASSERT_TRUE(waitUntil([&] { return question() == nullptr && !router.isAskingToLeave(); }, 5000));
        EXPECT_EQ(router.location(), QStringLiteral("/stores/s1/pos"));
        ASSERT_TRUE(guard);
        EXPECT_EQ(guard->cart().size(), 1);
    }
    router.go(QStringLiteral("/stores/s1/orders"));
    clickWhenShown("confirmAccept");
    EXPECT_TRUE(landsOn(QStringLiteral("/stores/s1/orders"), 8000));

    // Back on the point of sale with nothing in the cart: no question.
    router.go(QStringLiteral("/stores/s1/pos"));
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s1/pos"), 8000));
    router.go(QStringLiteral("/stores/s1/orders"));
    EXPECT_TRUE(landsOn(QStringLiteral("/stores/s1/orders"), 8000));
    EXPECT_EQ(question(), nullptr);
}

// A store switch opens the point of sale of the other store: its catalogue and
// strip are the new store's, never those of the store the holder still had
// current when the page was built.
TEST_F(PosApp, AStoreSwitchOpensTheOtherStoresCatalogue)
{
    server->clearLog();
    auto& router = *application->router();
    router.go(QStringLiteral("/stores/s6/pos"));
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s6/pos"), 8000));
    POSView* routed = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (auto* view : window->findChildren<POSView*>())
            if (view->isVisible())
                routed = view;
        return routed && !routed->isLoading() && routed->recentProducts().size() == 5;
    }, 8000));
    std::vector<std::string> stores;
    for (const auto& r : server->requests("GET", "/products"))
        for (const std::string& id : r.queryValues("store_id"))
            stores.push_back(id);
    EXPECT_EQ(stores, (std::vector<std::string>{"s6", "s6"}));
    for (const Product& product : routed->recentProducts())
        EXPECT_EQ(product.storeId, "s6") << product.id;
}

TEST_F(PosApp, TheEntryFieldFiltersLocallyAddsByCodeAndRefreshesWithItsText)
{
    place();
    server->clearLog();
    QTest::keyClicks(m_view->entryField(), QStringLiteral("tee"));
    std::vector<std::string> shown;
    for (const Product& p : m_view->grid()->products())
        shown.push_back(p.id);
    EXPECT_EQ(shown, (std::vector<std::string>{"t1", "t2"}));  // name or SKU, any case
    EXPECT_TRUE(server->requests("GET", "/products").empty());
    QTest::mouseClick(child<QToolButton>("posRefresh"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return !server->requests("GET", "/products").empty(); }));
    EXPECT_EQ(server->requests("GET", "/products")[0].query, (Pairs{{"q", "tee"}, {"store_id", "s1"}}));
    ASSERT_TRUE(waitUntil([&] { return !m_view->isLoading(); }));
    EXPECT_EQ(m_view->filteredProducts().size(), 1u);  // the answer, filtered by the same text

    enter(QStringLiteral("SH-40"));
    ASSERT_NE(m_view->cart().line("t1"), nullptr);
    EXPECT_TRUE(m_view->entryField()->text().isEmpty());
    EXPECT_TRUE(m_view->entryField()->hasFocus());
    EXPECT_EQ(snackText(), QStringLiteral("T-shirt Tee added to cart"));

    enter(QStringLiteral("SH-41"));
    ASSERT_TRUE(waitUntil([] { return snackText() == QStringLiteral("No product found with SKU: SH-41"); }, 5000));
    EXPECT_EQ(m_view->entryField()->text(), QStringLiteral("SH-41"));
    EXPECT_TRUE(m_view->filteredProducts().empty());
    enter(QStringLiteral("BAR-t4"));  // a barcode is no code
    EXPECT_EQ(m_view->cart().size(), 1);

    // A second unit, then Undo: the whole line goes.
    enter(QStringLiteral("t1"));
    EXPECT_EQ(m_view->cart().line("t1")->quantity.toString(), "2");
    QPushButton* undo = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (auto* b : window->findChildren<QPushButton*>(QStringLiteral("snackBarAction")))
            if (b->isVisible() && b->text() == QStringLiteral("Undo"))
                undo = b;
        return undo != nullptr;
    }, 5000));
    undo->click();
    EXPECT_TRUE(m_view->cart().isEmpty());
}

// The screen's bars shown in French read English once the merchant picks it
// while they show: a code not found, a product added and its Undo, an empty
// cart's checkout (they kept the text read when shown).
TEST_F(PosApp, TheBarsFollowALanguageSwitchWhileTheyShow)
{
    useLanguage("fr");
    place();
    const auto actionText = [] {
        for (auto* button : window->findChildren<QPushButton*>(QStringLiteral("snackBarAction")))
            if (button->isVisible())
                return button->text();
        return QString();
    };
    const struct {
        std::function<void()> show;
        QString french, english;
        QString frenchAction, englishAction;  // empty: none
    } cases[] = {
        {[&] { enter(QStringLiteral("SH-41")); }, QStringLiteral("Aucun produit trouvé avec ce SKU\u202f: SH-41"),
         QStringLiteral("No product found with SKU: SH-41"), {}, {}},
        {[&] { enter(QStringLiteral("SH-40")); }, QStringLiteral("T-shirt Tee ajouté au panier"),
         QStringLiteral("T-shirt Tee added to cart"), QStringLiteral("Annuler"), QStringLiteral("Undo")},
        {[&] {
             m_view->removeFromCart("t1");
             auto checkout = m_view->createOrder();
             selvo::testing::runTask(std::move(checkout));
         },
         QStringLiteral("Le panier est vide"), QStringLiteral("Cart is empty"), {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english.toStdString());
        scope()->snackBars()->withdraw(QStringLiteral("pos"));
        useLanguage("fr");
        c.show();
        ASSERT_TRUE(waitUntil([&] { return snackText() == c.french && actionText() == c.frenchAction; }, 5000))
            << snackText().toStdString() << " / " << actionText().toStdString();
        useLanguage("en");
        EXPECT_TRUE(waitUntil([&] { return snackText() == c.english && actionText() == c.englishAction; }))
            << snackText().toStdString() << " / " << actionText().toStdString();
    }
}

// A price written elsewhere while the screen is open (the product editor, a
// teammate) reaches its tile, and the next unit sold, without the loading page.
TEST_F(PosApp, AProductWrittenElsewhereSellsAtItsNewPrice)
{
    place();
    writeT1Price(15.5);
    const auto tilePrice = [&] {
        for (const Product& p : m_view->grid()->products())
            if (p.id == "t1")
                return p.price.toString();
        return std::string();
    };
    ASSERT_TRUE(waitUntil([&] { return tilePrice() == "15.5"; }, 5000)) << tilePrice();
    EXPECT_EQ(m_view->products().size(), 7u);
    enter(QStringLiteral("SH-40"));
    ASSERT_NE(m_view->cart().line("t1"), nullptr);
    EXPECT_EQ(m_view->cart().line("t1")->price.toString(), "15.5");
}

// A notice reads the catalogue again as it was read: a search typed in the
// entry meanwhile filters the answer but does not cut the catalogue down to it.
TEST_F(PosApp, ANoticeReadsTheWholeCatalogueWhileTheEntryHoldsASearch)
{
    place();
    QTest::keyClicks(m_view->entryField(), QStringLiteral("Mug"));
    ASSERT_EQ(m_view->filteredProducts().size(), 1u);
    server->clearLog();
    writeT1Price(15.5);
    const auto t1 = [&]() -> const Product* { return pos::findByCode(m_view->products(), QStringLiteral("t1")); };
    ASSERT_TRUE(waitUntil([&] { return t1() && t1()->price.toString() == "15.5"; }, 5000)) << m_view->products().size();
    EXPECT_EQ(m_view->products().size(), 7u);
    EXPECT_EQ(m_view->filteredProducts().size(), 1u);
    for (const auto& request : server->requests("GET", "/products"))
        EXPECT_TRUE(request.queryValues("q").empty()) << request.target;
    m_view->entryField()->clear();
    enter(QStringLiteral("SH-40"));
    EXPECT_NE(m_view->cart().line("t1"), nullptr);
}

TEST_F(PosApp, TheRecentStripCategoriesAndTheClearCartConfirmation)
{
    place();
    for (const char* id : {"t1", "t2", "t3", "t4", "t5"})
        m_view->addToCart(*pos::findByCode(m_view->products(), QString::fromLatin1(id)));
    std::vector<std::string> strip;
    auto recent = [&] {
        strip.clear();
        for (const Product& p : m_view->recentProducts())
            strip.push_back(p.id);
        return strip;
    };
    EXPECT_EQ(recent(), (std::vector<std::string>{"t5", "t4", "t3", "t2", "t1"}));
    m_view->addToCart(*pos::findByCode(m_view->products(), QStringLiteral("t3")));
    EXPECT_EQ(recent(), (std::vector<std::string>{"t5", "t4", "t3", "t2", "t1"}));
    m_view->addToCart(*pos::findByCode(m_view->products(), QStringLiteral("t6")));
    EXPECT_EQ(recent(), (std::vector<std::string>{"t6", "t5", "t4", "t3", "t2"}));

    // The store's chips: "Maison" shows its two products; pressed again, all.
    QPushButton* maison = nullptr;
    for (auto* chip : m_view->findChildren<QPushButton*>(QStringLiteral("posChip")))
        if (chip->text() == QStringLiteral("Maison"))
            maison = chip;
    ASSERT_NE(maison, nullptr);
    maison->click();
    EXPECT_EQ(m_view->filteredProducts().size(), 2u);
    for (auto* chip : m_view->findChildren<QPushButton*>(QStringLiteral("posChip")))
        if (chip->text() == QStringLiteral("Maison") && chip->isVisible())
            chip->click();
    EXPECT_EQ(m_view->filteredProducts().size(), 7u);

    // Escape with lines asks first; Confirm empties the cart and the customer fields.
    auto* phone = child<QLineEdit>("posCustomerPhone");
    phone->setText(QStringLiteral("0550"));
    m_view->setSkipPrintDialog(true);
    m_view->entryField()->setFocus();
    QTest::keyClick(m_view->entryField(), Qt::Key_Escape);
    Route* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = openRoute(QStringLiteral("posClearCartDialog"))) != nullptr; }));
    auto* text = dialog->findChild<QLabel*>(QStringLiteral("posClearCartText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("Are you sure you want to clear the cart?"));
    spinEventLoop(200);
    selvo::testing::saveScreenshot(window.get(), QStringLiteral("pos_clear_cart_en"));
    dialog->findChild<QPushButton*>(QStringLiteral("posClearCartConfirm"))->click();
    EXPECT_TRUE(m_view->cart().isEmpty());
    EXPECT_TRUE(phone->text().isEmpty());
    EXPECT_TRUE(child<QCheckBox>("posSkipPrint")->isChecked());  // the switch stays
    dismissRoutes();
    // An empty cart: Escape does nothing.
    QTest::keyClick(m_view->entryField(), Qt::Key_Escape);
    spinEventLoop(100);
    EXPECT_EQ(openRoute(QStringLiteral("posClearCartDialog")), nullptr);
}

// The clear-cart question from the keys: Escape given to the focus closes it
// and opens no other, Enter confirms; a second Escape asks again.
TEST_F(PosApp, TheClearCartQuestionClosesOnEscapeAndConfirmsOnEnter)
{
    place();
    m_view->addToCart(*pos::findByCode(m_view->products(), QStringLiteral("t1")));
    m_view->entryField()->setFocus();
    const auto focused = [] { return window->focusWidget() ? window->focusWidget() : window.get(); };
    const auto openQuestions = [] {
        int open = 0;
        for (auto* route : window->findChildren<Route*>(QStringLiteral("posClearCartDialog")))
            if (!route->isCompleted())
                ++open;
        return open;
    };
    QTest::keyClick(focused(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return openQuestions() == 1; }));
    QTest::keyClick(focused(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return openQuestions() == 0; }));
    EXPECT_FALSE(m_view->cart().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return m_view->entryField()->hasFocus(); }));

    QTest::keyClick(focused(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return openQuestions() == 1; }));
    QTest::keyClick(focused(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return openQuestions() == 0 && m_view->cart().isEmpty(); }));
}

// A click on a tile adds one unit, on its delete pill takes the line off; a
// recent product adds it again; in a narrow window the cart bar opens the
// cart. Right to left too, where the tiles run from the right.
TEST_F(PosApp, ClicksOnTheTilesTheirDeletePillTheRecentStripAndTheCartBar)
{
    const auto clickAt = [](QWidget* on, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(on, button, {}, at.toPoint());
    };
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        useLanguage(language);
        place();
        pos::ProductGrid* grid = m_view->grid();
        ASSERT_TRUE(waitUntil([&] { return grid->isVisible() && grid->products().size() >= 2; }));
        const Product first = grid->products()[0];
        const Product second = grid->products()[1];
        clickAt(grid->viewport(), grid->tileRect(1).center(), Qt::RightButton);
        EXPECT_TRUE(m_view->cart().isEmpty());
        clickAt(grid->viewport(), grid->tileRect(0).center());
        clickAt(grid->viewport(), grid->tileRect(0).center());
        clickAt(grid->viewport(), grid->tileRect(1).center());
        ASSERT_EQ(m_view->cart().size(), 2);
        ASSERT_NE(m_view->cart().line(first.id), nullptr);
        EXPECT_EQ(m_view->cart().line(first.id)->quantity, 2);
        EXPECT_EQ(m_view->cart().line(second.id)->quantity, 1);
        clickAt(grid->viewport(), grid->deleteRect(0).center());
        EXPECT_EQ(m_view->cart().line(first.id), nullptr);
        EXPECT_EQ(m_view->cart().size(), 1);

        // The strip shows the latest first: the second product, then the first.
        auto* strip = child<pos::RecentStrip>("posRecent");
        ASSERT_NE(strip, nullptr);
        ASSERT_TRUE(waitUntil([&] { return strip->isVisible() && m_view->recentProducts().size() >= 2; }));
        EXPECT_EQ(m_view->recentProducts()[0].id, second.id);
        ASSERT_EQ(m_view->recentProducts()[1].id, first.id);
        clickAt(strip->viewport(), strip->entryRect(1).center());
        ASSERT_NE(m_view->cart().line(first.id), nullptr);
        EXPECT_EQ(m_view->cart().line(first.id)->quantity, 1);
        EXPECT_EQ(m_view->cart().size(), 2);
        delete m_view;
        spinEventLoop(50);

        place(420, 760);
        m_view->addToCart(first);
        auto* bar = child<pos::CartBar>("posCartBar");
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(waitUntil([&] { return bar->button()->isVisible(); }));
        QTest::mouseClick(bar->button(), Qt::LeftButton);
        EXPECT_TRUE(waitUntil([] { return openRoute(QStringLiteral("posCartSheetRoute")) != nullptr; }));
        dismissRoutes();
        delete m_view;
        spinEventLoop(50);
    }
    useLanguage("en");
}

// The grid and the recent strip are one Tab stop each: the arrows walk them
// in reading order, Enter or Space adds the product they are on and Delete
// takes its line away. In both directions.
TEST_F(PosApp, TheKeysWalkTheGridAndTheRecentStripAndAddWhatTheyAreOn)
{
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        useLanguage(language);
        place();
        pos::ProductGrid* grid = m_view->grid();
        ASSERT_TRUE(waitUntil([&] { return grid->isVisible() && grid->products().size() == 7; }));
        ASSERT_EQ(grid->columns(), 4);
        grid->setFocus(Qt::TabFocusReason);
        // Forward along the reading direction, then a row down: the sixth card.
        QTest::keyClick(grid, language == std::string("ar") ? Qt::Key_Left : Qt::Key_Right);
        QTest::keyClick(grid, Qt::Key_Down);
        ASSERT_EQ(grid->current(), 5);
        const std::string sixth = grid->products()[5].id;
        selvo::testing::saveScreenshot(window.get(), QStringLiteral("pos_grid_keys_") + QString::fromLatin1(language));
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::keyClick(grid, Qt::Key_Space);
        ASSERT_EQ(m_view->cart().size(), 1);
        ASSERT_NE(m_view->cart().line(sixth), nullptr);
        EXPECT_EQ(m_view->cart().line(sixth)->quantity, 2);
        EXPECT_TRUE(grid->hasFocus());
        QTest::keyClick(grid, Qt::Key_Delete);
        EXPECT_TRUE(m_view->cart().isEmpty());
        QTest::keyClick(grid, Qt::Key_End);
        EXPECT_EQ(grid->current(), 6);
        QTest::keyClick(grid, Qt::Key_Home);
        EXPECT_EQ(grid->current(), 0);

        auto* strip = child<pos::RecentStrip>("posRecent");
        ASSERT_TRUE(waitUntil([&] { return strip->isVisible() && m_view->recentProducts().size() >= 2; }));
        strip->setFocus(Qt::TabFocusReason);
        QTest::keyClick(strip, Qt::Key_Home);
        QTest::keyClick(strip, language == std::string("ar") ? Qt::Key_Left : Qt::Key_Right);
        ASSERT_EQ(strip->current(), 1);
        const std::string second = m_view->recentProducts()[1].id;
        QTest::keyClick(strip, Qt::Key_Enter);
        ASSERT_NE(m_view->cart().line(second), nullptr);
        EXPECT_EQ(m_view->cart().size(), 1);
        delete m_view;
        spinEventLoop(50);
    }
    useLanguage("en");
}

// The grid and the strip add only a product shown as current: focused by the
// code or by a click (on a tile, or elsewhere once the keys were there), Enter
// first shows which one the next adds; a product gone from the catalogue or
// scrolled away is not added unseen either.
TEST_F(PosApp, AKeyAddsOnlyAProductShownAsCurrent)
{
    place(1280, 420);  // a grid too low for a row of cards and a half
    pos::ProductGrid* grid = m_view->grid();
    auto* strip = child<pos::RecentStrip>("posRecent");
    ASSERT_TRUE(waitUntil([&] { return grid->isVisible() && grid->products().size() == 7; }));
    for (const int i : {2, 1})
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->tileRect(i).center().toPoint());
    ASSERT_TRUE(waitUntil([&] { return strip->isVisible() && m_view->recentProducts().size() >= 2; }));
    const auto units = [&](const std::string& id) {
        const OrderItem* line = m_view->cart().line(id);
        return line ? line->quantity.toDouble() : 0.0;
    };
    // The mark's colour on the left edge of an entry, where the card itself has none.
    const auto marked = [](QAbstractScrollArea* view, const QRectF& entry) {
        const QImage shown = view->viewport()->grab().toImage();
        return QColor(shown.pixel(int(entry.left() + 3), int(entry.center().y()))) == focusRingColor(view);
    };
    const auto settle = [] { spinEventLoop(50); };

    struct List {
        const char* name;
        QAbstractScrollArea* view;
        std::function<QRectF(int)> entry;
        std::function<int()> current;
        std::function<std::string(int)> idAt;
    };
    const List lists[] = {
        {"grid", grid, [&](int i) { return grid->tileRect(i); }, [&] { return grid->current(); },
         [&](int i) { return grid->products()[std::size_t(i)].id; }},
        {"strip", strip, [&](int i) { return strip->entryRect(i); }, [&] { return strip->current(); },
         [&](int i) { return m_view->recentProducts()[std::size_t(i)].id; }},
    };
    using selvo::testing::FocusCame;
    for (const List& list : lists) {
        for (const std::optional<FocusCame> came : {std::optional(FocusCame::byCode), std::optional<FocusCame>(),
                                                    std::optional(FocusCame::afterAClickBeside)}) {
            SCOPED_TRACE(std::string(list.name) + (came ? " " + std::to_string(int(*came)) : " by a click on it"));
            if (came) {
                QLabel* beside = selvo::testing::labelBeside(m_view, list.view);  // the cart's are made anew as it changes
                ASSERT_NE(beside, nullptr);
                selvo::testing::bringFocus(list.view, beside, *came, Qt::Key_Home, settle);
            } else {
                const std::string clicked = list.idAt(1);
                const double before = units(clicked);
                QTest::mouseClick(list.view->viewport(), Qt::LeftButton, {}, list.entry(1).center().toPoint());
                ASSERT_EQ(units(clicked), before + 1);
                ASSERT_EQ(list.idAt(list.current()), clicked);
            }
            const int at = list.current();
            ASSERT_TRUE(list.view->hasFocus());
            ASSERT_FALSE(showsFocusMark(list.view));
            const std::string shown = list.idAt(at);
            const double before = units(shown);
            const int lines = m_view->cart().size();
            QTest::keyClick(list.view, Qt::Key_Return);
            EXPECT_EQ(m_view->cart().size(), lines);
            EXPECT_EQ(units(shown), before) << "nothing showed as current";
            EXPECT_EQ(list.current(), at);
            EXPECT_TRUE(marked(list.view, list.entry(at)));
            QTest::keyClick(list.view, Qt::Key_Return);
            EXPECT_EQ(units(shown), before + 1);
        }
    }

    // The product the keys were on goes from the catalogue: the one now in its
    // place is shown before a key adds it.
    grid->setFocus(Qt::TabFocusReason);
    QTest::keyClick(grid, Qt::Key_End);
    ASSERT_EQ(grid->current(), 6);
    const std::string gone = grid->products()[6].id;
    ASSERT_TRUE(marked(grid, grid->tileRect(6)));
    deleteProduct(gone.c_str());
    ASSERT_TRUE(waitUntil([&] { return grid->products().size() == 6; }));
    const std::string standing = grid->products()[std::size_t(grid->current())].id;
    EXPECT_FALSE(marked(grid, grid->tileRect(grid->current())));
    const int lines = m_view->cart().size();
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(m_view->cart().size(), lines);
    EXPECT_TRUE(marked(grid, grid->tileRect(grid->current())));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(units(standing), 1);

    // Scrolled away by the wheel: the key brings it back into view first.
    ASSERT_GT(grid->verticalScrollBar()->maximum(), int(grid->tileRect(0).height()));
    selvo::testing::bringFocus(grid, nullptr, FocusCame::scrolledAway, Qt::Key_Home, settle);
    ASSERT_FALSE(grid->tileRect(0).intersects(QRectF(grid->viewport()->rect())));
    const std::string first = grid->products()[0].id;
    const double before = units(first);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(units(first), before);
    EXPECT_TRUE(grid->tileRect(0).intersects(QRectF(grid->viewport()->rect())));
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(units(first), before + 1);
}

// Page Up and Page Down walk the grid and the cart's lines by what shows of
// them (Page Up from the first row to the first item), Home and End to the ends;
// the item reached is brought into view. Before, the page keys only scrolled.
TEST_F(PosApp, ThePageKeysHomeAndEndWalkTheGridAndTheCartLines)
{
    place(1280, 420);  // a grid too low for two rows of cards
    pos::ProductGrid* grid = m_view->grid();
    ASSERT_TRUE(waitUntil([&] { return grid->isVisible() && grid->products().size() == 7; }));
    for (const Product& p : std::vector<Product>(m_view->products()))
        m_view->addToCart(p);
    auto* lines = child<OrderItemsView>("posCartItems");
    ASSERT_TRUE(waitUntil([&] { return lines->isVisible() && lines->items().size() == 7; }));
    auto* linesArea = qobject_cast<QAbstractScrollArea*>(lines->parentWidget()->parentWidget()->parentWidget());
    ASSERT_NE(linesArea, nullptr);
    ASSERT_TRUE(waitUntil([&] { return linesArea->verticalScrollBar()->maximum() > 0; })) << "the lines scroll";

    struct List {
        const char* name;
        QWidget* view;
        int columns;
        std::function<int()> current;
        std::function<bool(int)> inView;
    };
    const List lists[] = {
        {"grid", grid, grid->columns(), [&] { return grid->current(); },
         [&](int i) { return grid->tileRect(i).intersects(QRectF(grid->viewport()->rect())); }},
        {"lines", lines, 1, [&] { return lines->current(); },
         [&](int i) { return lines->visibleRegion().intersects(lines->lineRect(i).toAlignedRect()); }},
    };
    for (const List& list : lists) {
        SCOPED_TRACE(list.name);
        list.view->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list.view, Qt::Key_Home);
        ASSERT_EQ(list.current(), 0);
        QTest::keyClick(list.view, Qt::Key_PageDown);
        const int paged = list.current();
        EXPECT_GE(paged, list.columns) << "a row or more down";
        EXPECT_EQ(paged % list.columns, 0) << "in the same column";
        EXPECT_LT(paged, 6) << "by what shows, not to the end";
        EXPECT_TRUE(list.inView(paged));
        QTest::keyClick(list.view, Qt::Key_PageUp);
        EXPECT_EQ(list.current(), 0);
        for (int i = 0; i < 7; ++i)
            QTest::keyClick(list.view, Qt::Key_PageDown);
        EXPECT_EQ(list.current(), 6) << "Page Down stops on the last";
        EXPECT_TRUE(list.inView(6));
        QTest::keyClick(list.view, Qt::Key_Home);
        EXPECT_EQ(list.current(), 0);
        EXPECT_TRUE(list.inView(0));
        QTest::keyClick(list.view, Qt::Key_End);
        EXPECT_EQ(list.current(), 6);
        EXPECT_TRUE(list.view->hasFocus());
    }
}

// The recent strip, one row across, walks by the entries that show with Page
// Up and Down, to its ends with Home and End, in both directions; a modified
// arrow or page key moves neither the entry nor the strip (it scrolled the
// strip away from its mark). Before, the page keys did nothing.
TEST_F(PosApp, ThePageKeysHomeAndEndWalkTheRecentStrip)
{
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        useLanguage(language);
        place(420, 760);  // two entries across
        for (const char* id : {"t1", "t2", "t3", "t4", "t5"})
            m_view->addToCart(*pos::findByCode(m_view->products(), QString::fromLatin1(id)));
        auto* strip = child<pos::RecentStrip>("posRecent");
        ASSERT_TRUE(waitUntil([&] { return strip->isVisible() && m_view->recentProducts().size() == 5; }));
        const auto inView = [&](int i) { return QRectF(strip->viewport()->rect()).contains(strip->entryRect(i)); };
        strip->setFocus(Qt::TabFocusReason);
        QTest::keyClick(strip, Qt::Key_Home);
        ASSERT_EQ(strip->current(), 0);
        QTest::keyClick(strip, Qt::Key_PageDown);
        const int paged = strip->current();
        EXPECT_GT(paged, 0);
        EXPECT_LT(paged, 4) << "by what shows, not to the end";
        EXPECT_TRUE(inView(paged));
        QTest::keyClick(strip, Qt::Key_PageUp);
        EXPECT_EQ(strip->current(), 0);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(strip, Qt::Key_PageDown);
        EXPECT_EQ(strip->current(), 4) << "Page Down stops on the last";
        EXPECT_TRUE(inView(4));
        QTest::keyClick(strip, Qt::Key_PageUp);
        EXPECT_EQ(strip->current(), 4 - paged);
        QTest::keyClick(strip, Qt::Key_Home);
        EXPECT_EQ(strip->current(), 0);
        EXPECT_TRUE(inView(0));
        const int scrolled = strip->horizontalScrollBar()->value();
        for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_PageDown, Qt::Key_End})
            for (const Qt::KeyboardModifier modifier : {Qt::ShiftModifier, Qt::ControlModifier}) {
                QTest::keyClick(strip, key, modifier);
                EXPECT_EQ(strip->current(), 0) << key << " " << modifier;
                EXPECT_EQ(strip->horizontalScrollBar()->value(), scrolled) << key << " " << modifier;
            }
        QTest::keyClick(strip, Qt::Key_End);
        EXPECT_EQ(strip->current(), 4);
        EXPECT_TRUE(inView(4));
        EXPECT_TRUE(strip->hasFocus());
        delete m_view;
        spinEventLoop(50);
    }
    useLanguage("en");
}

// Laid by place as the store's shell lays its page, Tab reads the catalogue,
// then the cart, each to its end: from the customer's phone it goes on to
// the name and the note below it, never to the category chips standing
// beside them in the other column (the name typed then was lost).
TEST_F(PosApp, TabWalksTheCustomersFieldsWithoutCrossingIntoTheCatalogue)
{
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        useLanguage(language);
        place();
        setReadingTabOrder(window.get(), {TabPart{m_view.data()}});
        m_view->addToCart(*pos::findByCode(m_view->products(), QStringLiteral("t1")));
        auto* header = child<QPushButton>("posCustomerHeader");
        ASSERT_TRUE(waitUntil([&] { return header->isVisible(); }));
        header->click();
        auto* phone = child<QLineEdit>("posCustomerPhone");
        ASSERT_TRUE(waitUntil([&] { return phone->isVisible(); }));
        phone->setFocus(Qt::TabFocusReason);
        const auto focusName = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
        for (const char* next : {"posCustomerName", "posCustomerNote"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(focusName(), QLatin1String(next));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        EXPECT_EQ(focusName(), QStringLiteral("posCustomerName"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Sami"));
        EXPECT_EQ(child<QLineEdit>("posCustomerName")->text(), QStringLiteral("Sami"));
        setReadingTabOrder(window.get(), {});
        delete m_view;
        spinEventLoop(50);
    }
    useLanguage("en");
}

TEST_F(PosApp, TilesAndCategoryChipsShowThePhotosOfTheImageCache)
{
    place();
    auto* grid = m_view->findChild<pos::ProductGrid*>();
    ASSERT_NE(grid, nullptr);
    const QString address = QStringLiteral("http://127.0.0.1:1/pos-photo-test.png");
    QImage red(60, 60, QImage::Format_RGB32);
    red.fill(Qt::red);
    NetworkImageCache::instance().insert(address, red);
    std::vector<Product> products = grid->products();
    ASSERT_GE(products.size(), 2u);
    products[0].photoUrl = address.toStdString();
    products[1].photoUrl.reset();
    grid->setProducts(products, QStringLiteral("DA"));
    const QImage drawn = grid->viewport()->grab().toImage();
    // The photo covers the picture area, not only its rounded top.
    auto pictureMiddle = [&](int index) {
        const QRectF tile = grid->tileRect(index);
        return drawn.pixelColor(QPointF(tile.center().x(), tile.top() + tile.height() * 0.4).toPoint());
    };
    EXPECT_EQ(pictureMiddle(0), QColor(Qt::red));
    EXPECT_NE(pictureMiddle(1), QColor(Qt::red));

    // A category with a photo has it as the chip's avatar; one without has none.
    EmbaddedCategory photographed{.name = "Maison", .photoUrl = address.toStdString()};
    EmbaddedCategory plain{.name = "Mode"};
    std::unique_ptr<QWidget> chips(pos::buildChips(List<EmbaddedCategory>{photographed, plain}, {}, QStringLiteral("All"),
                                                   [](const QString&) {}));
    std::map<QString, bool> withIcon;
    for (auto* chip : chips->findChildren<QPushButton*>(QStringLiteral("posChip")))
        withIcon[chip->text()] = !chip->icon().isNull();
    EXPECT_EQ(withIcon, (std::map<QString, bool>{{QStringLiteral("All"), false}, {QStringLiteral("Maison"), true},
                                                 {QStringLiteral("Mode"), false}}));
}

TEST_F(PosApp, WidthsChooseTheLayoutAndTheColumns)
{
    place();
    struct Case {
        int width;
        bool narrow;
        int columns;
    } cases[] = {{499, true, 2}, {500, false, 4}, {1399, false, 4}, {1400, false, 5}};
    for (const auto& c : cases) {
        m_view->resize(c.width, 760);
        spinEventLoop(30);
        EXPECT_EQ(m_view->isNarrow(), c.narrow) << c.width;
        EXPECT_EQ(m_view->gridColumns(), c.columns) << c.width;
        EXPECT_EQ(child<QWidget>("posCartPanel")->isVisible(), !c.narrow) << c.width;
        EXPECT_EQ(child<QWidget>("posCartBar")->isVisible(), c.narrow) << c.width;
    }
    // The narrow cart bar: "Cart" without avatars, then three avatars and "+2".
    m_view->resize(420, 760);
    spinEventLoop(30);
    auto* bar = child<pos::CartBar>("posCartBar");
    EXPECT_EQ(bar->button()->text(), QStringLiteral("Cart"));
    EXPECT_EQ(bar->avatarCount(), 0);
    for (const char* id : {"t1", "t2", "t3", "t4", "t5"})
        m_view->addToCart(*pos::findByCode(m_view->products(), QString::fromLatin1(id)));
    EXPECT_EQ(bar->avatarCount(), 3);
    EXPECT_EQ(bar->moreText(), QStringLiteral("+2"));
}

TEST_F(PosApp, TheCartBarAndTheCartSheetReadTheirTextsInTheLanguageShown)
{
    struct Case {
        const char* language;
        QString emptyCart;
        QString sheetTitle;
    } cases[] = {{"ar", QStringLiteral("السلة"), QStringLiteral("عناصر السلة")},
                 {"fr", QStringLiteral("Panier"), QStringLiteral("Articles du panier")},
                 {"en", QStringLiteral("Cart"), QStringLiteral("Cart Items")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        useLanguage(c.language);
        place(420, 760);
        spinEventLoop(30);
        EXPECT_EQ(child<pos::CartBar>("posCartBar")->button()->text(), c.emptyCart);
        m_view->addToCart(*pos::findByCode(m_view->products(), QStringLiteral("t1")));
        m_view->showCartSheet();
        QLabel* title = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (QLabel* label : window->findChildren<QLabel*>(QStringLiteral("posCartSheetTitle")))
                if (label->isVisible())
                    title = label;
            return title != nullptr;
        }));
        EXPECT_EQ(title->text(), c.sheetTitle);
        dismissRoutes();
        delete m_view;
        spinEventLoop(50);
    }
    useLanguage("en");
}

TEST_F(PosApp, CheckoutSendsTheStoreSaleThenEmptiesTheCartAndPreviewsTheTicket)
{
    place();
    fillCart();
    EXPECT_EQ(child<QLabel>("posSubtotal")->text(), QStringLiteral("45DA"));
    m_view->resize(420, 760);
    spinEventLoop(30);
    EXPECT_EQ(child<pos::CartBar>("posCartBar")->button()->text(), QStringLiteral("45.10DA"));
    m_view->resize(1280, 760);
    spinEventLoop(30);
    server->clearLog();
    QTest::mouseClick(child<QPushButton>("posCheckout"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return openRoute(QStringLiteral("ticketPreviewRoute")) != nullptr; }, 5000));
    const auto posts = orderPosts();
    ASSERT_EQ(posts.size(), 1u);
    const ordered_json& body = posts[0];
    std::vector<std::string> keys;
    for (const auto& [key, value] : body.items())
        keys.push_back(key);
    EXPECT_EQ(keys.size(), 32u);
    EXPECT_EQ(keys.front(), "id");
    EXPECT_EQ(keys.back(), "references");
    EXPECT_EQ(body["id"].get<std::string>().size(), 24u);
    for (const char* key : {"customerName", "customerPhone", "customerNote", "customerEmail", "coupon"})
        EXPECT_TRUE(body[key].is_null()) << key;
    EXPECT_EQ(body["shippingType"], "store");
    EXPECT_EQ(body["status"], "draft");
    EXPECT_EQ(body["paymentStatus"], "unpaid");
    EXPECT_EQ(body["deliveryStatus"], "pending");
    EXPECT_EQ(body["subtotal"].dump(), "45.1");
    EXPECT_EQ(body["total"].dump(), "45.1");
    EXPECT_EQ(body["shippingPrice"], 0);
    EXPECT_EQ(body["discount"], 0);
    EXPECT_EQ(body["metadata"], ordered_json::object());
    EXPECT_EQ(body["storeId"], "s1");
    ASSERT_EQ(body["items"].size(), 2u);
    EXPECT_TRUE(body["items"][0]["sku"].is_null());
    EXPECT_EQ(body["items"][0]["productId"], "t1");
    EXPECT_EQ(body["items"][0]["quantity"], 3);
    // Emptied before the preview shows; the preview holds the whole id.
    EXPECT_TRUE(m_view->cart().isEmpty());
    EXPECT_TRUE(waitUntil([] { return snackText() == QStringLiteral("Create New Order"); }, 5000));
    Route* preview = openRoute(QStringLiteral("ticketPreviewRoute"));
    auto* ticket = preview->findChild<pos::OrderTicket*>();
    ASSERT_NE(ticket, nullptr);
    EXPECT_TRUE(ticket->texts().contains(QString::fromStdString(body["id"].get<std::string>())));
    // Print in the preview goes through the system dialog and leaves it open.
    preview->findChild<QPushButton*>(QStringLiteral("ticketPreviewPrint"))->click();
    EXPECT_EQ(printers->dialogs, 1);
    EXPECT_FALSE(preview->isCompleted());
    printers->acceptDialog();
    ASSERT_EQ(printers->jobs.size(), 1u);
    spinEventLoop(200);
    selvo::testing::saveScreenshot(window.get(), QStringLiteral("pos_preview_en"));
    preview->findChild<QPushButton*>(QStringLiteral("ticketPreviewClose"))->click();
    ASSERT_TRUE(waitUntil([&] { return m_view->entryField()->hasFocus(); }, 3000));
    EXPECT_TRUE(child<QPushButton>("posCheckout")->isEnabled() == false);  // an empty cart
}

// The preview belongs to the point of sale's page: leaving the page closes it.
TEST_F(PosApp, TheTicketPreviewClosesWhenTheRouterLeavesThePointOfSale)
{
    auto& router = *application->router();
    POSView* page = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        QWidget* screen = router.currentScreen();
        page = qobject_cast<POSView*>(screen) ? qobject_cast<POSView*>(screen)
                                              : (screen ? screen->findChild<POSView*>() : nullptr);
        return page && !page->isLoading() && page->products().size() == 7;
    }, 8000));
    page->addToCart(*pos::findByCode(page->products(), QStringLiteral("t1")));
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("posCheckout")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return openRoute(QStringLiteral("ticketPreviewRoute")) != nullptr; }, 5000));
    QPointer<Route> preview = openRoute(QStringLiteral("ticketPreviewRoute"));
    router.go(QStringLiteral("/stores/s1/orders"));
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s1/orders"), 8000));
    EXPECT_TRUE(waitUntil([&] { return !preview || preview->isCompleted(); }, 3000)) << "the preview stayed over the orders";
}

// The preview shown while the language changes reads its texts again.
TEST_F(PosApp, TheTicketPreviewFollowsTheLanguage)
{
    place();
    m_view->addToCart(*pos::findByCode(m_view->products(), QStringLiteral("t1")));
    QTest::mouseClick(child<QPushButton>("posCheckout"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return openRoute(QStringLiteral("ticketPreviewRoute")) != nullptr; }, 5000));
    QPointer<Route> preview = openRoute(QStringLiteral("ticketPreviewRoute"));
    struct Case {
        const char* language;
        QStringList texts;  // title, Close, Print, the ticket's last line
        QString dinar;      // the store's dinar amounts, on the ticket and beside it
    } cases[] = {{"fr", {QStringLiteral("Aperçu"), QStringLiteral("Fermer"), QStringLiteral("Imprimer"), QStringLiteral("Merci pour votre achat")}, QStringLiteral("DA")},
                 {"ar", {QStringLiteral("معاينة الفاتورة"), QStringLiteral("إغلاق"), QStringLiteral("طباعة الفاتورة"), QStringLiteral("شكراً لزيارتك")}, QStringLiteral("دج")},
                 {"en", {QStringLiteral("Preview"), QStringLiteral("Close"), QStringLiteral("Print"), QStringLiteral("Thank you for shopping with us")}, QStringLiteral("DA")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        useLanguage(c.language);
        ASSERT_TRUE(preview && !preview->isCompleted());
        const QStringList ticket = preview->findChild<pos::OrderTicket*>()->texts();
        const QStringList shown{preview->findChild<QLabel*>(QStringLiteral("ticketPreviewTitle"))->text(),
                                preview->findChild<QPushButton*>(QStringLiteral("ticketPreviewClose"))->text(),
                                preview->findChild<QPushButton*>(QStringLiteral("ticketPreviewPrint"))->text(),
                                ticket.last()};
        EXPECT_EQ(shown.join(QStringLiteral(" | ")).toStdString(), c.texts.join(QStringLiteral(" | ")).toStdString());
        EXPECT_TRUE(ticket.contains(QStringLiteral("12.3") + c.dinar)) << ticket.join(QStringLiteral(" | ")).toStdString();  // the total
        EXPECT_EQ(child<QLabel>("posSubtotal")->text(), QStringLiteral("0") + c.dinar);
    }
    preview->findChild<QPushButton*>(QStringLiteral("ticketPreviewClose"))->click();
    EXPECT_TRUE(waitUntil([&] { return !preview || preview->isCompleted(); }, 3000));
}

TEST_F(PosApp, AFailedCheckoutKeepsTheCartAndRepeatsTheSameOrderId)
{
    place();
    m_view->setSkipPrintDialog(true);
    printers->setPrinters({{QStringLiteral("A"), false}});
    fillCart();
    server->clearLog();
    server->script("POST", "/orders",
                   Answer::json(422, {{"errors", ordered_json::array({{{"message", "Store is closed"}, {"field", "storeId"}, {"rule", "closed"}}})}}), 1);
    QTest::mouseClick(child<QPushButton>("posCheckout"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return snackText().contains(QStringLiteral("Store is closed")); }, 10000)) << snackText().toStdString();
    EXPECT_EQ(m_view->cart().size(), 2);
    EXPECT_TRUE(child<QPushButton>("posCheckout")->isEnabled());
    // A request lost on the way, then Checkout with nothing changed: the same id.
    Answer cut = Answer::json(200, ordered_json::object());
    cut.dropConnection = true;
    server->script("POST", "/orders", cut, 1);
    QTest::mouseClick(child<QPushButton>("posCheckout"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return orderPosts().size() == 2 && !snackText().isEmpty(); }, 8000));
    ASSERT_TRUE(waitUntil([&] { return !m_view->isProcessing(); }, 8000));
    EXPECT_EQ(m_view->cart().size(), 2);
    QTest::mouseClick(child<QPushButton>("posCheckout"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return m_view->cart().isEmpty(); }, 5000));
    auto posts = orderPosts();
    ASSERT_EQ(posts.size(), 3u);
    // Refused, lost, then created: one id, so the sale can become one order only.
    EXPECT_EQ(posts[0]["id"], posts[1]["id"]);
    EXPECT_EQ(posts[1]["id"], posts[2]["id"]);
    // The next sale draws a new id.
    enter(QStringLiteral("SH-40"));
    QTest::mouseClick(child<QPushButton>("posCheckout"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return orderPosts().size() == 4; }, 5000));
    EXPECT_NE(orderPosts()[3]["id"], posts[2]["id"]);
}

// A checkout whose answer was lost may have made its order. Once the sale
// changed since (a scan, a customer field), the server is asked for that order
// before another is made: found, its lines leave the cart and it is told, so they
// are never sold twice, and what came since waits for the next checkout; not
// found, the whole cart is sold under a new id.
TEST_F(PosApp, ACheckoutWhoseAnswerWasLostIsLookedForBeforeTheChangedCartIsSold)
{
    for (const bool lands : {true, false}) {
        SCOPED_TRACE(lands ? "the order was made" : "the request never arrived");
        const std::string lostId = loseTheFirstCheckout(lands);
        ASSERT_FALSE(lostId.empty());
        EXPECT_EQ(m_view->cart().size(), 2);
        EXPECT_EQ(orderPosts().size(), lands ? 1u : 0u);

        enter(QStringLiteral("BA-1"));
        ASSERT_EQ(m_view->cart().size(), 3);
        QTest::mouseClick(child<QPushButton>("posCheckout"), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !m_view->isProcessing() && !m_view->lostSaleId(); }, 8000));
        EXPECT_EQ(server->requests("GET", "/orders/" + lostId).size(), 1u);
        if (lands) {
            EXPECT_EQ(orderPosts().size(), 1u) << "the lines sold are not sold again";
            std::vector<std::string> kept;
            for (const OrderItem& line : m_view->cart().lines())
                kept.push_back(line.productId);
            EXPECT_EQ(kept, std::vector<std::string>{"t6"});
            EXPECT_TRUE(waitUntil([] { return snackText() == QLatin1String("Create New Order"); }, 5000)) << snackText().toStdString();
            QTest::mouseClick(child<QPushButton>("posCheckout"), Qt::LeftButton);
            ASSERT_TRUE(waitUntil([&] { return m_view->cart().isEmpty(); }, 8000));
        } else {
            EXPECT_TRUE(m_view->cart().isEmpty());
        }
        const auto posts = orderPosts();
        ASSERT_EQ(posts.size(), lands ? 2u : 1u);
        EXPECT_NE(posts.back()["id"], lostId);
        EXPECT_EQ(posts.back()["items"].size(), lands ? 1u : 3u);
        scope()->snackBars()->withdraw(QStringLiteral("pos"));
        delete m_view;
    }
}

// A scan while the lost order is looked for belongs to the next sale: the
// order made once it is not found holds the cart as Checkout found it, and
// what was scanned meanwhile stays in the cart, unsold.
TEST_F(PosApp, AScanWhileTheLostOrderIsLookedForWaitsForTheNextSale)
{
    const std::string lostId = loseTheFirstCheckout(false);
    ASSERT_FALSE(lostId.empty());
    enter(QStringLiteral("BA-1"));
    server->clearLog();
    selvo::testing::AnswerGate gate;
    server->route("GET", "/orders/" + lostId, gate.holdThenPass());
    QTest::mouseClick(child<QPushButton>("posCheckout"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return server->requests("GET", "/orders/" + lostId).size() == 1; }, 5000));
    enter(QStringLiteral("FO-1"));
    enter(QStringLiteral("BA-1"));
    gate.open();
    ASSERT_TRUE(waitUntil([&] { return !m_view->isProcessing() && orderPosts().size() == 1; }, 8000));
    const ordered_json order = orderPosts()[0];
    std::vector<std::pair<std::string, long long>> sent;
    for (const auto& item : order["items"])
        sent.emplace_back(item["productId"].get<std::string>(), item["quantity"].get<long long>());
    EXPECT_EQ(sent, (std::vector<std::pair<std::string, long long>>{{"t1", 3}, {"t3", 2}, {"t6", 1}}));
    EXPECT_EQ(order["subtotal"], 295.35);
    std::vector<std::pair<std::string, std::string>> kept;
    for (const OrderItem& line : m_view->cart().lines())
        kept.emplace_back(line.productId, line.quantity.toString());
    EXPECT_EQ(kept, (std::vector<std::pair<std::string, std::string>>{{"t6", "1"}, {"t5", "1"}}));
}

// A failed checkout and a failed catalogue load tell the merchant the server's
// words or the system's wording, never the exception's own text.
TEST_F(PosApp, FailuresShowTheServersWordsOrTheSystemsWording)
{
    const QString generic = RootScope::translationsOf(window.get()).g().somethingWentWrongPleaseTryAgain();
    struct Case {
        const char* name;
        Answer answer;
        QString told;
    };
    const Case cases[] = {
        {"refused", Answer::json(422, {{"errors", ordered_json::array({{{"message", "Store is closed"}, {"field", "storeId"}}})}}),
         QStringLiteral("Store is closed")},
        {"the server's words", Answer::json(500, {{"message", "Stock service down"}}), QStringLiteral("Stock service down")},
        {"a bare status", Answer::json(503, ordered_json::object()), generic},
    };
    place();
    m_view->setSkipPrintDialog(true);
    printers->setPrinters({{QStringLiteral("A"), false}});
    fillCart();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scope()->snackBars()->withdraw(QStringLiteral("pos"));
        ASSERT_TRUE(waitUntil([] { return snackText().isEmpty(); }, 5000));
        server->script("POST", "/orders", c.answer, 1);
        QTest::mouseClick(child<QPushButton>("posCheckout"), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([] { return !snackText().isEmpty(); }, 10000));
        EXPECT_EQ(snackText().toStdString(), c.told.toStdString());
        ASSERT_TRUE(waitUntil([&] { return !m_view->isProcessing(); }, 5000));

        server->script("GET", "/products", c.answer, 1);
        QTest::mouseClick(child<QToolButton>("posRefresh"), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return m_view->error().has_value() && !m_view->isLoading(); }, 8000));
        // The tiles read before stay, under the line that says they were not read again and why.
        auto* failed = child<RefreshFailedLine>("posRefreshFailed");
        EXPECT_TRUE(failed->isVisible());
        EXPECT_EQ(failed->why().toStdString(), c.told.toStdString());
        EXPECT_FALSE(child<QLabel>("posError")->isVisible());
        EXPECT_EQ(m_view->filteredProducts().size(), 7u);
    }
    child<RefreshFailedLine>("posRefreshFailed")->retryButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !m_view->isLoading() && !m_view->error(); }, 8000));
    EXPECT_FALSE(child<RefreshFailedLine>("posRefreshFailed")->isVisible());
    EXPECT_EQ(m_view->cart().size(), 2);
}

// Scanning on while the order is on its way: the sale takes away what it
// sold, the product and the unit scanned meanwhile stay in the cart, and so
// does a customer name typed meanwhile.
TEST_F(PosApp, ScansDuringACheckoutStayInTheCartForTheNextSale)
{
    place();
    m_view->setSkipPrintDialog(true);
    printers->setPrinters({{QStringLiteral("A"), false}});
    fillCart();
    child<QLineEdit>("posCustomerPhone")->setText(QStringLiteral("0550123456"));
    server->clearLog();
    selvo::testing::AnswerGate gate;
    server->route("POST", "/orders", gate.holdThenPass());
    QTest::mouseClick(child<QPushButton>("posCheckout"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return orderPosts().size() == 1; }, 5000));
    ASSERT_TRUE(m_view->isProcessing());
    enter(QStringLiteral("BA-1"));
    enter(QStringLiteral("SH-40"));
    child<QLineEdit>("posCustomerName")->setText(QStringLiteral("Amel"));
    ASSERT_EQ(m_view->cart().size(), 3);
    gate.open();
    ASSERT_TRUE(waitUntil([&] { return !m_view->isProcessing(); }, 8000));
    const ordered_json sold = orderPosts()[0]["items"];
    ASSERT_EQ(sold.size(), 2u);
    EXPECT_EQ(sold[0]["quantity"], 3);
    std::vector<std::pair<std::string, std::string>> kept;
    for (const OrderItem& line : m_view->cart().lines())
        kept.emplace_back(line.productId, line.quantity.toString());
    EXPECT_EQ(kept, (std::vector<std::pair<std::string, std::string>>{{"t1", "1"}, {"t6", "1"}}));
    EXPECT_EQ(m_view->customer().phone.toStdString(), "");  // the sold customer's
    EXPECT_EQ(m_view->customer().name.toStdString(), "Amel");
    EXPECT_TRUE(child<QPushButton>("posCheckout")->isEnabled());
}

// The screen closed while the order is on its way: the window tells whether
// it was made, else the merchant sells the same cart again.
TEST_F(PosApp, ACheckoutAnsweredAfterTheScreenClosedTellsItsOutcome)
{
    struct Case {
        const char* name;
        std::optional<Answer> answer;  // none: the stand-in makes the order
        QString told;
    } cases[] = {{"made", std::nullopt, QStringLiteral("Create New Order")},
                 {"refused", Answer::json(422, {{"errors", ordered_json::array({{{"message", "Store is closed"}}})}}),
                  QStringLiteral("Store is closed")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        place();
        fillCart();
        server->clearLog();
        selvo::testing::AnswerGate gate;
        if (c.answer) {
            Answer held = *c.answer;
            held.held = gate.held();
            server->script("POST", "/orders", held, 1);
        } else {
            server->route("POST", "/orders", gate.holdThenPass());
        }
        QTest::mouseClick(child<QPushButton>("posCheckout"), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([] { return orderPosts().size() == 1; }, 5000));
        delete m_view;
        gate.open();
        EXPECT_TRUE(waitUntil([&] { return snackText().contains(c.told); }, 8000)) << snackText().toStdString();
        EXPECT_EQ(openRoute(QStringLiteral("ticketPreviewRoute")), nullptr);
        scope()->snackBars()->withdraw(QStringLiteral("pos"));
    }
}

// The narrow window's cart sheet: a refused checkout keeps it with its lines,
// Enter checks out, and the sheet goes with the cart it listed.
TEST_F(PosApp, TheCartSheetStaysThroughARefusalAndGoesWithTheSoldCart)
{
    place(420, 760);
    m_view->setSkipPrintDialog(true);
    printers->setPrinters({{QStringLiteral("A"), false}});
    fillCart();
    server->clearLog();
    server->script("POST", "/orders", Answer::json(422, {{"errors", ordered_json::array({{{"message", "Store is closed"}}})}}), 1);
    m_view->showCartSheet();
    QPushButton* checkout = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        checkout = window->findChild<QPushButton*>(QStringLiteral("posSheetCheckout"));
        return checkout && checkout->isVisible() && openRoute(QStringLiteral("posCartSheetRoute"));
    }));
    QTest::mouseClick(checkout, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return snackText().contains(QStringLiteral("Store is closed")); }, 10000));
    ASSERT_TRUE(waitUntil([&] { return checkout->isEnabled(); }));
    EXPECT_NE(openRoute(QStringLiteral("posCartSheetRoute")), nullptr);
    EXPECT_EQ(m_view->cart().size(), 2);

    QTest::keyClick(openRoute(QStringLiteral("posCartSheetRoute")), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([] { return orderPosts().size() == 2; }, 5000));
    ASSERT_TRUE(waitUntil([&] { return m_view->cart().isEmpty(); }, 5000));
    EXPECT_TRUE(waitUntil([] { return openRoute(QStringLiteral("posCartSheetRoute")) == nullptr; }));
}

// The cart sheet read again on a language switch as the sale then stands: a
// deleted product's line, and its Checkout while the order is on its way and
// after the refusal (they kept what they read when the sheet opened).
TEST_F(PosApp, TheCartSheetFollowsALanguageSwitchAsTheSaleStands)
{
    place(420, 760);
    enter(QStringLiteral("SH-40"));
    enter(QStringLiteral("TEE-MUG"));
    deleteProduct("t2");
    ASSERT_TRUE(waitUntil([&] { return m_view->cart().isDeleted("t2"); }, 5000));
    m_view->showCartSheet();
    QPushButton* checkout = nullptr;
    QWidget* lines = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        checkout = window->findChild<QPushButton*>(QStringLiteral("posSheetCheckout"));
        lines = window->findChild<QWidget*>(QStringLiteral("posSheetLines"));
        return checkout && checkout->isVisible() && lines;
    }));
    EXPECT_TRUE(selvo::testing::paintedTextsOf(lines).contains(QStringLiteral("This product was deleted from the store")));
    useLanguage("fr");
    EXPECT_TRUE(waitUntil([&] {
        return selvo::testing::paintedTextsOf(lines).contains(QStringLiteral("Ce produit a été supprimé de la boutique"));
    })) << selvo::testing::paintedTextsOf(lines).toStdString();
    EXPECT_EQ(checkout->text(), QStringLiteral("Encaisser"));

    m_view->removeFromCart("t2");
    server->clearLog();
    selvo::testing::AnswerGate gate;
    Answer refused = Answer::json(422, {{"errors", ordered_json::array({{{"message", "Store is closed"}}})}});
    refused.held = gate.held();
    server->script("POST", "/orders", refused, 1);
    QTest::mouseClick(checkout, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return orderPosts().size() == 1; }, 5000));
    ASSERT_TRUE(waitUntil([&] { return checkout->text() == QStringLiteral("Traitement..."); })) << checkout->text().toStdString();
    useLanguage("en");
    EXPECT_EQ(checkout->text(), QStringLiteral("Processing..."));
    gate.open();
    ASSERT_TRUE(waitUntil([&] { return checkout->isEnabled(); }, 8000));
    EXPECT_EQ(checkout->text(), QStringLiteral("Checkout"));
    useLanguage("fr");
    EXPECT_EQ(checkout->text(), QStringLiteral("Encaisser"));
    useLanguage("en");
}

// A product changed in the store while it is in the cart: its line takes the
// new price, name and photo and keeps its quantity; the totals and the order
// sent follow it.
TEST_F(PosApp, AProductChangedInTheStoreReachesItsCartLineTheTotalsAndTheOrderSent)
{
    place();
    m_view->setSkipPrintDialog(true);
    printers->setPrinters({{QStringLiteral("A"), false}});
    for (const char* code : {"SH-40", "SH-40", "SA-1"})
        enter(QString::fromLatin1(code));
    EXPECT_EQ(child<QLabel>("posSubtotal")->text(), QStringLiteral("1525DA"));
    const std::string photo = server->origin() + "/storage/tee-blue.png";
    ProductUpdate change;
    change.price = Number(15.5);
    change.name = "T-shirt Bleu";
    change.photoUrl = photo;
    writeProduct("t1", change);
    ASSERT_TRUE(waitUntil([&] { return m_view->cart().line("t1")->price.toString() == "15.5"; }, 5000));
    const OrderItem& line = *m_view->cart().line("t1");
    EXPECT_EQ(line.productName, "T-shirt Bleu");
    EXPECT_EQ(line.productPhotoUrl, photo);
    EXPECT_EQ(line.quantity.toString(), "2");
    EXPECT_EQ(child<QLabel>("posSubtotal")->text(), QStringLiteral("1531DA"));
    EXPECT_EQ(child<pos::CartBar>("posCartBar")->button()->text(), QStringLiteral("1531.00DA"));

    server->clearLog();
    QTest::mouseClick(child<QPushButton>("posCheckout"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return m_view->cart().isEmpty(); }, 5000)) << snackText().toStdString();
    const auto posts = orderPosts();
    ASSERT_EQ(posts.size(), 1u);
    const ordered_json& sent = posts[0]["items"][0];
    EXPECT_EQ(sent["productName"], "T-shirt Bleu");
    EXPECT_EQ(sent["productPhotoUrl"], photo);
    EXPECT_EQ(sent["price"].dump(), "15.5");
    EXPECT_EQ(sent["quantity"], 2);
    EXPECT_EQ(posts[0]["subtotal"], 1531);
}

// A price changed in the store without a notice reaches the cart and the
// recent strip with Refresh; a unit added from the strip then sells at it.
// The strip's own read answered after products were sold here: they keep the
// first places, and the read fills the rest.
TEST_F(PosApp, AStripReadAnsweredLateKeepsWhatWasSoldMeanwhile)
{
    dismissRoutes();
    delete m_view;
    // The strip's answer as the server made it before the sales below.
    ordered_json early = ordered_json::array();
    for (const char* id : {"t6", "t7", "t5", "t4", "t3"})
        early.push_back(*server->find("products", id));
    selvo::testing::AnswerGate gate;
    server->route("GET", "/products", [held = gate.held(), early](const selvo::testing::LoggedRequest& request) -> std::optional<Answer> {
        if (request.queryValues("sort") != std::vector<std::string>{"-updatedAt"})
            return std::nullopt;
        held.wait_for(std::chrono::seconds(60));
        return Answer::json(200, {{"data", early}, {"meta", {{"total", early.size()}, {"currentPage", 1}, {"perPage", 5}}}});
    });
    place();
    ASSERT_TRUE(m_view->recentProducts().empty());
    enter(QStringLiteral("SH-40"));
    enter(QStringLiteral("BA-1"));
    ASSERT_EQ(m_view->recentProducts().size(), 2u);
    gate.open();
    ASSERT_TRUE(waitUntil([&] { return m_view->recentProducts().size() == 5; }, 5000));
    std::vector<std::string> ids;
    for (const Product& product : m_view->recentProducts())
        ids.push_back(product.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"t6", "t1", "t7", "t5", "t4"}));
}

TEST_F(PosApp, RefreshBringsTheStoresPriceToTheCartAndTheRecentStrip)
{
    place();
    enter(QStringLiteral("SH-40"));
    ASSERT_EQ(m_view->recentProducts().front().id, "t1");
    ordered_json stored = server->item("products", "t1");
    stored["price"] = 20;
    server->put("products", stored);
    QTest::mouseClick(child<QToolButton>("posRefresh"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return m_view->cart().line("t1")->price.toString() == "20"; }, 5000));
    EXPECT_EQ(m_view->recentProducts().front().price.toString(), "20");
    m_view->addToCart(m_view->recentProducts().front());  // a tap on the strip
    EXPECT_EQ(m_view->cart().line("t1")->price.toString(), "20");
    EXPECT_EQ(m_view->cart().line("t1")->quantity.toString(), "2");
}

// A line edited in its card keeps the offer chosen there when its product
// changes; it takes the new name, and the new price its own price came from.
TEST_F(PosApp, AnEditedLineKeepsItsOfferWhenItsProductChanges)
{
    place();
    m_view->setSkipPrintDialog(true);
    printers->setPrinters({{QStringLiteral("A"), false}});
    enter(QStringLiteral("TEE-MUG"));
    enter(QStringLiteral("TEE-MUG"));
    child<OrderItemsView>("posCartItems")->tapPart(0, OrderItemCardPart::chips);
    ASSERT_NO_FATAL_FAILURE(clickWhenShown("offer_0"));
    ASSERT_NO_FATAL_FAILURE(clickWhenShown("itemEditSave"));
    ASSERT_TRUE(waitUntil([&] { return m_view->cart().line("t2")->offerCode == std::optional<std::string>("duo"); }));

    ProductUpdate change;
    change.price = Number(400);
    change.name = "Grand mug";
    writeProduct("t2", change);
    ASSERT_TRUE(waitUntil([&] { return m_view->cart().line("t2")->price.toString() == "400"; }, 5000));
    const OrderItem& line = *m_view->cart().line("t2");
    EXPECT_EQ(line.productName, "Grand mug");
    EXPECT_EQ(line.offerCode, std::optional<std::string>("duo"));
    EXPECT_EQ(line.offerName, std::optional<std::string>("Duo"));
    EXPECT_EQ(line.quantity.toString(), "2");

    server->clearLog();
    QTest::mouseClick(child<QPushButton>("posCheckout"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return m_view->cart().isEmpty(); }, 5000)) << snackText().toStdString();
    ASSERT_EQ(orderPosts().size(), 1u);
    const ordered_json sent = orderPosts()[0]["items"][0];
    EXPECT_EQ(sent["offerCode"], "duo");
    EXPECT_EQ(sent["price"], 400);
    EXPECT_EQ(sent["productName"], "Grand mug");
}

// A product deleted while it is in the cart, however the screen learns it:
// its line stays and says so, the checkout is refused until the merchant
// takes the line out, and then the rest is sold.
TEST_F(PosApp, ADeletedProductsLineBlocksTheCheckoutUntilItIsRemoved)
{
    place();
    m_view->setSkipPrintDialog(true);
    printers->setPrinters({{QStringLiteral("A"), false}});
    struct Case {
        const char* how;
        const char* code;
        const char* id;
        const char* name;
        std::function<void()> remove;
    } cases[] = {
        {"deleted from this app, with its notice", "TEE-MUG", "t2", "Mug", [] { deleteProduct("t2"); }},
        {"gone without a notice, found missing on the next read", "FO-1", "t5", "Foulard",
         [] {
             server->remove("products", "t5");
             markChange(QStringLiteral("products"), QStringLiteral("s1"), QString(), ChangeKind::updated);  // an import
         }},
        {"gone without a notice, refused by the server at checkout", "BA-1", "t6", "Bague",
         [this] {
             server->remove("products", "t6");
             QTest::mouseClick(child<QPushButton>("posCheckout"), Qt::LeftButton);
             ASSERT_TRUE(waitUntil([] { return snackText().contains(QStringLiteral("The selected product does not exist")); }, 8000))
                 << snackText().toStdString();
             EXPECT_EQ(orderPosts().size(), 1u);
             ASSERT_TRUE(waitUntil([&] { return !m_view->isProcessing(); }));
             EXPECT_EQ(m_view->cart().size(), 2);  // the refusal keeps the cart
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        m_view->clearCart();
        server->clearLog();
        enter(QStringLiteral("SH-40"));
        enter(QString::fromLatin1(c.code));
        ASSERT_EQ(m_view->cart().size(), 2);
        c.remove();
        ASSERT_TRUE(waitUntil([&] { return m_view->cart().isDeleted(c.id); }, 5000));
        EXPECT_EQ(m_view->cart().size(), 2);  // nothing taken out unasked
        // No tile sells it any more.
        EXPECT_TRUE(waitUntil([&] { return !pos::findByCode(m_view->products(), QString::fromLatin1(c.id)); }, 5000));
        // The recent strip is a read of its own, answered in its own time.
        EXPECT_TRUE(waitUntil([&] { return !pos::findByCode(m_view->recentProducts(), QString::fromLatin1(c.id)); }, 5000));
        const std::size_t sent = orderPosts().size();
        QTest::mouseClick(child<QPushButton>("posCheckout"), Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] {
            return snackText() == QStringLiteral("Remove the products deleted from the store to check out: ") + QString::fromLatin1(c.name);
        }, 3000)) << snackText().toStdString();
        EXPECT_EQ(orderPosts().size(), sent);
        EXPECT_EQ(m_view->cart().size(), 2);

        // Taken out through its card's minus and the question: the rest sells.
        child<OrderItemsView>("posCartItems")->tapPart(1, OrderItemCardPart::decrease);
        ASSERT_NO_FATAL_FAILURE(clickWhenShown("deleteItemConfirm"));
        ASSERT_EQ(m_view->cart().size(), 1);
        QTest::mouseClick(child<QPushButton>("posCheckout"), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return m_view->cart().isEmpty(); }, 5000)) << snackText().toStdString();
        ASSERT_EQ(orderPosts().size(), sent + 1);
        EXPECT_EQ(orderPosts().back()["items"].size(), 1u);
        EXPECT_EQ(orderPosts().back()["items"][0]["productId"], "t1");
        dismissRoutes();
    }
}

TEST_F(PosApp, TheSkipSwitchPrintsOnTheDefaultPrinterElseTheFirstAndReportsPrintErrors)
{
    place();
    m_view->setSkipPrintDialog(true);
    struct Case {
        std::vector<pos::PrinterEntry> printers;
        const char* printedOn;  // empty: none, an error
    } cases[] = {{{{QStringLiteral("A"), false}, {QStringLiteral("B"), true}}, "B"},
                 {{{QStringLiteral("A"), false}, {QStringLiteral("B"), false}}, "A"},
                 {{}, ""}};
    for (const auto& c : cases) {
        printers->setPrinters(c.printers);
        printers->jobs.clear();
        server->clearLog();
        enter(QStringLiteral("t2"));
        enter(QStringLiteral("t2"));
        QTest::mouseClick(child<QPushButton>("posCheckout"), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return m_view->cart().isEmpty() && !m_view->isProcessing(); }, 5000));
        EXPECT_EQ(orderPosts().size(), 1u);  // the order stays created either way
        if (*c.printedOn) {
            ASSERT_EQ(printers->jobs.size(), 1u);
            EXPECT_EQ(printers->jobs[0].printer, QString::fromLatin1(c.printedOn));
            EXPECT_GT(QFileInfo(printers->jobs[0].path).size(), 0);
            if (pos::testing::canReadPdfBack()) {
                QProcess info;
                info.start(QStringLiteral("pdftotext"), {printers->jobs[0].path, QStringLiteral("-")});
                ASSERT_TRUE(info.waitForFinished(20000));
                const QString text = QString::fromUtf8(info.readAllStandardOutput());
                EXPECT_TRUE(text.contains(QStringLiteral("701.00DA"))) << text.toStdString();
                EXPECT_TRUE(text.contains(QStringLiteral("Boutique Nour")));
            }
        } else {
            EXPECT_TRUE(printers->jobs.empty());
            ASSERT_TRUE(waitUntil([] { return snackText() == QStringLiteral("Printing error: No printer found"); }, 10000))
                << snackText().toStdString();
            useLanguage("fr");  // read again in the language switched to while it shows
            EXPECT_TRUE(waitUntil([] {
                return snackText() == QStringLiteral("Erreur d'impression : Aucune imprimante trouvée");
            })) << snackText().toStdString();
        }
    }
}

TEST_F(PosApp, WithoutTheTicketFontPrintingFailsAndTheOrderStays)
{
    useLanguage("ar");
    place(1280, 760, folder.filePath(QStringLiteral("missing.ttf")));
    EXPECT_FALSE(m_view->hasTicketFont());
    m_view->setSkipPrintDialog(true);
    printers->setPrinters({{QStringLiteral("A"), true}});
    enter(QStringLiteral("SH-40"));
    server->clearLog();
    QTest::mouseClick(child<QPushButton>("posCheckout"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return orderPosts().size() == 1; }, 5000));
    ASSERT_TRUE(waitUntil([] { return snackText() == QStringLiteral("خطأ في الطباعة: تعذّر تحميل خط الفاتورة"); }, 10000))
        << snackText().toStdString();
    EXPECT_TRUE(printers->jobs.empty());
    EXPECT_TRUE(m_view->cart().isEmpty());
}

TEST_F(PosApp, ScreenshotsInThreeLanguages)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        GTEST_SKIP() << "SCREENSHOT_DIR not set";
    for (const char* language : {"ar", "fr", "en"}) {
        useLanguage(language);
        place(1280, window->height());
        for (const char* id : {"t1", "t2", "t2", "t6"})
            m_view->addToCart(*pos::findByCode(m_view->products(), QString::fromLatin1(id)));
        child<QPushButton>("posCustomerHeader")->click();
        spinEventLoop(400);
        selvo::testing::saveScreenshot(window.get(), QStringLiteral("pos_wide_") + QString::fromLatin1(language));
        window->resize(420, 760);
        m_view->resize(420, 760);
        scope()->snackBars()->withdraw(QStringLiteral("pos"));
        spinEventLoop(600);
        selvo::testing::saveScreenshot(window.get(), QStringLiteral("pos_narrow_") + QString::fromLatin1(language));
        m_view->showCartSheet();
        spinEventLoop(500);
        selvo::testing::saveScreenshot(window.get(), QStringLiteral("pos_sheet_") + QString::fromLatin1(language));
        dismissRoutes();
        window->resize(1280, 760);
        m_view->resize(1280, 760);
        m_view->askClearCart();
        spinEventLoop(400);
        selvo::testing::saveScreenshot(window.get(), QStringLiteral("pos_clear_cart_") + QString::fromLatin1(language));
        dismissRoutes();
        QTest::mouseClick(child<QPushButton>("posCheckout"), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([] { return openRoute(QStringLiteral("ticketPreviewRoute")) != nullptr; }, 5000));
        spinEventLoop(500);
        selvo::testing::saveScreenshot(window.get(), QStringLiteral("pos_preview_") + QString::fromLatin1(language));
        dismissRoutes();
        delete m_view;
        spinEventLoop(50);
    }
    useLanguage("en");
}


}  // namespace
}  // namespace selvo::ui::testing
