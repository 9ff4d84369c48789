// The bars a list shows only once the merchant does something, on the demo
// data after sign-in, in English and Arabic: the selection bar of each list
// with one row chosen and with several, the filter bar with active chips, and
// the list a search finds nothing in. The bar fits the window and reads in
// its language, and Tab walks its shown controls in reading order. Each of its
// controls is pressed from the keys as Tab reaches it, and what it opens (a
// pop-up menu, a dialog, a sheet, a panel) fits and reads in the window's
// language; Tab walks what opened; Escape closes it and gives the focus back
// to the control, nothing left over the page, the bar still standing for the
// rows chosen. Each entry of a menu a bar's control opens is chosen with the
// pointer, what it opens judged so too, the focus back on the bar's control.
// The stand-in refuses writes while a press is judged: a control that sends
// at once is listed, not pressed again. And a chosen row deleted elsewhere
// (the hub's notice) leaves the bar telling the rows still chosen, or gone
// with the last, the focus on a shown control.

#include "selvo_deroruda/src/shell/app/tests/bar_sweep.h"
#include "selvo_deroruda/src/shell/app/tests/dialog_sweep.h"
#include "selvo_deroruda/src/shell/app/tests/order_list_steps.h"
#include "selvo_deroruda/src/catalogue/landing_pages/landing_page_card.h"
#include "selvo_deroruda/src/catalogue/landing_pages/landing_pages_grid.h"
#include "selvo_deroruda/src/catalogue/products/merchant_store_products_view.h"
#include "selvo_deroruda/src/catalogue/products/product_row_painter.h"
#include "selvo_deroruda/src/catalogue/products/product_rows_view.h"
#include "selvo_deroruda/src/shared/media/media_browser_controller.h"
#include "selvo_deroruda/src/shared/media/media_browser_view.h"
#include "selvo_deroruda/src/shared/media/media_entries_view.h"
#include "selvo_deroruda/src/shared/resources/resource_view.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "testing/pointer.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace selvo::ui::testing::bar_sweep {
namespace {

using selvo::testing::waitUntil;

// A list whose rows the merchant chooses, and its selection bar.
struct ChosenList {
    const char* name;
    QString location;
    // The resource its rows are records of, for a row deleted elsewhere (the
    // hub telling it); none when the hub tells nothing of them.
    std::string resource;
    // Chooses rows with the pointer on their own mark until `count` are chosen.
    std::function<void(int count)> choose;
    // The ids chosen, as the list holds them.
    std::function<std::vector<std::string>()> chosen;
    QString barName;
};

// The first `count` of `ids` chosen by `click` (on the row's mark), those chosen already kept.
void chooseFirst(const std::vector<std::string>& ids, const std::vector<std::string>& chosen, int count,
                 const std::function<void(const std::string&)>& click)
{
    int now = int(chosen.size());
    for (const std::string& id : ids) {
        if (now >= count)
            break;
        if (std::find(chosen.begin(), chosen.end(), id) != chosen.end())
            continue;
        click(id);
        ++now;
    }
}

const std::vector<ChosenList>& chosenLists()
{
    static const std::vector<ChosenList> lists = {
        {"orders", QStringLiteral("/stores/s1/orders"), "orders",
         [](int count) {
             OrdersView* view = nullptr;
             if (!waitUntil([&] { return (view = visible<OrdersView>()) && view->bloc().state().status == FetchStatus::loaded; }, 10000))
                 return;
             std::vector<std::string> ids;
             for (const OrderRef& order : *view->bloc().state().orders)
                 ids.push_back(order->id);
             const std::set<std::string>& selected = view->selectedIds();
             chooseFirst(ids, {selected.begin(), selected.end()}, count, [view](const std::string& id) {
                 if (const auto rect = view->rows()->partRect(id, OrderCardTarget::selection))
                     selvo::testing::clickAt(view->rows()->viewport(), rect->center());
             });
         },
         // The orders the bar counts and acts on: those chosen the list still holds.
         [] {
             std::vector<std::string> ids;
             if (OrdersView* view = visible<OrdersView>())
                 for (const OrderRef& order : view->selectedOrders())
                     ids.push_back(order->id);
             return ids;
         },
         QStringLiteral("ordersSelectionRow")},
        // The platform's hub tells no product's deletion.
        {"products", QStringLiteral("/stores/s1/products"), {},
         [](int count) {
             MerchantStoreProductsView* view = nullptr;
             if (!waitUntil([&] { return (view = visible<MerchantStoreProductsView>()) && view->products() && !view->isLoading(); }, 10000))
                 return;
             const std::set<std::string>& selected = view->selectedIds();
             chooseFirst(view->rows()->displayedIds(), {selected.begin(), selected.end()}, count, [view](const std::string& id) {
                 if (const auto rect = view->rows()->partRect(id, RowPart::selection))
                     selvo::testing::clickAt(view->rows()->viewport(), rect->center());
             });
         },
         [] {
             MerchantStoreProductsView* view = visible<MerchantStoreProductsView>();
             return view ? std::vector<std::string>(view->selectedIds().begin(), view->selectedIds().end())
                         : std::vector<std::string>{};
         },
         QStringLiteral("productsBulkBar")},
        {"landing_pages", QStringLiteral("/stores/s1/productLandingPages"), "product_landing_pages",
         [](int count) {
             LandingPagesGrid* grid = nullptr;
             if (!waitUntil([&] { return (grid = visible<LandingPagesGrid>()) && !grid->cardRect(count - 1).isEmpty(); }, 10000))
                 return;
             auto* view = visible<ResourceView>();
             for (int i = view ? view->selectedCount() : 0; i < count; ++i) {
                 const QRectF box = landingPageCardGeometry(grid->cardRect(i), grid->layoutDirection()).checkbox;
                 grid->ensureVisible(int(box.center().x()), int(box.center().y()));
                 selvo::testing::clickAt(grid->content(), box.center().toPoint());
             }
         },
         [] {
             auto* view = visible<ResourceView>();
             std::vector<std::string> ids;
             if (view)
                 for (const QString& id : view->selectedLoadedIds())
                     ids.push_back(id.toStdString());
             return ids;
         },
         QStringLiteral("resourceSelectionBar")},
        {"media", QStringLiteral("/stores/s1/media"), {},
         [](int count) {
             MediaBrowserView* browser = nullptr;
             if (!waitUntil([&] { return (browser = visible<MediaBrowserView>()) && !browser->controller()->isLoading(); }, 10000))
                 return;
             MediaEntriesView* entries = browser->entries();
             const std::vector<FileObject>& files = browser->controller()->files();
             for (int row = 0; row < int(files.size()) && int(browser->controller()->selectedFiles().size()) < count; ++row) {
                 if (files[std::size_t(row)].isDirectory() || browser->controller()->selectionPosition(files[std::size_t(row)]) > 0)
                     continue;
                 const QModelIndex index = entries->model()->index(row, 0);
                 entries->scrollTo(index);
                 selvo::testing::clickAt(entries->viewport(), entries->visualRect(index).center());
             }
         },
         [] {
             std::vector<std::string> paths;
             if (MediaBrowserView* browser = visible<MediaBrowserView>())
                 for (const FileObject& file : browser->controller()->selectedFiles())
                     paths.push_back(file.path);
             return paths;
         },
         QStringLiteral("mediaSelectionBar")},
    };
    return lists;
}

// A bar brought up on a list: by rows chosen, by filters given, by a search.
struct BarCase {
    std::string name;
    QString location;
    // What the merchant does on the page shown, in its language, for the bar to show.
    std::function<void()> act;
    // The bar as it shows now, none while it does not.
    std::function<QWidget*()> shown;
    // The list whose rows are chosen, for a selection bar.
    const ChosenList* list = nullptr;
    int rows = 0;
};

void PrintTo(const BarCase& c, std::ostream* out)
{
    *out << c.name;
}

// The widget of that name, shown, none of a page left.
std::function<QWidget*()> seen(const QString& name)
{
    return [name]() -> QWidget* {
        for (QWidget* widget : AppFixture::window->findChildren<QWidget*>(name))
            if (auditSeen(widget) && !onPageLeft(widget))
                return widget;
        return nullptr;
    };
}

// Types a search the demo data holds nothing for into the field of that name,
// as the merchant types, and Enter.
std::function<void()> searchingNothing(const QString& field)
{
    return [field] {
        auto* edit = visible<QLineEdit>(field);
        if (!edit)
            return;
        AppFixture::window->activateWindow();
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(edit, QStringLiteral("zqxjv"));
        QTest::keyClick(edit, Qt::Key_Return);
        settle(400, 8000);
    };
}

// The row holding the active chips of that name, once one shows.
std::function<QWidget*()> chipsOf(const QString& chip)
{
    return [chip]() -> QWidget* {
        QWidget* shown = seen(chip)();
        return shown ? shown->parentWidget() : nullptr;
    };
}

// The orders list, loaded with no order shown: its rows tell the search found none.
QWidget* noOrdersShown()
{
    OrdersView* view = visible<OrdersView>();
    if (!view || view->bloc().state().status != FetchStatus::loaded || !view->bloc().state().orders ||
        !view->bloc().state().orders->empty())
        return nullptr;
    return view->rows();
}

QWidget* noProductsShown()
{
    MerchantStoreProductsView* view = visible<MerchantStoreProductsView>();
    if (!view || view->isLoading() || !view->rows()->displayedIds().empty())
        return nullptr;
    return view->rows();
}

// While set, the session check fails as a server out of reach fails it: the
// session goes on with the data saved, and the dashboard tells so.
std::atomic<bool> sessionCheckFails{false};

void goOffline()
{
    sessionCheckFails = true;
    AppFixture::application->scope()->holder<AuthBloc>()->add(AuthRetry{});
}

std::vector<BarCase> barCases()
{
    std::vector<BarCase> cases;
    for (const ChosenList& list : chosenLists())
        for (const int rows : {1, 3})
            cases.push_back({std::string(list.name) + "_chosen_" + std::to_string(rows), list.location,
                             [&list, rows] { list.choose(rows); }, seen(list.barName), &list, rows});
    cases.push_back({"orders_chips", QStringLiteral("/stores/s1/orders?status=pending&deliveryService=yalidine"), {},
                     chipsOf(QStringLiteral("activeFilterChip"))});
    cases.push_back({"orders_found_nothing", QStringLiteral("/stores/s1/orders"),
                     searchingNothing(QStringLiteral("ordersSearchField")), noOrdersShown});
    cases.push_back({"products_found_nothing", QStringLiteral("/stores/s1/products"),
                     searchingNothing(QStringLiteral("productsSearchField")), noProductsShown});
    cases.push_back({"landing_pages_found_nothing", QStringLiteral("/stores/s1/productLandingPages"),
                     searchingNothing(QStringLiteral("resourceSearchField")), seen(QStringLiteral("landingPagesEmpty"))});
    cases.push_back({"orders_offline", QStringLiteral("/stores/s1/orders"), goOffline, seen(QStringLiteral("offlineIndicator"))});
    return cases;
}

std::string barCaseName(const ::testing::TestParamInfo<BarCase>& info)
{
    return info.param.name;
}

class EveryBar : public DialogSweep, public ::testing::WithParamInterface<BarCase> {
public:
    static void SetUpTestSuite()
    {
        DialogSweep::SetUpTestSuite();
        refuseWritesWhenAsked();
        server->route("GET", "/users/auth", [](const selvo::testing::LoggedRequest&) -> std::optional<selvo::testing::Answer> {
            if (!sessionCheckFails)
                return std::nullopt;
            return selvo::testing::Answer::json(502, {{"message", "Bad gateway"}});
        });
    }

    // Online again after a case that went offline.
    void TearDown() override
    {
        if (!sessionCheckFails.exchange(false))
            return;
        auto* auth = application->scope()->holder<AuthBloc>();
        auth->add(AuthRetry{});
        EXPECT_TRUE(waitUntil([&] { return auth->state()->signedIn() && !auth->state()->offline() && !auth->state()->loadingFlag(); }, 8000));
    }

    // On the case's page in `code`, nothing open over it, its bar brought up, if it shows.
    static QWidget* barUp(const BarCase& c, const char* code)
    {
        closeMenuPanels();
        closeWhatOpened(0, application->router()->location());
        clearSnackBars();
        // Afresh: what the last bring-up did (a search typed) goes with the page.
        if (application->router()->location() == c.location) {
            application->router()->go(QStringLiteral("/stores"));
            waitUntil([] { return application->router()->location() == QLatin1String("/stores"); }, 5000);
        }
        if (!onRoute({c.location, {}}) || !useLanguage(code))
            return nullptr;
        settle(200);
        if (c.act)
            c.act();
        QWidget* bar = nullptr;
        if (!waitUntil([&] { return (bar = c.shown()) != nullptr; }, 8000))
            return nullptr;
        settle(200);
        if (c.list && int(c.list->chosen().size()) != c.rows)
            return nullptr;
        return c.shown();
    }
};

TEST_P(EveryBar, OpensAndCloses)
{
    const BarCase& c = GetParam();
    QStringList faults;
    std::set<QString> skipped;
    for (const char* code : {"en", "ar"}) {
        const QString where = QStringLiteral("%1 in %2").arg(QString::fromStdString(c.name), QString::fromLatin1(code));
        QWidget* bar = barUp(c, code);
        ASSERT_NE(bar, nullptr) << "no bar on " << where.toStdString();
        {
            LayoutAudit audit;
            audit.judgeOnly(bar);
            audit.check(where + QStringLiteral(", the bar"));
            audit.checkPainted(where + QStringLiteral(", the bar"));
            faults << ownFindings(audit.faults);
        }
        for (const QString& fault : barTabWalk(bar))
            faults << QStringLiteral("%1: %2").arg(where, fault);
        QStringList keys;
        for (QWidget* control : barControls(bar))
            keys << keyOf(control, bar);
        QStringList listing;
        // The bar shown again as the merchant left it, and its control of that key.
        const auto again = [&](const QString& key) -> QWidget* {
            if (!(bar = c.shown()))
                bar = barUp(c, code);
            return bar ? withKey(bar, key) : nullptr;
        };
        // After what a press opened closed: the bar still there, for the rows still chosen.
        // A menu's entry may have taken them (a courier's send lets the choice go as its
        // dialog opens or closes): the focus is then on a shown control of the page.
        const auto barStands = [&](const QString& at, bool mayTakeRows) {
            if (waitUntil([&] { return c.shown() != nullptr; }, 1000)) {
                if (c.list && int(c.list->chosen().size()) != c.rows)
                    faults << QStringLiteral("%1: closed, %2 rows are chosen, not %3").arg(at).arg(c.list->chosen().size()).arg(c.rows);
                return;
            }
            if (!mayTakeRows) {
                faults << at + QStringLiteral(": closed, the bar is gone");
                return;
            }
            listing.last() += QStringLiteral(" (lets the choice go)");
            QWidget* focus = QApplication::focusWidget();
            if (!focus || !pageShown() || !pageShown()->isAncestorOf(focus) || !focusLeftWrong(window.get()).isEmpty())
                faults << QStringLiteral("%1: closed with the bar gone, the focus is on %2, not on a shown control of the page")
                              .arg(at, focus ? auditPlace(focus) : QStringLiteral("nothing"));
        };
        for (const QString& key : keys) {
            if (skipped.count(key))
                continue;
            QWidget* control = again(key);
            if (!control) {
                faults << QStringLiteral("%1: %2 does not show again").arg(where, key);
                continue;
            }
            const QPointer<QWidget> opener = control;
            const QString at = QStringLiteral("%1, %2").arg(where, key);
            const Outcome outcome = outcomeOf(pressAsTabReaches(control), c.location);
            if (!outcome.skip.isEmpty()) {
                skipped.insert(key);
                listing << QStringLiteral("%1 (%2)").arg(key, outcome.skip);
                continue;
            }
            const Opened& opened = outcome.pressed.opened;
            if (!opened.any()) {
                // What it changed in place (the choice let go, a chip taken away) leaves the focus on a shown control.
                listing << key + QStringLiteral(" (opens nothing)");
                if (const QString wrong = focusLeftWrong(window.get()); !wrong.isEmpty())
                    faults << QStringLiteral("%1: pressed, the focus is left %2").arg(at, wrong);
                continue;
            }
            listing << key;
            faults << judgeOpened(at, opened, opener);
            barStands(at, false);
            // One level deeper: each entry of the menu it opened, chosen with the pointer.
            if (!qobject_cast<QMenu*>(opened.popup.data()))
                continue;
            QStringList entries;
            if (QWidget* reopened = again(key))
                if (auto* menu = qobject_cast<QMenu*>(pressAsTabReaches(reopened).opened.popup.data()))
                    entries = entryPaths(menu);
            closeWhatOpened(0, c.location);
            for (const QString& entry : entries) {
                const QString both = QStringLiteral("%1 > %2").arg(key, entry);
                if (skipped.count(both))
                    continue;
                QWidget* menuOpener = again(key);
                auto* menu = menuOpener ? qobject_cast<QMenu*>(pressAsTabReaches(menuOpener).opened.popup.data()) : nullptr;
                QAction* action = menu ? entryAt(menu, entry) : nullptr;
                if (!action) {
                    closeWhatOpened(0, c.location);
                    continue;  // gone with what an earlier entry changed
                }
                const QPointer<QWidget> openedFrom = menuOpener;
                const BeforePress before = BeforePress::take();
                const Outcome chosen = outcomeOf(
                    refusingWritesWhile([menu, action] { clickEntry(menu, action); },
                                        before),
                    c.location);
                if (!chosen.skip.isEmpty()) {
                    skipped.insert(both);
                    listing << QStringLiteral("%1 (%2)").arg(both, chosen.skip);
                    continue;
                }
                const Opened& inner = chosen.pressed.opened;
                if (!inner.any() || inner.popup == menu) {
                    listing << both + QStringLiteral(" (opens nothing)");
                    closeWhatOpened(0, c.location);
                    continue;
                }
                listing << both;
                faults << judgeOpened(QStringLiteral("%1, %2").arg(where, both), inner, openedFrom);
                barStands(QStringLiteral("%1, %2").arg(where, both), true);
            }
        }
        std::printf("%s: %s\n", qPrintable(where), qPrintable(listing.join(QLatin1String(", "))));
    }
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Bars, EveryBar, ::testing::ValuesIn(barCases()), barCaseName);

// A chosen row deleted elsewhere: the bar tells the rows still chosen; the
// last one gone, the bar goes and the focus, which stood on its button, is on
// a shown control of the page.
class ChosenRowDeleted : public EveryBar {};

TEST_P(ChosenRowDeleted, LeavesTheBarRight)
{
    const BarCase& c = GetParam();
    ASSERT_NE(c.list, nullptr);
    for (const char* code : {"en", "ar"}) {
        SCOPED_TRACE(code);
        QWidget* bar = barUp(c, code);
        ASSERT_NE(bar, nullptr);
        const std::vector<std::string> chosen = c.list->chosen();
        std::vector<nlohmann::ordered_json> kept;
        for (const std::string& id : chosen)
            kept.push_back(server->item(c.list->resource, id));
        const QList<QWidget*> controls = barControls(bar);
        ASSERT_FALSE(controls.isEmpty());
        window->activateWindow();
        controls.back()->setFocus(Qt::TabFocusReason);
        for (std::size_t gone = 1; gone <= chosen.size(); ++gone) {
            server->remove(c.list->resource, chosen[gone - 1]);
            const int left = int(chosen.size() - gone);
            ASSERT_TRUE(waitUntil([&] { return int(c.list->chosen().size()) == left; }, 8000))
                << "deleted " << gone << ", still chosen " << c.list->chosen().size();
            if (left == 0)
                break;
            // What the bar tells, once it tells the rows still chosen.
            const auto told = [&] {
                QStringList shown;
                if (QWidget* now = c.shown())
                    for (const QLabel* label : now->findChildren<QLabel*>())
                        if (auditSeen(label))
                            shown << label->text();
                return shown.join(QLatin1Char(' '));
            };
            const auto tellsLeft = [&] {
                const QString text = told();
                return text.contains(QString::number(left)) || text.contains(QLocale(QLocale::Arabic).toString(left));
            };
            EXPECT_TRUE(waitUntil(tellsLeft, 3000)) << "the bar tells \"" << told().toStdString() << "\" with " << left << " chosen";
        }
        EXPECT_TRUE(waitUntil([&] { return !c.shown(); }, 3000)) << "the bar stays with none chosen";
        waitUntil([&] { return focusLeftWrong(window.get()).isEmpty(); }, 1000);
        EXPECT_EQ(focusLeftWrong(window.get()).toStdString(), "");
        EXPECT_TRUE(QApplication::focusWidget() && pageShown() && pageShown()->isAncestorOf(QApplication::focusWidget()))
            << "the focus is on " << (QApplication::focusWidget() ? auditPlace(QApplication::focusWidget()).toStdString() : "nothing");
        for (const nlohmann::ordered_json& record : kept)
            server->put(c.list->resource, record);
        // Read again as they were: off the list and back.
        application->router()->go(QStringLiteral("/stores"));
        waitUntil([&] { return application->router()->location() == QLatin1String("/stores"); }, 5000);
    }
}

// The lists whose deletions the hub tells, several chosen.
std::vector<BarCase> deletedCases()
{
    std::vector<BarCase> cases;
    for (const BarCase& c : barCases())
        if (c.list && !c.list->resource.empty() && c.rows > 1)
            cases.push_back(c);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Bars, ChosenRowDeleted, ::testing::ValuesIn(deletedCases()), barCaseName);

}  // namespace
}  // namespace selvo::ui::testing::bar_sweep
