// The toolbar over the orders list, the status tabs and the per-key filter
// controls: their rules, and the screen against the stand-in server.
#include "selvo_deroruda/src/orders/orders_list/tests/orders_view_fixture.h"

#include "selvo_deroruda/i18n/strings_state.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/orders/orders_list/toolbar/orders_toolbar.h"
#include "selvo_deroruda/src/orders/orders_list/toolbar/quick_filters.h"
#include "selvo_deroruda/src/orders/orders_list/toolbar/status_tabs.h"
#include "selvo_deroruda/src/orders/orders_list/toolbar/toolbar_rules.h"
#include "selvo_deroruda/src/orders/state/orders_filter_button.h"
#include "selvo_deroruda/src/orders/state/orders_filter_choices.h"
#include "selvo_deroruda/src/kit/widgets/date_range/date_range_picker_content.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_bar_parts.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_menu_pieces.h"
#include "selvo_deroruda/src/kit/widgets/filters/saved_filter.h"
#include "selvo_deroruda/src/kit/widgets/filters/smart_filter_bar.h"
#include "selvo_deroruda/src/kit/widgets/filters/tests/filter_builder_test_support.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"
#include "selvo_deroruda/src/kit/widgets/tab_chip.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimeZone>

namespace selvo::ui::testing {
namespace {

using namespace orders_toolbar;

QDateTime algiers(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone("Africa/Algiers"));
}

SavedFilter algerPending()
{
    SavedFilter f;
    f.id = "sf1";
    f.name = "Alger pending";
    f.queryJson = Json::object({{"filtering", Json::object({{"condition", "and"}})}});
    return f;
}

class ToolbarRulesTest : public OrdersViewTest {
public:
    const i18n::Translations& textsIn(Language language)
    {
        openScreen(200, 200, language);
        return ordersTexts(window.get());
    }
    Store store(const std::string& id) { return parseModel<Store>(server().find("stores", id)->dump()); }
};

TEST_F(ToolbarRulesTest, DateChipLabels)
{
    const QDateTime now = algiers(2024, 9, 15, 9, 0);
    struct Case {
        std::optional<QDateTime> after, before;
        QDateTime at;
        const char* en;
    };
    const Case cases[] = {
        {algiers(2024, 9, 8, 9, 20), {}, now, "Last Week"},
        {algiers(2024, 8, 16, 9, 0), {}, now, "Last 30 Days"},
        {{}, algiers(2024, 2, 3, 0, 0), now, "Before 02/03"},
        {algiers(2024, 3, 30, 0, 0), algiers(2024, 4, 2, 23, 59), now, "03/30 - 04/02"},
        {algiers(2024, 12, 28, 0, 0), algiers(2025, 1, 3, 23, 59), now, "12/28 - 01/03"},
        {{}, {}, now, "Custom Date"},
        // Midnight wins over the two-hour window when read at 02:00.
        {algiers(2024, 9, 15, 0, 0), {}, algiers(2024, 9, 15, 2, 0), "Since Today"},
        {algiers(2024, 9, 14, 0, 0), {}, now, "Since Yesterday"},
        {algiers(2024, 9, 15, 7, 0), {}, now, "Last 2 Hours"},
        {algiers(2024, 9, 15, 6, 0), {}, now, "Since 09/15"},
        {algiers(2024, 9, 14, 9, 0), {}, now, "Last 24 Hours"},
    };
    const i18n::Translations& en = textsIn(Language::en);
    for (const Case& c : cases)
        EXPECT_EQ(dateFilterLabel(c.after, c.before, c.at, en), QString::fromUtf8(c.en)) << c.en;
    const i18n::Translations& fr = textsIn(Language::fr);
    EXPECT_EQ(dateFilterLabel(std::nullopt, algiers(2024, 2, 3, 0, 0), now, fr), QStringLiteral("Avant 02/03"));
}

TEST_F(ToolbarRulesTest, ChipLabelsOfWilayasAndSources)
{
    const i18n::Translations& fr = textsIn(Language::fr);
    EXPECT_EQ(wilayaChipLabel("47", fr.state()), QStringLiteral("Ghardaia"));
    EXPECT_EQ(wilayaChipLabel("50", fr.state()), QStringLiteral("Bordj badji mok..."));
    EXPECT_EQ(wilayaChipLabel("34", fr.state()), QStringLiteral("Bordj bou arrer..."));
    EXPECT_EQ(wilayaChipLabel("05", fr.state()), QStringLiteral("Batna"));
    EXPECT_EQ(wilayaChipLabel("99", fr.state()), QStringLiteral("99"));
    EXPECT_EQ(wilayaChipLabel("abc", fr.state()), QStringLiteral("abc"));
    const i18n::Translations& ar = textsIn(Language::ar);
    EXPECT_EQ(wilayaChipLabel("50", ar.state()), QStringLiteral("برج بادية مختار"));  // 15: not cut

    OrderListFilters f;
    f.sources = std::vector<std::string>{"youtube", "google"};
    EXPECT_EQ(sourceChipLabel(f), QStringLiteral("YouTube"));
    f.sources = std::vector<std::string>{"tiktok", "meta"};
    EXPECT_EQ(sourceChipLabel(f), QStringLiteral("TikTok"));
    const OrderListFilters direct = withSource(f, "direct");
    EXPECT_EQ(direct.source, std::optional<std::string>("direct"));
    EXPECT_FALSE(direct.sources.has_value());
    EXPECT_EQ(sourceDisplayName(QStringLiteral("meta")), QStringLiteral("Meta (Facebook)"));
    EXPECT_EQ(sourceDisplayName(QStringLiteral("snap")), QStringLiteral("snap"));

    // The wilaya keeps a city set elsewhere; the number has no leading zero.
    OrderListFilters city;
    city.shippingCity = "3";
    const OrderListFilters ninth = withWilaya(city, 9);
    EXPECT_EQ(ninth.shippingState, std::optional<std::string>("9"));
    EXPECT_EQ(ninth.shippingCity, std::optional<std::string>("3"));
}

TEST_F(ToolbarRulesTest, TheThirteenBuilderFields)
{
    const std::vector<FilterFieldConfig> fields = orderFilterFields();
    const std::vector<FilterFieldConfig>& en = fields;
    ASSERT_EQ(en.size(), 13u);
    EXPECT_EQ(en.front().key, QStringLiteral("status"));
    EXPECT_EQ(en.back().key, QStringLiteral("updated_at"));
    const auto values = [](const FilterFieldConfig& f) {
        QStringList out;
        for (const FilterFieldOption& o : f.options.value_or(std::vector<FilterFieldOption>{}))
            out << o.value;
        return out.join(QLatin1Char(','));
    };
    EXPECT_EQ(values(en[0]), QStringLiteral("draft,pending,accepted,rejected,cancelled,returned"));
    EXPECT_EQ(values(en[1]), QStringLiteral("pending,shipped,delivered,returned"));
    EXPECT_EQ(values(en[2]), QStringLiteral("unpaid,paid,refunded"));
    EXPECT_EQ(values(en[9]), QStringLiteral("meta,instagram,youtube,google,tiktok,direct"));
    for (int free : {3, 7, 8})
        EXPECT_EQ(en[free].type, FilterFieldType::text) << free;
    EXPECT_EQ(en[10].type, FilterFieldType::number);
    // Named in the language they are read in.
    EXPECT_EQ(fields[10].label.in(textsIn(Language::en)), QStringLiteral("Total"));
    const i18n::Translations& arabic = textsIn(Language::ar);
    EXPECT_EQ(fields[10].label.in(arabic), QStringLiteral("المبلغ الإجمالي"));
    EXPECT_EQ(fields[9].options->front().label.in(arabic), QStringLiteral("Meta"));
}

TEST_F(ToolbarRulesTest, SavedFiltersAreKeptAsOneJsonArray)
{
    openScreen(200, 200);
    const SavedFilter alger = algerPending();
    writeSavedFilters(prefs, {alger});
    const Json written = Json::parse(prefs->getString(QStringLiteral("orders_saved_filters"))->toStdString());
    ASSERT_TRUE(written.isArray());
    EXPECT_EQ(written.size(), 1u);
    ASSERT_EQ(readSavedFilters(prefs).size(), 1u);
    EXPECT_EQ(readSavedFilters(prefs).front().name, "Alger pending");
    writeSavedFilters(prefs, {});
    EXPECT_EQ(*prefs->getString(QStringLiteral("orders_saved_filters")), QStringLiteral("[]"));
    prefs->setString(QStringLiteral("orders_saved_filters"), QStringLiteral("{"));
    EXPECT_TRUE(readSavedFilters(prefs).empty());
}

TEST_F(ToolbarRulesTest, StatusTabsCountsAndTaps)
{
    const i18n::Translations& en = textsIn(Language::en);
    OrderListFilters f;
    f.customStatus = "Rappel";
    StoreSummary summary;
    summary.orders.pending = 0;
    summary.orders.review = 4;
    StatusTabsInput in;
    in.filters = &f;
    in.total = 42;
    in.summary = &summary;
    std::vector<StatusTab> tabs = statusTabs(in, en);
    ASSERT_EQ(tabs.size(), 8u);
    EXPECT_EQ(tabs[0].label, QStringLiteral("All"));
    EXPECT_EQ(tabs[0].count, std::optional<std::int64_t>(42));
    EXPECT_TRUE(tabs[0].selected);
    EXPECT_EQ(tabs[2].label, QStringLiteral("New"));
    EXPECT_EQ(tabs[2].count, std::optional<std::int64_t>(0));
    in.summary = nullptr;
    for (const StatusTab& t : statusTabs(in, en))
        if (t.kind == StatusTab::Kind::status) {
            EXPECT_FALSE(t.count.has_value());
        }
    // "In Review" sets the status and keeps the custom status.
    const OrderListFilters review = filtersAfterTap(tabs[3], f);
    EXPECT_EQ(review.status, std::optional<OrderStatus>(OrderStatus::review));
    EXPECT_EQ(review.customStatus, std::optional<std::string>("Rappel"));
    EXPECT_EQ(filtersAfterTap(tabs[0], review), OrderListFilters{});

    // Custom mode: a mapping without colour takes its status's colour and icon.
    Store s = store("s4");
    std::vector<CustomStatusMapping> mappings(s.configs->customStatusMappings.begin(),
                                              s.configs->customStatusMappings.end());
    mappings[0].color.reset();
    mappings[0].status = OrderStatus::accepted;
    s.configs->customStatusMappings = List<CustomStatusMapping>(mappings);
    in.store = &s;
    tabs = statusTabs(in, en);
    ASSERT_EQ(tabs.size(), 4u);  // "All" and the three enabled mappings
    EXPECT_EQ(tabs[1].color, QColor(0x4C, 0xAF, 0x50));
    EXPECT_EQ(tabs[1].icon.text, icons::regular(orders_list::orderStatusIcon(OrderStatus::accepted)).text);
    EXPECT_TRUE(tabs[1].selected);
    EXPECT_FALSE(tabs[0].selected);
    const OrderListFilters cleared = filtersAfterTap(tabs[1], f);
    EXPECT_FALSE(cleared.customStatus.has_value());
    in.filters = &cleared;
    EXPECT_TRUE(statusTabs(in, en)[0].selected);
    // Neither colour nor status: the primary colour.
    in.primary = QColor(Qt::magenta);
    EXPECT_EQ(statusTabs(in, en)[3].color, QColor(Qt::magenta));
    // Custom statuses off, or every mapping disabled: the seven status tabs.
    s.configs->customStatusEnabled = false;
    EXPECT_EQ(statusTabs(in, en).size(), 8u);
}

// --- on screen ---

class ToolbarScreenTest : public OrdersScreensTest {
public:
    OrdersToolbar* toolbar(OrdersView* view) { return view->toolbar(); }

    std::size_t loads() { return server().requests("GET", "/orders").size(); }
    // Sets the filters and waits until the load they start has reached the server and come back.
    void applyFilters(OrdersView* view, OrderListFilters filters)
    {
        const std::size_t before = loads();
        view->updateFilters(std::move(filters));
        ASSERT_TRUE(waitFor([&] { return loads() > before && view->bloc().state().status == FetchStatus::loaded; }));
        settle();
    }
    std::vector<std::string> lastQuery(const std::string& key)
    {
        return server().requests("GET", "/orders").back().queryValues(key);
    }
    // Clicks the product chip of the bar; its picker is open once the button's name is given.
    QPointer<QAbstractButton> openProductChipPicker(OrdersView* view)
    {
        currentView = view;
        control(view, QStringLiteral("product"));
        QPointer<QAbstractButton> button = window->findChild<QAbstractButton*>(QStringLiteral("filterChip_product"));
        if (!button)
            return nullptr;
        click(button);
        advance(400);
        if (!waitFor([&] { return window->findChild<QWidget*>(QStringLiteral("productPickerView")) != nullptr; }))
            return nullptr;
        return button;
    }
    // Picks the embroidered robe in the open product picker: the list is loaded narrowed to it.
    void pickTheRobe()
    {
        Product robe;
        robe.id = "p100";
        robe.name = "Robe kabyle brodée main";
        const std::size_t before = loads();
        Route* panel = Route::of(window->findChild<QWidget*>(QStringLiteral("productPickerView")));
        ASSERT_NE(panel, nullptr);
        panel->close(std::any(robe));
        advance(400);
        ASSERT_TRUE(waitFor([&] { return loads() > before; }));
        EXPECT_EQ(lastQuery("products"), std::vector<std::string>{"p100"});
    }
    void type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        for (const QChar c : text)
            QTest::keyClick(field, c.toLatin1());
        settle();
    }
    void enter(QLineEdit* field)
    {
        QTest::keyClick(field, Qt::Key_Return);
        settle();
    }
    // The control of `key` in the bar (the key pinned so the bar shows it).
    OrdersViewFilterButton* control(OrdersView* view, const QString& key)
    {
        if (!window->findChild<QWidget*>(QStringLiteral("filterChip_") + key)) {
            view->toolbar()->bar()->bar()->togglePin(key);
            settle();
            advance(300);  // the pins are written and the chips rebuilt
            settle();
        }
        return window->findChild<OrdersViewFilterButton*>(QStringLiteral("filterChip_") + key);
    }
    // Opens the control's menu and chooses the entry reading `text`.
    void chooseEntry(const QString& key, const QString& text)
    {
        QPointer<OrdersViewFilterButton> button = control(currentView, key);
        ASSERT_TRUE(button);
        button->controller()->open();
        advance(250);
        ASSERT_TRUE(button);
        for (QWidget* entry : button->menuContent()->findChildren<QWidget*>(QStringLiteral("quickFilterEntry")))
            if (auto* label = entry->findChild<QLabel*>(QStringLiteral("entryText")); label && label->text() == text) {
                QTest::mouseClick(entry, Qt::LeftButton, {}, QPoint(20, 10));
                advance(250);
                return;
            }
        ADD_FAILURE() << "no entry " << text.toStdString();
    }
    OrdersView* currentView = nullptr;
};

// Typing narrows the held orders at once; once the typing pauses the server
// searches every order, the pages not loaded yet too, and Enter asks at once
// with the text as typed, without the spaces around it. The "All" tab counts the list without the search
// throughout, and clearing the text brings that list back.
TEST_F(ToolbarScreenTest, SearchAsksTheServerAndAllCountsTheListWithoutIt)
{
    // Two orders of one customer, far below the first page.
    std::vector<ordered_json> hers;
    for (const auto& [id, status, days] : {std::tuple{"o-zh1", "pending", 400}, std::tuple{"o-zh2", "accepted", 401}}) {
        ordered_json order = orderJson(id, status, days * 24 * 60);
        order["customerName"] = "Zoubida Hamdi";
        hers.push_back(order);
    }
    seedOrders(hers);
    OrdersView* view = openOrders(620, 800);
    OrdersToolbar* bar = toolbar(view);
    EXPECT_FALSE(bar->isCompact());
    EXPECT_TRUE(bar->bar()->isVisible());
    EXPECT_TRUE(bar->searchField()->isVisible());
    EXPECT_EQ(bar->searchField()->width(), 200);
    EXPECT_FALSE(bar->searchButton()->isVisible());
    const auto allCount = [&] { return view->statusTabs()->tabs()[0].count; };
    const std::optional<std::int64_t> all = allCount();
    ASSERT_TRUE(all.has_value());
    EXPECT_GT(*all, 20);

    const std::size_t before = loads();
    const std::size_t held = view->visibleOrders()->size();
    type(bar->searchField(), QStringLiteral("Karim"));
    EXPECT_EQ(loads(), before);  // each key narrows on the device; the server waits for a pause
    ASSERT_TRUE(view->visibleOrders());
    EXPECT_LT(view->visibleOrders()->size(), held);
    for (const OrderRef& o : *view->visibleOrders())
        EXPECT_NE(QString::fromStdString(o->customerName.value_or("")).indexOf(QStringLiteral("Karim")), -1);
    bar->searchField()->clear();
    type(bar->searchField(), QStringLiteral("Zoubida"));
    EXPECT_TRUE(view->visibleOrders()->empty());  // not among the pages held
    advance(400);
    ASSERT_TRUE(waitFor([&] { return view->visibleOrders()->size() == 2u; }));
    EXPECT_EQ(lastQuery("q"), std::vector<std::string>{"Zoubida"});
    EXPECT_EQ(view->bloc().state().total, 2);
    EXPECT_EQ(allCount(), all);

    bar->searchField()->setText(QStringLiteral("  Zoubida "));
    const std::size_t typed = loads();
    enter(bar->searchField());
    ASSERT_TRUE(waitFor([&] { return loads() > typed; }));
    EXPECT_EQ(lastQuery("q"), std::vector<std::string>{"Zoubida"});
    advance(400);
    settle();
    EXPECT_EQ(loads(), typed + 1);  // the pause after the text set asks nothing more
    bar->searchField()->setText(QStringLiteral("Zoubida"));
    enter(bar->searchField());
    ASSERT_TRUE(waitFor([&] { return loads() > typed + 1 && view->bloc().state().status == FetchStatus::loaded; }));
    EXPECT_EQ(view->visibleOrders()->size(), 2u);

    // New filters during a search: the count of those filters without the search, asked apart.
    OrderListFilters accepted = view->filters();
    accepted.status = OrderStatus::accepted;
    std::int64_t acceptedHere = 0;
    for (const auto& order : server().items("orders"))
        acceptedHere += order.value("storeId", "") == "s1" && order.value("status", "") == "accepted";
    const std::size_t filtered = loads();
    view->updateFilters(accepted);
    ASSERT_TRUE(waitFor([&] { return allCount() == acceptedHere; }));
    ASSERT_EQ(loads(), filtered + 2);
    const auto count = server().requests("GET", "/orders").back();  // a copy: the list is a temporary
    EXPECT_EQ(count.queryValues("limit"), std::vector<std::string>{"1"});
    EXPECT_TRUE(count.queryValues("q").empty());
    EXPECT_EQ(count.queryValues("status"), std::vector<std::string>{"accepted"});
    EXPECT_EQ(view->bloc().state().total, 1);
    OrderListFilters unfiltered = view->filters();
    unfiltered.status.reset();
    view->updateFilters(unfiltered);
    ASSERT_TRUE(waitFor([&] { return allCount() == all; }));
    EXPECT_EQ(view->bloc().state().total, 2);

    const std::size_t searched = loads();
    bar->searchField()->clear();
    ASSERT_TRUE(waitFor([&] { return view->visibleOrders()->size() > 2u; }));
    EXPECT_EQ(loads(), searched + 1);
    EXPECT_TRUE(lastQuery("q").empty());
    EXPECT_EQ(view->bloc().state().total, all);
    EXPECT_EQ(allCount(), all);
}

// The server searches the words typed, not the spaces around them: a space more or
// less after the pause asks nothing new, and spaces alone are no search.
TEST_F(ToolbarScreenTest, TheSearchSendsTheTermWithoutTheSpacesAroundIt)
{
    OrdersView* view = openOrders(960, 800);
    QLineEdit* field = toolbar(view)->searchField();
    const auto pauseAsksNothing = [&](const char* why) {
        const std::size_t before = loads();
        advance(400);
        EXPECT_EQ(view->bloc().state().status, FetchStatus::loaded) << why;  // a load would be on its way
        EXPECT_EQ(loads(), before) << why;
    };

    type(field, QStringLiteral("   "));
    pauseAsksNothing("spaces alone");
    std::size_t before = loads();
    type(field, QStringLiteral("0555 "));
    advance(400);
    ASSERT_TRUE(waitFor([&] { return loads() > before && view->bloc().state().status == FetchStatus::loaded; }));
    EXPECT_EQ(lastQuery("q"), std::vector<std::string>{"0555"});
    type(field, QStringLiteral(" "));
    pauseAsksNothing("a trailing space");
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Backspace);
    pauseAsksNothing("the spaces taken away");

    before = loads();
    type(field, QStringLiteral(" 12"));
    advance(400);
    ASSERT_TRUE(waitFor([&] { return loads() > before && view->bloc().state().status == FetchStatus::loaded; }));
    EXPECT_EQ(lastQuery("q"), std::vector<std::string>{"0555 12"});  // the spaces between the words stay
}

TEST_F(ToolbarScreenTest, ExportFromTheMoreMenuOpensTheExportView)
{
    OrdersView* view = openOrders(960, 800);
    auto* more = view->findChild<QMenu*>(QStringLiteral("ordersMoreMenu"));
    ASSERT_TRUE(more);
    QAction* exporting = more->findChild<QAction*>(QStringLiteral("exportOrders"));
    if (!exporting)
        for (QAction* action : more->actions())
            if (action->objectName() == QStringLiteral("exportOrders"))
                exporting = action;
    ASSERT_TRUE(exporting);
    exporting->trigger();
    ASSERT_TRUE(waitFor([&] { return view->window()->findChild<QWidget*>(QStringLiteral("exportOrdersView")) != nullptr; }));
}

TEST_F(ToolbarScreenTest, ACompactToolbarFoldsTheSearchAndItsCloseReloadsWithoutQ)
{
    OrdersView* view = openOrders(480, 800);
    OrdersToolbar* bar = toolbar(view);
    EXPECT_TRUE(bar->isCompact());
    EXPECT_TRUE(bar->searchButton()->isVisible());
    EXPECT_FALSE(bar->searchField()->isVisible());
    click(bar->searchButton());
    settle();
    EXPECT_TRUE(bar->searchField()->isVisible());
    EXPECT_FALSE(bar->bar()->isVisible());
    shot(QStringLiteral("orders_toolbar_compact_search_en"));
    type(bar->searchField(), QStringLiteral("Karim"));
    const std::size_t before = loads();
    click(bar->searchCloseButton());
    ASSERT_TRUE(waitFor([&] { return loads() > before; }));
    EXPECT_TRUE(lastQuery("q").empty());
    EXPECT_TRUE(bar->searchField()->text().isEmpty());
    EXPECT_TRUE(bar->bar()->isVisible());
    EXPECT_FALSE(bar->isCompactSearchOpen());
}

TEST_F(ToolbarScreenTest, TheSelectionFaceCountsTheSelectedOrders)
{
    for (const auto& [language, selected, assign] :
         {std::tuple{Language::en, "Selected 4", "Assign 4 orders to member"},
          std::tuple{Language::fr, "4 sélectionné(s)", "Assigner 4 commande(s) à un membre"}}) {
        OrdersView* view = openOrders(1280, 800, language);
        const OrderRefs& held = *view->bloc().state().orders;
        ASSERT_GE(held.size(), 4u);
        for (int i = 0; i < 4; ++i)
            view->handleSelection(held[i]);
        settle();
        OrdersToolbar* bar = toolbar(view);
        EXPECT_TRUE(bar->showsSelection());
        EXPECT_EQ(bar->selectedLabel()->text(), QString::fromUtf8(selected));
        emit bar->bulkMenu()->aboutToShow();
        QStringList texts;
        for (QAction* a : bar->bulkMenu()->actions())
            texts << a->text();
        EXPECT_TRUE(texts.contains(QString::fromUtf8(assign))) << texts.join(QLatin1Char('|')).toStdString();
        if (language == Language::en) {
            EXPECT_TRUE(texts.contains(QStringLiteral("Dispatch 4 orders")));
        }
        // A filter change keeps the selection.
        OrderListFilters next = view->filters();
        next.status = OrderStatus::pending;
        view->updateFilters(next);
        settle();
        EXPECT_EQ(view->selectedIds().size(), 4u);
        click(window->findChild<QToolButton*>(QStringLiteral("cancelSelection")));
        settle();
        EXPECT_FALSE(bar->showsSelection());
    }
}

TEST_F(ToolbarScreenTest, StatusTabsSendTheirFiltersAndACustomTabTogglesOff)
{
    OrdersView* view = openOrders(1280, 800, Language::en);
    OrderListFilters custom;
    custom.customStatus = "Rappel";
    applyFilters(view, custom);
    TabChip* review = nullptr;
    for (std::size_t i = 0; i < view->statusTabs()->tabs().size(); ++i)
        if (view->statusTabs()->tabs()[i].status == OrderStatus::review)
            review = view->statusTabs()->chips()[i];
    ASSERT_NE(review, nullptr);
    const std::size_t before = loads();
    QTest::mouseClick(review, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(waitFor([&] { return loads() > before; }));
    EXPECT_EQ(lastQuery("status"), std::vector<std::string>{"review"});
    EXPECT_EQ(lastQuery("customStatus"), std::vector<std::string>{"Rappel"});
    ASSERT_TRUE(view->statusTabs()->tabs()[0].count.has_value());
    EXPECT_EQ(*view->statusTabs()->tabs()[0].count, *view->bloc().state().total);
    advance(400);
    EXPECT_DOUBLE_EQ(review->underlineWidth(), 50);

    // Store s4 works with custom statuses.
    view = openOrders(1280, 800, Language::en, {}, "s4");
    ASSERT_EQ(view->statusTabs()->tabs().size(), 4u);
    EXPECT_EQ(view->statusTabs()->tabs()[1].label, QStringLiteral("Rappel"));
    QTest::mouseClick(view->statusTabs()->chips()[1], Qt::LeftButton, {}, QPoint(10, 10));
    settle();
    EXPECT_EQ(view->filters().customStatus, std::optional<std::string>("Rappel"));
    QTest::mouseClick(view->statusTabs()->chips()[1], Qt::LeftButton, {}, QPoint(10, 10));
    settle();
    EXPECT_FALSE(view->filters().customStatus.has_value());
    EXPECT_TRUE(view->statusTabs()->tabs()[0].selected);
}

TEST_F(ToolbarScreenTest, QuickMenusWriteTheirOwnFields)
{
    OrdersView* view = openOrders(1280, 800, Language::fr, {}, "s4");
    currentView = view;
    std::size_t before = loads();
    chooseEntry(QStringLiteral("deliveryService"), QStringLiteral("Procolis"));
    ASSERT_TRUE(waitFor([&] { return loads() > before; }));
    EXPECT_EQ(lastQuery("deliveryService"), std::vector<std::string>{"procolis"});
    settle();
    auto* chip = control(view, QStringLiteral("deliveryService"))->findChild<ActiveFilterChip*>();
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->label(), QStringLiteral("Procolis"));

    before = loads();
    chooseEntry(QStringLiteral("shippingState"), QStringLiteral("Ghardaia"));
    ASSERT_TRUE(waitFor([&] { return loads() > before; }));
    EXPECT_EQ(lastQuery("shippingState"), std::vector<std::string>{"47"});
    settle();
    EXPECT_EQ(control(view, QStringLiteral("shippingState"))->findChild<ActiveFilterChip*>()->label(),
              QStringLiteral("Ghardaia"));

    // The chosen status chosen again reloads the same filters.
    chooseEntry(QStringLiteral("status"), QStringLiteral("Terminé"));
    settle();
    const OrderListFilters done = view->filters();
    ASSERT_EQ(done.status, std::optional<OrderStatus>(OrderStatus::completed));
    before = loads();
    chooseEntry(QStringLiteral("status"), QStringLiteral("Terminé"));
    ASSERT_TRUE(waitFor([&] { return loads() > before; }));
    EXPECT_EQ(view->filters(), done);

    // The chosen custom status chosen again clears it.
    chooseEntry(QStringLiteral("customStatus"), QStringLiteral("Rappel"));
    settle();
    EXPECT_EQ(view->filters().customStatus, std::optional<std::string>("Rappel"));
    chooseEntry(QStringLiteral("customStatus"), QStringLiteral("Rappel"));
    settle();
    EXPECT_FALSE(view->filters().customStatus.has_value());

    // A chip's clear removes only its own fields.
    click(control(view, QStringLiteral("shippingState"))->findChild<ActiveFilterChip*>()->clearButton());
    settle();
    EXPECT_FALSE(view->filters().shippingState.has_value());
    EXPECT_EQ(view->filters().deliveryService, std::optional<DeliveryServiceFilter>(DeliveryServiceFilter{.key = "procolis"}));
}

TEST_F(ToolbarScreenTest, TheDateFilterOpensAPopUpFrom500AndASheetBelow)
{
    for (const int width : {500, 499}) {
        OrdersView* view = openOrders(width, 800, Language::en);
        OrderListFilters ranged;
        ranged.createdAfter = localDateTimeOf(QDateTime(QDate(2024, 3, 30), QTime(0, 0)));
        ranged.createdBefore = localDateTimeOf(QDateTime(QDate(2024, 4, 2), QTime(23, 59)));
        view->updateFilters(ranged);
        settle();
        QWidget* date = window->findChild<QWidget*>(QStringLiteral("filterChip_date"));
        if (!date) {
            view->toolbar()->bar()->bar()->togglePin(QStringLiteral("date"));
            settle();
            date = window->findChild<QWidget*>(QStringLiteral("filterChip_date"));
        }
        ASSERT_NE(date, nullptr);
        auto* chip = date->findChild<ActiveFilterChip*>();
        if (!chip)
            chip = qobject_cast<ActiveFilterChip*>(date);
        ASSERT_NE(chip, nullptr);
        EXPECT_EQ(chip->label(), QStringLiteral("03/30 - 04/02"));
        QTest::mouseClick(chip, Qt::LeftButton, {}, QPoint(12, 12));
        advance(400);
        const bool sheet = window->findChild<QWidget*>(QStringLiteral("ordersDateSheetRoute")) != nullptr;
        EXPECT_EQ(sheet, width < 500) << width;
        if (sheet) {
            topRoute()->dismiss();
            advance(400);
        } else {
            auto* button = qobject_cast<OrdersViewFilterButton*>(date);
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(button->controller()->isOpen());
            button->controller()->close();
            advance(300);
        }
        // The chip's clear removes both bounds and opens nothing.
        chip = window->findChild<QWidget*>(QStringLiteral("filterChip_date"))->findChild<ActiveFilterChip*>();
        if (!chip)
            chip = qobject_cast<ActiveFilterChip*>(window->findChild<QWidget*>(QStringLiteral("filterChip_date")));
        ASSERT_NE(chip, nullptr);
        click(chip->clearButton());
        advance(400);
        EXPECT_FALSE(view->filters().createdAfter.has_value());
        EXPECT_FALSE(view->filters().createdBefore.has_value());
        EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("ordersDateSheetRoute")), nullptr);
    }
}

// A preset chosen in the date sheet (the chip's below 500, the bar menu's date
// entry) or in the pop-up: the load carries its bounds in UTC, the picker
// closes, the chip shows the days; Escape closes the sheet and keeps the filters.
TEST_F(ToolbarScreenTest, ADatePresetChosenLoadsItsBoundsAndClosesThePicker)
{
    enum class From { chipSheet, popUp, menuSheet };
    for (const From from : {From::chipSheet, From::popUp, From::menuSheet}) {
        SCOPED_TRACE(int(from));
        OrdersView* view = openOrders(from == From::popUp ? 800 : 499, 800, Language::en);
        currentView = view;
        OrderListFilters unpaid;
        unpaid.paymentStatus = PaymentStatus::unpaid;
        applyFilters(view, unpaid);
        const auto content = [&] {
            DateRangePickerContent* found = nullptr;
            for (auto* c : window->findChildren<DateRangePickerContent*>())
                if (c->isVisible())
                    found = c;
            return found;
        };
        const auto open = [&] {
            if (from == From::menuSheet) {
                view->toolbar()->bar()->openDateSheet(view->toolbar()->bar()->bar());
            } else if (from == From::popUp) {
                control(view, QStringLiteral("date"))->controller()->open();
            } else {
                QWidget* chip = window->findChild<QWidget*>(QStringLiteral("filterChip_date"));
                if (!chip) {
                    view->toolbar()->bar()->bar()->togglePin(QStringLiteral("date"));
                    settle();
                    advance(300);
                    chip = window->findChild<QWidget*>(QStringLiteral("filterChip_date"));
                }
                ASSERT_NE(chip, nullptr);
                click(qobject_cast<QAbstractButton*>(chip));
            }
            advance(400);
        };
        if (from != From::popUp) {
            open();
            ASSERT_NE(content(), nullptr);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : content(), Qt::Key_Escape);
            advance(400);
            EXPECT_EQ(content(), nullptr);
            EXPECT_EQ(view->filters(), unpaid);
        }

        open();
        ASSERT_NE(content(), nullptr);
        const std::size_t before = loads();
        click(content()->findChild<QWidget*>(QStringLiteral("presetButton0")));
        ASSERT_TRUE(waitFor([&] { return loads() > before && view->bloc().state().status == FetchStatus::loaded; }));
        advance(400);
        EXPECT_EQ(content(), nullptr);
        const OrderListFilters now = view->filters();
        ASSERT_TRUE(now.createdAfter && now.createdBefore);
        EXPECT_EQ(now.paymentStatus, unpaid.paymentStatus);
        EXPECT_EQ(qDateTimeOf(*now.createdAfter).time(), QTime(0, 0));
        EXPECT_EQ(qDateTimeOf(*now.createdAfter).date(), qDateTimeOf(*now.createdBefore).date());
        EXPECT_EQ(lastQuery("created_after"), std::vector<std::string>{now.createdAfter->toUtc().toIso8601()});
        EXPECT_EQ(lastQuery("created_before"), std::vector<std::string>{now.createdBefore->toUtc().toIso8601()});
        EXPECT_EQ(lastQuery("paymentStatus"), std::vector<std::string>{"unpaid"});
        settle();
        QWidget* date = window->findChild<QWidget*>(QStringLiteral("filterChip_date"));
        ASSERT_NE(date, nullptr);
        auto* chip = qobject_cast<ActiveFilterChip*>(date);
        if (!chip)
            chip = date->findChild<ActiveFilterChip*>();
        ASSERT_NE(chip, nullptr);
        const QString day = qDateTimeOf(*now.createdAfter).toString(QStringLiteral("MM/dd"));
        EXPECT_EQ(chip->label(), day + QStringLiteral(" - ") + day);
    }
}

TEST_F(ToolbarScreenTest, DeletingTheSavedFilterFromTheBarWritesAnEmptyList)
{
    openScreen(200, 200);
    const SavedFilter alger = algerPending();
    writeSavedFilters(prefs, {alger});
    // The screen's preferences read the same file.
    OrdersView* view = openOrders(1280, 800);
    ASSERT_EQ(view->toolbar()->savedFilters().size(), 1u);
    view->toolbar()->bar()->bar()->deleteSavedFilter(SavedFilterEntry{QStringLiteral("sf1"), QStringLiteral("Alger pending")});
    settle();
    EXPECT_EQ(*prefs->getString(QStringLiteral("orders_saved_filters")), QStringLiteral("[]"));
}

// Another instance of the application saves a filter after the list read its
// own: the list's next save keeps it, and the list shows it.
TEST_F(ToolbarScreenTest, AFilterSavedElsewhereMeanwhileOutlivesTheListsNextSave)
{
    openScreen(200, 200);
    const SavedFilter alger = algerPending();
    SavedFilter vip = algerPending();
    vip.id = "sfVip";
    vip.name = "VIP";
    writeSavedFilters(prefs, {alger});
    OrdersView* view = openOrders(1280, 800);
    ASSERT_EQ(view->toolbar()->savedFilters(), std::vector<SavedFilter>{alger});
    SmartFilterBar* bar = view->toolbar()->bar()->bar();
    ASSERT_TRUE(waitFor([&] { return !bar->isLoading(); }));
    {
        PreferencesStore elsewhere(prefs->filePath());
        writeSavedFilters(&elsewhere, {alger, vip});
        elsewhere.setString(QString::fromLatin1(pinned_filters::savedFiltersKey), QStringLiteral(R"(["sfVip"])"));
    }
    bar->deleteSavedFilter(SavedFilterEntry{QStringLiteral("sf1"), QStringLiteral("Alger pending")});
    settle();
    EXPECT_EQ(readSavedFilters(std::make_unique<PreferencesStore>(prefs->filePath()).get()), std::vector<SavedFilter>{vip});
    EXPECT_EQ(view->toolbar()->savedFilters(), std::vector<SavedFilter>{vip});
    EXPECT_TRUE(waitFor([&] { return window->findChild<QWidget*>(QStringLiteral("savedFilterChip_sfVip")); }))
        << "pinned elsewhere, shown here";
}

// A saved filter chosen narrows the list by its conditions and shows as an
// active chip; tapping the chip, or deleting the filter, lets the list whole again.
TEST_F(ToolbarScreenTest, ASavedFilterChosenNarrowsTheListUntilItIsLetGo)
{
    openScreen(200, 200);
    const SavedFilter under = SavedFilter::fromApiQuery(
        "Total < 10000", braxo::ApiQuery{braxo::and_({{"total", braxo::QueryOperation::LessThan, Json(10000), {}}})},
        "sfTotal");
    writeSavedFilters(prefs, {under});
    OrdersView* view = openOrders(1280, 800);
    ASSERT_TRUE(waitFor([&] { return view->visibleOrders() && !view->visibleOrders()->empty(); }));
    const auto dear = [&] {
        const auto& shown = *view->visibleOrders();
        return std::count_if(shown.begin(), shown.end(), [](const OrderRef& o) { return o->total.toDouble() >= 10000; });
    };
    ASSERT_GT(dear(), 0);  // the store has dearer orders to leave out
    const SavedFilterEntry entry{QStringLiteral("sfTotal"), QStringLiteral("Total < 10000")};
    SmartFilterBar* bar = view->toolbar()->bar()->bar();

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "the chip tapped" : "the filter deleted");
        const std::size_t before = loads();
        bar->activateSavedFilter(entry);
        ASSERT_TRUE(waitFor([&] { return loads() > before && view->bloc().state().status == FetchStatus::loaded; }));
        settle();
        EXPECT_EQ(lastQuery("braxo").size(), 1u);
        ASSERT_TRUE(view->filters().savedFilter.has_value());
        // The view folds a burst of states into one render per frame: wait for the list it shows.
        EXPECT_TRUE(waitFor([&] { return dear() == 0 && !view->visibleOrders()->empty(); }));
        auto* chip = window->findChild<SavedFilterChip*>(QStringLiteral("savedFilterChip_sfTotal"));
        ASSERT_NE(chip, nullptr);
        EXPECT_TRUE(chip->isActive());

        const std::size_t narrowed = loads();
        if (round == 0)
            click(chip);
        else
            bar->deleteSavedFilter(entry);
        ASSERT_TRUE(waitFor([&] { return loads() > narrowed && view->bloc().state().status == FetchStatus::loaded; }));
        settle();
        EXPECT_FALSE(view->filters().savedFilter.has_value());
        EXPECT_TRUE(lastQuery("braxo").empty());
        EXPECT_TRUE(waitFor([&] { return dear() > 0; }));
    }
    EXPECT_EQ(*prefs->getString(QStringLiteral("orders_saved_filters")), QStringLiteral("[]"));
}

// A merchant makes a saved filter from the bar's menu: a dialog from 500 wide,
// a sheet below. Escape and cancel ask about a typed name, then keep nothing;
// Enter in the value saves the name and tree typed, and the focus goes back to
// the menu button.
TEST_F(ToolbarScreenTest, ASavedFilterMadeFromTheBarIsStoredAsTyped)
{
    struct Case {
        int width;
        const char* route;
        const char* title;
        const char* cancel;
        const char* close;
        const char* submit;
    };
    const Case cases[] = {
        {1280, "formDialogRoute", "formDialogTitle", "formDialogCancel", "formDialogClose", "formDialogSubmit"},
        {420, "savedFilterSheetRoute", "savedFilterTitle", "savedFilterCancel", "savedFilterClose", "savedFilterSubmit"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        openScreen(200, 200);
        writeSavedFilters(prefs, {});
        OrdersView* view = openOrders(c.width, 800, Language::en);
        SmartFilterBar* bar = view->toolbar()->bar()->bar();
        QWidget* opener = bar->menuButton()->button();
        const auto start = [&] {
            click(opener);
            settle();
            click(bar->menuButton()->menu()->findChild<FilterIconButton*>(QStringLiteral("createSavedFilterButton")));
            const bool opened = waitFor([&] { return topRoute() && topRoute()->objectName() == QLatin1String(c.route); });
            advance(400);  // its way in, on the screen's clock
            return opened;
        };
        for (const bool escape : {true, false}) {
            ASSERT_TRUE(start());
            type(find<QLineEdit>(QStringLiteral("filterNameField")), QStringLiteral("Kept nowhere"));
            if (escape)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            else
                click(find<QPushButton>(QString::fromLatin1(c.cancel)));
            // The typed name is asked about first, in the dialog as in the sheet; Confirm drops it.
            QPushButton* drop = nullptr;
            ASSERT_TRUE(waitFor([&] { return (drop = find<QPushButton>(QStringLiteral("confirmAccept"))) != nullptr; }));
            click(drop);
            ASSERT_TRUE(waitFor([&] { return !topRoute(); }));
            settle();
            EXPECT_TRUE(view->toolbar()->savedFilters().empty()) << escape;
        }

        ASSERT_TRUE(start());
        EXPECT_EQ(find<QLabel>(QString::fromLatin1(c.title))->text(), QStringLiteral("Create Advanced Filter"));
        // Its buttons stand inside the window once it has come in.
        for (const char* button : {c.cancel, c.submit}) {
            auto* shown = find<QWidget>(QString::fromLatin1(button));
            EXPECT_TRUE(waitFor([&] { return window->rect().contains(QRect(shown->mapTo(window.get(), QPoint()), shown->size())); }))
                << button;
        }
        // The icon-only close says what it does.
        EXPECT_EQ(find<QAbstractButton>(QString::fromLatin1(c.close))->toolTip(), QStringLiteral("Cancel"));
        auto* name = find<QLineEdit>(QStringLiteral("filterNameField"));
        ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == name; }));
        type(name, QStringLiteral("Under 10000"));
        click(find<QPushButton>(QStringLiteral("addConditionButton")));
        QWidget* row = find<QWidget>(QStringLiteral("filterConditionRow"));
        ASSERT_NE(row, nullptr);
        chooseField(row, QStringLiteral("total"));
        chooseOperation(row, braxo::QueryOperation::LessThan);
        auto* value = row->findChild<QLineEdit*>(QStringLiteral("conditionValueNumber"));
        ASSERT_NE(value, nullptr);
        type(value, QStringLiteral("10000"));
        enter(value);
        ASSERT_TRUE(waitFor([&] { return !topRoute(); }));
        settle();

        const std::vector<SavedFilter> stored = readSavedFilters(prefs);
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored.front().name, "Under 10000");
        const braxo::ApiQueryFilteringGroup under =
            braxo::and_({{"total", braxo::QueryOperation::LessThan, Json("10000"), {}}});  // the number as typed
        EXPECT_EQ(stored.front().queryJson.dump(), Json::object({{"filtering", filteringToJson(under)}}).dump());
        EXPECT_EQ(view->toolbar()->savedFilters(), stored);
        EXPECT_TRUE(waitFor([&] { return QApplication::focusWidget() == opener; }));
    }
}

// The language chosen while the list is open: the editor's fields speak it too.
TEST_F(ToolbarScreenTest, TheSavedFilterEditorFollowsALanguageChosenAfterTheListOpened)
{
    OrdersView* view = openOrders(1280, 800, Language::en);
    selvo::testing::runTask(scope->setLanguage(Language::ar));
    settle();
    SmartFilterBar* bar = view->toolbar()->bar()->bar();
    click(bar->menuButton()->button());
    settle();
    click(bar->menuButton()->menu()->findChild<FilterIconButton*>(QStringLiteral("createSavedFilterButton")));
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("savedFilterDialog")) != nullptr; }));
    advance(300);
    EXPECT_EQ(find<QLabel>(QStringLiteral("formDialogTitle"))->text(), QStringLiteral("إنشاء فلتر متقدم"));
    click(find<QPushButton>(QStringLiteral("addConditionButton")));
    QWidget* row = find<QWidget>(QStringLiteral("filterConditionRow"));
    ASSERT_NE(row, nullptr);
    chooseField(row, QStringLiteral("total"));
    EXPECT_EQ(row->findChild<QAbstractButton*>(QStringLiteral("conditionFieldButton"))->text(),
              QStringLiteral("المبلغ الإجمالي"));
    // And one chosen while the editor is open.
    chooseField(row, QStringLiteral("created_at"));
    selvo::testing::runTask(scope->setLanguage(Language::fr));
    settle();
    EXPECT_EQ(row->findChild<QAbstractButton*>(QStringLiteral("conditionFieldButton"))->text(),
              QStringLiteral("Date de création"));
    topRoute()->dismiss();
    ASSERT_TRUE(waitFor([&] { return !topRoute(); }));
}

// The bar's menu names its filters in the language chosen after the list opened.
TEST_F(ToolbarScreenTest, TheFilterMenuNamesFollowALanguageChosenAfterTheListOpened)
{
    OrdersView* view = openOrders(1280, 800, Language::en);
    SmartFilterBar* bar = view->toolbar()->bar()->bar();
    for (const auto& [language, date] : {std::pair{Language::fr, QStringLiteral("Filtre de date")},
                                         {Language::ar, QStringLiteral("فلتر التاريخ")}}) {
        selvo::testing::runTask(scope->setLanguage(language));
        settle();
        click(bar->menuButton()->button());
        settle();
        auto* entry = bar->menuButton()->menu()->findChild<FilterMenuItem*>(QStringLiteral("filterMenuItem_date"));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->row()->label()->text(), date);
        bar->menuButton()->closeMenu();
        settle();
    }
}

TEST_F(ToolbarScreenTest, TheProductFilterPicksFromTheRouteStoreAndKeepsTheCurrentStore)
{
    ASSERT_TRUE(openProductChipPicker(openOrders(1280, 800)));
    // No store step: the products of the route's store are listed at once.
    ASSERT_TRUE(waitFor([&] { return !server().requests("GET", "/products").empty(); }));
    EXPECT_EQ(server().requests("GET", "/products").back().queryValues("store_id"), std::vector<std::string>{"s1"});
    pickTheRobe();
    EXPECT_EQ(stores->state().store->id, "s1");
    auto* chip = qobject_cast<ActiveFilterChip*>(window->findChild<QWidget*>(QStringLiteral("filterChip_product")));
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->label(), QStringLiteral("Robe kabyle bro..."));
}

// The chips are made again while the product chip's picker is open (the window
// narrowed under it): the product picked still narrows the list.
TEST_F(ToolbarScreenTest, AProductPickedAfterTheChipsWereMadeAgainNarrowsTheList)
{
    const QPointer<QAbstractButton> button = openProductChipPicker(openOrders(1280, 800));
    ASSERT_FALSE(button.isNull());
    window->resize(560, 800);
    ASSERT_TRUE(waitFor([&] { return button.isNull(); }));
    pickTheRobe();
}

// The product entry of the bar's menu: the picker dismissed leaves the filters
// as they were, a product picked narrows the list to it.
TEST_F(ToolbarScreenTest, TheBarMenusProductEntryFiltersByThePickedProduct)
{
    OrdersView* view = openOrders(1280, 800);
    currentView = view;
    SmartFilterBar* bar = view->toolbar()->bar()->bar();
    const auto openPicker = [&] {
        click(bar->menuButton()->button());
        settle();
        QAction* entry = bar->menuButton()->menu()->findChild<QAction*>(QStringLiteral("filterMenuItem_product"));
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        advance(400);
        ASSERT_TRUE(waitFor([&] { return window->findChild<QWidget*>(QStringLiteral("productPickerView")) != nullptr; }));
    };
    const std::size_t before = loads();
    openPicker();
    Route* panel = Route::of(window->findChild<QWidget*>(QStringLiteral("productPickerView")));
    ASSERT_NE(panel, nullptr);
    QTest::keyClick(panel, Qt::Key_Escape);
    advance(400);
    ASSERT_TRUE(waitFor([&] { return !topRoute(); }));
    EXPECT_EQ(loads(), before);
    EXPECT_EQ(window->findChild<ActiveFilterChip*>(), nullptr);
    EXPECT_TRUE(waitFor([&] { return window->focusWidget() == bar->menuButton()->button(); }))
        << (window->focusWidget() ? window->focusWidget()->objectName().toStdString() : std::string("none"));

    openPicker();
    pickTheRobe();
}

TEST_F(ToolbarScreenTest, ToolbarFacesTabsMenusAndDateInEachLanguage)
{
    for (const auto& [language, code] : {std::pair{Language::ar, "ar"}, {Language::fr, "fr"}, {Language::en, "en"}}) {
        const QString suffix = QString::fromLatin1(code);
        // Status tabs with the store summary's counts, the filter row.
        OrdersView* view = openOrders(1280, 800, language);
        StoreSummary summary;
        summary.orders = StoreOrdersSummary{40, 2, 0, 5, 3, 7, 18, 5};
        stores->add(reraviri_stores_event::SetSummary{summary});
        settle();
        shot(QStringLiteral("orders_toolbar_") + suffix);
        // The selection face.
        const OrderRefs& held = *view->bloc().state().orders;
        for (int i = 0; i < 4; ++i)
            view->handleSelection(held[i]);
        settle();
        shot(QStringLiteral("orders_toolbar_selection_") + suffix);
        view->clearSelection();

        // Custom-status tabs and every quick menu, with a few filters set.
        view = openOrders(1280, 800, language, {}, "s4");
        currentView = view;
        OrderListFilters set;
        set.deliveryService = DeliveryServiceFilter{.key = "procolis"};
        set.shippingState = "50";
        set.customStatus = "Rappel";
        applyFilters(view, set);
        advance(700);
        shot(QStringLiteral("orders_tabs_custom_") + suffix);
        for (const char* key : {"customStatus", "status", "source", "paymentStatus", "deliveryStatus",
                                "deliveryService", "shippingState", "member", "tag"}) {
            QPointer<OrdersViewFilterButton> button = control(view, QString::fromLatin1(key));
            ASSERT_TRUE(button) << key;
            button->controller()->open();
            advance(300);
            shot(QStringLiteral("orders_menu_%1_%2").arg(QString::fromLatin1(key), suffix));
            if (button)
                button->controller()->close();
            advance(300);
        }
        // The date pop-up from 500 px of screen, then the sheet below.
        QPointer<OrdersViewFilterButton> date = control(view, QStringLiteral("date"));
        ASSERT_TRUE(date);
        date->controller()->open();
        advance(300);
        shot(QStringLiteral("orders_date_popup_") + suffix);
        date->controller()->close();
        advance(300);

        view = openOrders(420, 800, language);
        currentView = view;
        shot(QStringLiteral("orders_toolbar_compact_") + suffix);
        auto* dateButton = qobject_cast<QAbstractButton*>(control(view, QStringLiteral("date")) ? nullptr
                              : window->findChild<QWidget*>(QStringLiteral("filterChip_date")));
        ASSERT_NE(dateButton, nullptr);
        click(dateButton);
        advance(400);
        shot(QStringLiteral("orders_date_sheet_") + suffix);
        ASSERT_NE(topRoute(), nullptr);
        topRoute()->dismiss();
        advance(400);
    }
}

// The date pop-up hangs beside its chip, never over it, and keeps the
// pop-up margin from the window's edges, in a low window and a large one, in
// either reading direction.
TEST_F(ToolbarScreenTest, TheDatePopUpLeavesItsChipShownInsideTheWindow)
{
    const QSize sizes[] = {QSize(1024, 600), QSize(1024, 440), QSize(1920, 1080)};
    for (const QSize size : sizes)
        for (const Language language : {Language::en, Language::ar}) {
            SCOPED_TRACE(::testing::Message() << size.width() << 'x' << size.height() << ' ' << int(language));
            currentView = openOrders(size.width(), size.height(), language);
            QPointer<OrdersViewFilterButton> date = control(currentView, QStringLiteral("date"));
            ASSERT_TRUE(date);
            date->controller()->open();
            advance(300);
            auto* panel = window->findChild<QWidget*>(QStringLiteral("menuPanel"));
            ASSERT_TRUE(panel && panel->isVisible());
            const QRect chip(date->mapTo(window.get(), QPoint()), date->size());
            const QRect shown(panel->mapTo(window.get(), QPoint()), panel->size());
            EXPECT_FALSE(shown.intersects(chip)) << "chip at y " << chip.top() << ".." << chip.bottom() << ", pop-up at "
                                                 << shown.top() << ".." << shown.bottom();
            EXPECT_TRUE(window->rect().marginsRemoved(QMargins(kMenuWindowMargin, kMenuWindowMargin, kMenuWindowMargin,
                                                               kMenuWindowMargin))
                            .contains(shown))
                << shown.left() << ',' << shown.top() << ' ' << shown.width() << 'x' << shown.height();
            // Its buttons row stays in the room it got.
            auto* apply = panel->findChild<QWidget*>(QStringLiteral("applyRangeButton"));
            ASSERT_TRUE(apply && apply->isVisible());
            EXPECT_TRUE(shown.contains(QRect(apply->mapTo(window.get(), QPoint()), apply->size())))
                << "apply at " << apply->mapTo(window.get(), QPoint()).y() << " h " << apply->height() << ", pop-up "
                << shown.top() << ".." << shown.bottom() << " content " << panel->sizeHint().height();
            date->controller()->close();
            advance(300);
        }
}

// Tab and Backtab walk the screen as it reads, in either direction of the
// language: the back arrow, the status tabs as one stop, the filter row (or
// the selection toolbar), the list as one stop, then "Add Order". A status tab
// the arrows reach shows the focus mark and Space selects it.
TEST_F(ToolbarScreenTest, TabWalksTheScreenInReadingOrderBothWays)
{
    const auto walk = [&](QWidget* from, Qt::Key key) {
        from->setFocus(key == Qt::Key_Backtab ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        QList<QWidget*> seen{from};
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key);
            QWidget* now = QApplication::focusWidget();
            if (!now || seen.contains(now))
                break;
            seen << now;
        }
        QStringList names;
        for (QWidget* w : seen)
            names << w->objectName();
        return names;
    };
    const auto joined = [](const QStringList& names) { return names.join(QLatin1Char(' ')).toStdString(); };
    const auto reversed = [](QStringList names) {
        std::reverse(names.begin(), names.end());
        return names;
    };
    for (const Language language : {Language::en, Language::ar}) {
        OrdersView* view = openOrders(1000, 800, language);
        auto* back = window->findChild<QWidget*>(QStringLiteral("ordersBack"));
        auto* add = window->findChild<QWidget*>(QStringLiteral("addOrderButton"));
        ASSERT_TRUE(back && add && add->isVisible());
        const std::vector<TabChip*>& chips = view->statusTabs()->chips();
        ASSERT_GE(chips.size(), 3u);
        // The status tabs are one stop, the selected one.
        ASSERT_TRUE(view->statusTabs()->tabs()[0].selected);
        const QStringList head{QStringLiteral("ordersBack"), QStringLiteral("statusTab")};
        // The list is one stop, its "Load More" none.
        const QStringList tail{QStringLiteral("orderRows"), QStringLiteral("addOrderButton")};
        const QStringList filters = head +
                                    QStringList{QStringLiteral("selectAllCheckbox"), QStringLiteral("filterMenuToggle"),
                                                QStringLiteral("ordersSearchField"), QStringLiteral("ordersMoreButton")} +
                                    tail;
        EXPECT_EQ(joined(walk(back, Qt::Key_Tab)), joined(filters));
        EXPECT_EQ(joined(walk(add, Qt::Key_Backtab)), joined(reversed(filters)));

        // The status tabs stand from the start side: right to left in Arabic.
        const bool rtl = language == Language::ar;
        for (std::size_t i = 1; i < chips.size(); ++i) {
            const int was = chips[i - 1]->mapTo(window.get(), QPoint(0, 0)).x();
            const int now = chips[i]->mapTo(window.get(), QPoint(0, 0)).x();
            EXPECT_TRUE(rtl ? now < was : now > was) << i;
        }
        // With orders selected the selection toolbar stands in the filter row's place.
        view->handleSelection((*view->bloc().state().orders)[0]);
        ASSERT_TRUE(waitFor([&] { return view->toolbar()->showsSelection(); }));
        settle();
        const QStringList selection = head +
                                      QStringList{QStringLiteral("cancelSelection"), QStringLiteral("printLabels"),
                                                  QStringLiteral("sendToDelivery"), QStringLiteral("bulkMoreButton")} +
                                      tail;
        EXPECT_EQ(joined(walk(back, Qt::Key_Tab)), joined(selection));
        EXPECT_EQ(joined(walk(add, Qt::Key_Backtab)), joined(reversed(selection)));

        back->setFocus(Qt::TabFocusReason);
        QTest::keyClick(back, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), chips[0]);
        QTest::keyClick(chips[0], rtl ? Qt::Key_Left : Qt::Key_Right);
        ASSERT_EQ(QApplication::focusWidget(), chips[1]);
        EXPECT_TRUE(showsFocusMark(chips[1]));
        const std::size_t before = loads();
        QTest::keyClick(chips[1], Qt::Key_Space);
        ASSERT_TRUE(waitFor([&] { return loads() > before; }));
        EXPECT_EQ(view->filters().status, view->statusTabs()->tabs()[1].status);
        EXPECT_TRUE(view->statusTabs()->tabs()[1].selected);

        // The status chosen shows as a chip in the filter row: a stop, its clear after it.
        view->clearSelection();
        ASSERT_TRUE(waitFor([&] {
            return !view->toolbar()->showsSelection() && window->findChild<QWidget*>(QStringLiteral("chipClear"));
        }));
        settle();
        const QStringList chosen = head +
                                   QStringList{QStringLiteral("selectAllCheckbox"), QStringLiteral("filterMenuToggle"),
                                               QStringLiteral("activeFilterChip"), QStringLiteral("chipClear"),
                                               QStringLiteral("ordersSearchField"), QStringLiteral("ordersMoreButton")} +
                                   tail;
        EXPECT_EQ(joined(walk(back, Qt::Key_Tab)), joined(chosen));
        EXPECT_EQ(joined(walk(add, Qt::Key_Backtab)), joined(reversed(chosen)));
    }
}

// A language switch remakes the status tabs with their new labels: the focus
// stays on the tab the merchant had, in the new language too.
TEST_F(ToolbarScreenTest, TheFocusedStatusTabKeepsTheFocusAcrossALanguageSwitch)
{
    OrdersView* view = openOrders(1000, 800, Language::en);
    auto* back = window->findChild<QWidget*>(QStringLiteral("ordersBack"));
    ASSERT_TRUE(back);
    ASSERT_GE(view->statusTabs()->chips().size(), 3u);
    back->setFocus(Qt::TabFocusReason);
    QTest::keyClick(back, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    ASSERT_EQ(QApplication::focusWidget(), view->statusTabs()->chips()[2]);
    const orders_toolbar::StatusTab had = view->statusTabs()->tabs()[2];
    for (const Language language : {Language::fr, Language::ar}) {
        selvo::testing::runTask(scope->setLanguage(language));
        ASSERT_TRUE(waitFor([&] { return view->statusTabs()->tabs()[2].label != had.label; }));
        settle();
        ASSERT_GE(view->statusTabs()->chips().size(), 3u);
        EXPECT_EQ(view->statusTabs()->tabs()[2].status, had.status);
        EXPECT_EQ(QApplication::focusWidget(), view->statusTabs()->chips()[2])
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    }
}

}  // namespace
}  // namespace selvo::ui::testing
