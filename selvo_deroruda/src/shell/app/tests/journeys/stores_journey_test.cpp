// A newcomer signs up, creates two stores and moves between them, from the
// dashboard's switcher and from the stores home.

#include "selvo_deroruda/src/shell/app/tests/journeys/journey.h"
#include "selvo_deroruda/src/shell/dashboard/merchant_stores_dashboard_view.h"
#include "selvo_deroruda/src/shell/dashboard/navigation_item.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/catalogue/products/merchant_store_products_view.h"
#include "selvo_deroruda/src/catalogue/products/product_rows_view.h"
#include "selvo_deroruda/src/shell/stores/store_list_view.h"
#include "selvo_deroruda/src/shell/stores/stores_home.h"

#include "testing/stand_in/answer_gate.h"

#include <nlohmann/json.hpp>

#include <QEvent>
#include <QPointer>

namespace selvo::ui::testing {
namespace {

using selvo::testing::waitUntil;

QString frameStore()
{
    auto* frame = qobject_cast<MerchantStoresDashboardView*>(AppFixture::application->router()->currentFrame());
    return frame ? frame->storeId() : QString();
}

// Counts the resizes and layout passes of the widgets it watches.
class LayoutPasses final : public QObject {
public:
    explicit LayoutPasses(const QList<QWidget*>& widgets)
    {
        for (QWidget* widget : widgets)
            if (widget)
                widget->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest;
        return false;
    }
};

class StoresJourney : public Journey {
public:
    // The stores home once it has drawn its list.
    static ReraviriStores* home()
    {
        ReraviriStores* found = nullptr;
        waitUntil([&] {
            found = shown<ReraviriStores>();
            return found && found->storeList() && !found->storeList()->isPlaceholder();
        }, 10000);
        return found;
    }

    // Leaves the dashboard from the sidebar's header for the stores home, once
    // drawn with `rows` stores.
    static ReraviriStores* backToStoresHome(int rows)
    {
        QPointer<QWidget> frame = router().currentFrame();
        clickNamed(QStringLiteral("sidebarHeader"));
        EXPECT_TRUE(landsOn(QStringLiteral("/stores")));
        EXPECT_TRUE(waitUntil([&] { return frame.isNull(); })) << "the dashboard did not go";
        ReraviriStores* stores = home();
        EXPECT_TRUE(stores && waitUntil([&] { return stores->storeList()->rowCount() == rows; }))
            << "rows: " << (stores ? stores->storeList()->rowCount() : -1);
        return stores;
    }

    // Closes the application and starts it again on the same preferences and
    // server data, as a merchant quitting and coming back.
    static void restartApplication()
    {
        application.reset();
        selvo::testing::deliverPosted();
        application = std::make_unique<Application>(
            host.get(), Application::Options{folder->filePath("preferences.json"), QString::fromStdString(server->apiBase()),
                                             QString::fromStdString(server->origin())});
        application->start();
        ASSERT_TRUE(waitUntil([] { return application->router() && !application->router()->location().isEmpty(); }, 10000));
    }

    // Creates a store from the stores home and waits for its dashboard.
    static void createStore(const QString& name, const QString& slug, std::string* id)
    {
        ASSERT_NE(home(), nullptr);
        const std::size_t before = sent("POST", "/stores").size();
        // A newcomer's home opens the form by itself; later the card opens it.
        if (!waitShown(QStringLiteral("createStoreForm"), 2000))
            clickNamed(QStringLiteral("createStoreCard"));
        ASSERT_NE(waitShown(QStringLiteral("createStoreForm")), nullptr);
        typeInto(QStringLiteral("storeNameField"), name);
        typeInto(QStringLiteral("storeSlugField"), slug);
        clickNamed(QStringLiteral("createStoreButton"));
        ASSERT_TRUE(waitSent("POST", "/stores", before + 1));
        EXPECT_EQ(sent("POST", "/stores").back().json()["name"], name.toStdString());
        ASSERT_TRUE(waitUntil([&] {
            for (const auto& store : server->items("stores"))
                if (store.value("slug", "") == slug.toStdString()) {
                    *id = store.value("id", "");
                    return true;
                }
            return false;
        }));
        const QString expected = QString::fromStdString(*id);
        ASSERT_TRUE(waitUntil([&] { return frameStore() == expected; }, 10000))
            << "shown: " << router().location().toStdString();
        skipOnboarding();
    }
};

TEST_P(StoresJourney, SignUpCreateStoresAndSwitch)
{
    const QString language = QString::fromLatin1(GetParam().language);
    const QString email = QStringLiteral("newcomer.%1.%2@example.com").arg(language).arg(GetParam().width);

    step("open the sign-up form from the sign-in form");
    ASSERT_TRUE(waitUntil([] { return router().location().startsWith(QLatin1String("/auth")); }));
    clickNamed(QStringLiteral("authSwitchButton"));
    ASSERT_NE(waitShown(QStringLiteral("signup_form")), nullptr);

    step("sign up");
    typeInto(QStringLiteral("signupName"), QStringLiteral("Nadia"));
    typeInto(QStringLiteral("signupEmail"), email);
    typeInto(QStringLiteral("signupPassword"), QStringLiteral("password1"));
    clickNamed(QStringLiteral("signupButton"));
    ASSERT_TRUE(waitSent("POST", "/users/auth/signup"));
    EXPECT_EQ(sent("POST", "/users/auth/signup")[0].json()["email"], email.toStdString());
    ASSERT_TRUE(waitUntil([] { return auth().state()->signedIn(); }, 10000));

    step("the stores home of a newcomer: no stores, the e-mail not verified");
    ASSERT_TRUE(landsOn(QStringLiteral("/stores"), 10000)) << "shown: " << router().location().toStdString();
    ReraviriStores* stores = home();
    ASSERT_NE(stores, nullptr);
    EXPECT_EQ(stores->storeList()->rowCount(), 0);
    EXPECT_NE(waitShown(QStringLiteral("storesEmptyState")), nullptr);
    EXPECT_NE(waitShown(QStringLiteral("emailVerificationBanner")), nullptr);
    // Laid out, the home stays still: a layout that keeps asking for another
    // pass (a scroll bar coming and going) never settles.
    settle(500);
    {
        LayoutPasses passes({stores, shown(QStringLiteral("storesScroll")), shown(QStringLiteral("storesColumnContent")),
                             shown(QStringLiteral("storesEmptyState"))});
        selvo::testing::spinEventLoop(1000);
        EXPECT_LE(passes.count, 6) << "the stores home keeps laying itself out";
    }
    EXPECT_EQ(router().location(), QStringLiteral("/stores"));

    step("create the first store");
    std::string first;
    ASSERT_NO_FATAL_FAILURE(createStore(QStringLiteral("Atelier Nadia"), QStringLiteral("atelier-nadia-") + language, &first));

    step("back to the stores home from the sidebar");
    ASSERT_NE(backToStoresHome(1), nullptr);

    step("create the second store");
    std::string second;
    ASSERT_NO_FATAL_FAILURE(createStore(QStringLiteral("Boutique Nadia"), QStringLiteral("boutique-nadia-") + language, &second));

    step("switch to the first store from the dashboard's switcher");
    clickNamed(QStringLiteral("storeSwitcherAnchor"));
    QWidget* other = waitShown(QStringLiteral("switcherStore-") + QString::fromStdString(first));
    ASSERT_NE(other, nullptr) << "the switcher does not list the other store";
    click(other);
    ASSERT_TRUE(waitUntil([&] { return frameStore() == QString::fromStdString(first); }, 10000))
        << "shown: " << router().location().toStdString();
    EXPECT_TRUE(router().location().startsWith(QStringLiteral("/stores/") + QString::fromStdString(first)));
    skipOnboarding();

    step("switch to the second store from the stores home");
    stores = backToStoresHome(2);
    ASSERT_NE(stores, nullptr);
    int row = -1;
    for (int i = 0; i < stores->storeList()->rowCount(); ++i)
        if (stores->storeList()->rows()[i].store.id == second)
            row = i;
    ASSERT_GE(row, 0);
    QTest::mouseClick(stores->storeList(), Qt::LeftButton, {},
                      stores->storeList()->partRect(row, StoreListView::Part::card).center());
    ASSERT_TRUE(waitUntil([&] { return frameStore() == QString::fromStdString(second); }, 10000))
        << "shown: " << router().location().toStdString();
    skipOnboarding();

    step("the stores home after coming back still lists both stores");
    ASSERT_NE(backToStoresHome(2), nullptr);
    EXPECT_EQ(shown(QStringLiteral("storesEmptyState")), nullptr);
}

// The products list of a new store: empty, opened by link, then again after
// the application is closed and started.
TEST_P(StoresJourney, NewStoreEmptyProductsByLinkAndAfterRestart)
{
    const QString language = QString::fromLatin1(GetParam().language);
    const QString email = QStringLiteral("empty.products.%1.%2@example.com").arg(language).arg(GetParam().width);
    const QString password = QStringLiteral("password1");

    step("sign up");
    ASSERT_TRUE(waitUntil([] { return router().location().startsWith(QLatin1String("/auth")); }));
    clickNamed(QStringLiteral("authSwitchButton"));
    ASSERT_NE(waitShown(QStringLiteral("signup_form")), nullptr);
    typeInto(QStringLiteral("signupName"), QStringLiteral("Samir"));
    typeInto(QStringLiteral("signupEmail"), email);
    typeInto(QStringLiteral("signupPassword"), password);
    clickNamed(QStringLiteral("signupButton"));
    ASSERT_TRUE(waitUntil([] { return auth().state()->signedIn(); }, 10000));

    step("create a store");
    std::string id;
    ASSERT_NO_FATAL_FAILURE(createStore(QStringLiteral("Samir Shop"), QStringLiteral("samir-shop-") + language, &id));
    const QString products = QStringLiteral("/stores/%1/products").arg(QString::fromStdString(id));

    // The first page comes back empty and the list settles on no rows.
    const auto showsNoProducts = [] {
        auto* view = shown<MerchantStoreProductsView>();
        return view && view->products() && view->products()->empty() && !view->isLoading() && view->rows()->syncCount() > 0
            && !view->rows()->isSyncScheduled() && view->rows()->displayedIds().empty();
    };

    step("open its products by link");
    ASSERT_NO_FATAL_FAILURE(openStorePage(products));
    ASSERT_TRUE(waitUntil(showsNoProducts, 10000));

    step("open them again after a restart");
    ASSERT_NO_FATAL_FAILURE(restartApplication());
    if (!auth().state()->signedIn())
        signInAs(email, password);
    ASSERT_TRUE(waitUntil([] { return auth().state()->signedIn(); }, 10000));
    ASSERT_NO_FATAL_FAILURE(openStorePage(products));
    ASSERT_TRUE(waitUntil(showsNoProducts, 10000));
}

// The stores home lays itself out by width: both sizes, in the three languages.
const JourneyVariant kSignUpVariants[] = {
    {"en", 1280, 720}, {"ar", 1280, 720}, {"en", 1400, 900}, {"ar", 1400, 900}, {"fr", 1280, 720},
};
INSTANTIATE_TEST_SUITE_P(Journeys, StoresJourney, ::testing::ValuesIn(kSignUpVariants), variantName);

class StoreSwitchJourney : public Journey {};

// A store opened by link and left at once for the one before, while the
// platform is slow to answer for it: once every answer has come, the
// dashboard and its switcher show the store of the page.
TEST_P(StoreSwitchJourney, AStoreOpenedAndLeftAtOnce)
{
    signInDemo();
    ASSERT_NO_FATAL_FAILURE(openStorePage(QStringLiteral("/stores/s1")));
    const auto* holder = application->scope()->holder<ReraviriStoresBloc>();
    const QString name = QString::fromStdString(holder->state().storeById("s1")->name);
    const auto switcherTitle = [] {
        auto* anchor = shown<NavigationSidebarItem>(QStringLiteral("storeSwitcherAnchor"));
        return anchor ? anchor->title() : QString();
    };
    ASSERT_TRUE(waitUntil([&] { return switcherTitle() == name; }));

    step("open s11 by link and s1 again at once, s11's answers held");
    selvo::testing::AnswerGate gate;
    server->route("GET", "/(shipping_methods|stores/s11)",
                  [held = gate.held()](const auto& request) -> std::optional<selvo::testing::Answer> {
                      if (request.path == "/api/v1/stores/s11"
                          || request.queryValues("store_id") == std::vector<std::string>{"s11"})
                          held.wait_for(std::chrono::seconds(30));
                      return std::nullopt;
                  });
    router().go(QStringLiteral("/stores/s11"));
    router().go(QStringLiteral("/stores/s1"));
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s1")));
    gate.open();

    step("every answer in, s1 still shown");
    settle();
    ASSERT_TRUE(waitUntil([&] { return holder->runningHandlers() == 0 && !router().isResolving(); }, 10000));
    EXPECT_EQ(frameStore(), QStringLiteral("s1"));
    ASSERT_TRUE(holder->state().store);
    EXPECT_EQ(holder->state().store->id, "s1");
    EXPECT_EQ(switcherTitle().toStdString(), name.toStdString());
    for (const ShippingMethod& method : holder->state().shippingMethods.value_or(std::vector<ShippingMethod>{}))
        EXPECT_EQ(method.storeId, "s1");
}

INSTANTIATE_TEST_SUITE_P(Journeys, StoreSwitchJourney, ::testing::ValuesIn(kEnglishAndArabic), variantName);

}  // namespace
}  // namespace selvo::ui::testing
