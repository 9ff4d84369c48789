#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/shared/resources/dynamic_filter_chip.h"
#include "selvo_deroruda/src/shared/resources/resource_controller.h"
#include "selvo_deroruda/src/shared/resources/resource_filter_bar.h"
#include "selvo_deroruda/src/shared/resources/resource_view.h"
#include "selvo_deroruda/src/shared/resources/tests/fake_list_repository.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_menu_button.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_menu_pieces.h"
#include "testing/run_task.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace selvo::ui {
namespace {

using testing::FakeItem;
using testing::FakeListRepository;
using BarController = ResourceController<FakeListRepository, FakeItem>;

class ResourceFilterBarTest : public testing::KitFixture {
public:
    void SetUp() override
    {
        open(900, 600);
        prefs = scope->addHolder(new PreferencesStore(dir.filePath(QStringLiteral("preferences.json"))));
    }
    ResourceView* makeView(std::vector<ResourceViewAction> actions = {}, std::vector<FilterFieldConfig> moreFields = {})
    {
        controller = std::make_unique<BarController>(repository);
        ResourceView::Options options;
        options.filterFields = std::vector<FilterFieldConfig>{
            {.key = QStringLiteral("status"), .label = QStringLiteral("Status"), .type = FilterFieldType::select,
             .options = std::vector<FilterFieldOption>{{QStringLiteral("a"), QStringLiteral("Active")},
                                                       {QStringLiteral("d"), QStringLiteral("Draft")}}},
            {.key = QStringLiteral("name"), .label = QStringLiteral("Name"), .type = FilterFieldType::text},
        };
        options.filterFields->insert(options.filterFields->end(), moreFields.begin(), moreFields.end());
        options.selectable = true;
        options.actions = std::move(actions);
        auto* layout = new QVBoxLayout(window.get());
        view = new ResourceView(controller.get(), std::move(options), window.get());
        layout->addWidget(view);
        settle();
        return view;
    }
    [[nodiscard]] std::string lastBraxo() const
    {
        const Json& params = repository.calls.back()->params;
        return params.isObject() && params->contains("braxo") ? (*params)["braxo"].get<std::string>() : "<none>";
    }

    static FilterFieldConfig createdField()
    {
        return {.key = QStringLiteral("created"), .label = QStringLiteral("Created"), .type = FilterFieldType::date};
    }
    static Qt::LayoutDirection chipDirection(const ResourceFilterBar* bar) { return bar->chips()[0]->layoutDirection(); }

    QTemporaryDir dir;
    PreferencesStore* prefs = nullptr;
    FakeListRepository repository;
    std::unique_ptr<BarController> controller;
    ResourceView* view = nullptr;
};

TEST_F(ResourceFilterBarTest, FieldChipsReplaceInPlaceAndPinnedOnesStayOffered)
{
    makeView();
    repository.answer(0, 3, 3);
    settle();
    ResourceFilterBar* bar = view->filterBar();
    ASSERT_NE(bar, nullptr);
    bar->applyFilter(QStringLiteral("status"), QStringLiteral("a"));
    bar->applyFilter(QStringLiteral("name"), QStringLiteral("x"));
    bar->applyFilter(QStringLiteral("status"), QStringLiteral("d"));
    settle();
    EXPECT_EQ(lastBraxo(), R"({"filtering":{"condition":"and","filters":[{"field":"status","operation":"equals","value":"d"},{"field":"name","operation":"equals","value":"x"}]}})");
    ASSERT_EQ(bar->chips().size(), 2u);
    EXPECT_EQ(bar->chips()[0]->text(), QStringLiteral("Status: d"));

    // Pin "name", remove it: an inactive pinned chip with its value stays; tapping applies it again.
    bar->togglePin(QStringLiteral("braxo_name"));
    settle();
    EXPECT_EQ(prefs->getString(QStringLiteral("resource_pinned_filters")),
              QStringLiteral(R"([{"id":"braxo_name","label":"Name","icon":null,"value":"x","values":null}])"));
    QMenu menu;
    bar->chips()[0]->fillMenu(&menu);  // pinned chips come first
    menu.findChild<QAction*>(QStringLiteral("filterChipRemove"))->trigger();
    settle();
    ASSERT_EQ(bar->chips().size(), 2u);
    DynamicFilterChip* pinned = bar->chips()[0];
    EXPECT_FALSE(pinned->filter().isActive);
    EXPECT_EQ(pinned->text(), QStringLiteral("Name: x"));
    const std::size_t calls = repository.calls.size();
    pinned->tap();
    settle();
    EXPECT_EQ(repository.calls.size(), calls + 1);
    EXPECT_NE(lastBraxo().find(R"({"field":"name","operation":"equals","value":"x"})"), std::string::npos);

    // Clear All is offered only while a filter is applied.
    bar->menuButton()->openMenu();
    settle();
    EXPECT_NE(bar->menuButton()->menu()->findChild<QAction*>(QStringLiteral("filterClearAll")), nullptr);
    bar->menuButton()->closeMenu();
}

// A chip's menu opens under the chip from its start side, in both directions.
TEST_F(ResourceFilterBarTest, ChipMenuOpensFromTheChipsStartSide)
{
    for (const Language language : {Language::en, Language::ar}) {
        SCOPED_TRACE(language == Language::ar ? "ar" : "en");
        open(700, 500, language);  // within the offscreen screen, which would push the menu back
        prefs = scope->addHolder(new PreferencesStore(dir.filePath(QStringLiteral("preferences.json"))));
        const std::size_t first = repository.calls.size();
        makeView();
        repository.answer(first, 3, 3);
        settle();
        ResourceFilterBar* bar = view->filterBar();
        ASSERT_NE(bar, nullptr);
        bar->applyFilter(QStringLiteral("status"), QStringLiteral("a"));
        settle();
        ASSERT_EQ(bar->chips().size(), 1u);
        EXPECT_EQ(chipDirection(bar), language == Language::ar ? Qt::RightToLeft : Qt::LeftToRight);
        DynamicFilterChip* chip = bar->chips()[0];
        chip->tap();
        settle();
        auto* menu = chip->findChild<QMenu*>(QStringLiteral("filterChipMenu"));
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return menu->isVisible(); }));
        const QRect at(chip->mapToGlobal(QPoint(0, 0)), chip->size());
        EXPECT_EQ(menu->geometry().top(), at.bottom() + 1);
        if (language == Language::ar)
            EXPECT_EQ(menu->geometry().right(), at.right());
        else
            EXPECT_EQ(menu->geometry().left(), at.left());
        menu->close();
        settle();
    }
}

TEST_F(ResourceFilterBarTest, SelectionSurvivesSearchAndActionsSeeLoadedItemsOnly)
{
    QStringList received;
    makeView({{.label = QStringLiteral("Delete"), .icon = icons::close(), .isDestructive = true,
               .onSelected = [&](const QStringList& ids) -> QCoro::Task<> {
                   received = ids;
                   co_return;
               }}});
    // Nothing listed and nothing selected is not all selected.
    view->toggleSelection(QStringLiteral("i1"), false);
    EXPECT_FALSE(view->isAllSelected());
    repository.answer(0, 3, 3);
    settle();
    view->toggleSelection(QStringLiteral("i1"));
    view->toggleSelection(QStringLiteral("i2"));
    view->toggleSelection(QStringLiteral("i3"));
    EXPECT_TRUE(view->isAllSelected());
    view->toggleSelection(QStringLiteral("i3"));
    EXPECT_FALSE(view->isAllSelected());
    EXPECT_EQ(find<QLabel>(QStringLiteral("resourceSelectionCount"))->text(), QStringLiteral("2 selected"));
    EXPECT_FALSE(find<QWidget>(QStringLiteral("resourceSearchRow"))->isVisible());

    controller->setSearch(QStringLiteral("b"));
    repository.answer(repository.calls.size() - 1, 1, 1, "i");  // only i1 comes back
    settle();
    EXPECT_EQ(view->selectedCount(), 2);
    click(find<QToolButton>(QStringLiteral("resourceAction_Delete")));
    EXPECT_EQ(received, QStringList{QStringLiteral("i1")});
    click(find<QToolButton>(QStringLiteral("resourceSelectionClose")));
    EXPECT_EQ(view->selectedCount(), 0);
    EXPECT_TRUE(find<QWidget>(QStringLiteral("resourceSearchRow"))->isVisible());
}

TEST_F(ResourceFilterBarTest, UnreadableSavedFiltersAreKeptAndSavedFilterAppliesItsGroup)
{
    prefs->setString(QStringLiteral("resource_saved_filters"), QStringLiteral("not json"));
    makeView();
    repository.answer(0, 1, 1);
    settle();
    EXPECT_TRUE(view->savedFilters().empty());
    EXPECT_EQ(prefs->getString(QStringLiteral("resource_saved_filters")), QStringLiteral("not json"));

    const SavedFilter either{"s1", "Either",
                             Json::parse(R"({"filtering":{"condition":"or","filters":[{"field":"name","operation":"equals","value":"a"},{"field":"name","operation":"equals","value":"b"}]}})")};
    view->filterBar()->loadSavedFilter(either);
    settle();
    EXPECT_NE(lastBraxo().find(R"("condition":"or")"), std::string::npos);
    EXPECT_EQ(view->filterBar()->chips().front()->text(), QStringLiteral("Either"));
    // A saved filter naming an unknown operation applies nothing.
    const std::size_t calls = repository.calls.size();
    view->filterBar()->loadSavedFilter({"s2", "Bad", Json::parse(R"({"filtering":{"filters":[{"field":"x","operation":"nope"}]}})")});
    settle();
    EXPECT_EQ(repository.calls.size(), calls);
}

// A language chosen while the list is open: the menu button speaks it too.
TEST_F(ResourceFilterBarTest, TheMenuButtonFollowsALanguageChosenAfterTheBarOpened)
{
    makeView();
    repository.answer(0, 1, 1);
    settle();
    FilterMenuButton* button = view->filterBar()->menuButton();
    EXPECT_EQ(button->button()->toolTip(), QStringLiteral("Filters"));
    for (const auto& [language, text] : {std::pair{Language::ar, QStringLiteral("الفلاتر")},
                                         std::pair{Language::fr, QStringLiteral("Filtres")}}) {
        selvo::testing::runTask(scope->setLanguage(language));
        settle();
        EXPECT_EQ(button->button()->toolTip(), text);
    }
}

// A date preset's chip names the preset in the language chosen after it was
// applied, without asking for the list again, and writes label and value as
// that language does (French: a narrow no-break space before the colon).
TEST_F(ResourceFilterBarTest, ADatePresetChipFollowsALanguageChosenAfterItWasApplied)
{
    struct Case {
        DatePresetPeriod period;
        QStringList shown;  // English, Arabic, French
    };
    const Case cases[] = {
        {DatePresetPeriod::today, {QStringLiteral("Created: Today"), QStringLiteral("Created: اليوم"), QStringLiteral("Created\u202F: Aujourd'hui")}},
        {DatePresetPeriod::week, {QStringLiteral("Created: This Week"), QStringLiteral("Created: هذا الأسبوع"), QStringLiteral("Created\u202F: Cette semaine")}},
        {DatePresetPeriod::month, {QStringLiteral("Created: This Month"), QStringLiteral("Created: هذا الشهر"), QStringLiteral("Created\u202F: Ce mois-ci")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.period));
        open(900, 600);
        prefs = scope->addHolder(new PreferencesStore(dir.filePath(QStringLiteral("preferences.json"))));
        const std::size_t first = repository.calls.size();
        makeView({}, {createdField()});
        repository.answer(first, 1, 1);
        settle();
        ResourceFilterBar* bar = view->filterBar();
        bar->applyDateRange(QStringLiteral("created"), c.period);
        settle();
        ASSERT_EQ(bar->chips().size(), 1u);
        EXPECT_EQ(bar->chips().front()->text(), c.shown[0]);
        const std::size_t asked = repository.calls.size();
        for (const auto& [language, index] : {std::pair{Language::ar, 1}, std::pair{Language::fr, 2}}) {
            selvo::testing::runTask(scope->setLanguage(language));
            EXPECT_TRUE(selvo::testing::waitUntil([&, index = index] {
                return bar->chips().size() == 1 && bar->chips().front()->text() == c.shown[index];
            })) << bar->chips().front()->text().toStdString();
        }
        EXPECT_EQ(repository.calls.size(), asked);
    }
}

// A date filter pinned and then removed: its inactive chip names a preset in
// the language shown, and a tap asks for the same days again (a preset for the
// period around today), never for a field equal to the chip's text.
TEST_F(ResourceFilterBarTest, APinnedDateFilterKeepsItsDaysAndIsWordedInTheLanguageShown)
{
    struct Case {
        const char* name;
        std::function<void(ResourceFilterBar*)> apply;
        QStringList shown;  // the inactive chip in English, Arabic, French
    };
    const DateSpan days = dayRangeSpan(QDate(2025, 3, 10), QDate(2025, 3, 12));
    const QString daysText = QStringLiteral("2025-03-10 – 2025-03-12");
    const Case cases[] = {
        {"preset", [](ResourceFilterBar* bar) { bar->applyDateRange(QStringLiteral("created"), DatePresetPeriod::week); },
         {QStringLiteral("Created: This Week"), QStringLiteral("Created: هذا الأسبوع"), QStringLiteral("Created\u202F: Cette semaine")}},
        {"picked days", [&](ResourceFilterBar* bar) { bar->applyDateSpan(QStringLiteral("created"), days, daysText); },
         {QStringLiteral("Created: ") + daysText, QStringLiteral("Created: ") + daysText, QStringLiteral("Created\u202F: ") + daysText}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(900, 600);
        // Nothing pinned by the case before.
        prefs = scope->addHolder(new PreferencesStore(dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".json"))));
        const std::size_t first = repository.calls.size();
        makeView({}, {createdField()});
        repository.answer(first, 1, 1);
        settle();
        ResourceFilterBar* bar = view->filterBar();
        c.apply(bar);
        settle();
        const std::string applied = lastBraxo();
        bar->togglePin(QStringLiteral("braxo_created"));
        QMenu menu;
        bar->chips()[0]->fillMenu(&menu);
        menu.findChild<QAction*>(QStringLiteral("filterChipRemove"))->trigger();
        settle();
        ASSERT_EQ(bar->chips().size(), 1u);
        ASSERT_FALSE(bar->chips()[0]->filter().isActive);
        EXPECT_EQ(bar->chips()[0]->text(), c.shown[0]);
        for (const auto& [language, index] : {std::pair{Language::ar, 1}, std::pair{Language::fr, 2}}) {
            selvo::testing::runTask(scope->setLanguage(language));
            EXPECT_TRUE(selvo::testing::waitUntil([&, index = index] {
                return bar->chips().size() == 1 && bar->chips()[0]->text() == c.shown[index];
            })) << bar->chips()[0]->text().toStdString();
        }
        bar->chips()[0]->tap();
        settle();
        EXPECT_EQ(lastBraxo(), applied);
        ASSERT_EQ(bar->chips().size(), 1u);
        EXPECT_TRUE(bar->chips()[0]->filter().isActive);
        EXPECT_EQ(bar->chips()[0]->text(), c.shown[2]);
    }
}

// A chip's menu open as the language changes stays open over the chip made
// anew, worded in the new language, on the entry it was on.
TEST_F(ResourceFilterBarTest, AChipsOpenMenuFollowsALanguageSwitch)
{
    makeView();
    repository.answer(0, 1, 1);
    settle();
    ResourceFilterBar* bar = view->filterBar();
    bar->applyFilter(QStringLiteral("name"), QStringLiteral("x"));
    settle();
    ASSERT_EQ(bar->chips().size(), 1u);
    bar->chips()[0]->tap();
    settle();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    menu->setActiveAction(menu->findChild<QAction*>(QStringLiteral("filterChipPin")));
    for (const auto& [language, pin] : {std::pair{Language::fr, QStringLiteral("Épingler")},
                                        std::pair{Language::ar, QStringLiteral("تثبيت")}}) {
        selvo::testing::runTask(scope->setLanguage(language));
        ASSERT_TRUE(selvo::testing::waitUntil([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu && bar->chips().size() == 1 && menu->parentWidget() == bar->chips()[0];
        }));
        ASSERT_NE(menu->activeAction(), nullptr);
        EXPECT_EQ(menu->activeAction()->objectName(), QStringLiteral("filterChipPin"));
        EXPECT_EQ(menu->activeAction()->text(), pin);
    }
    menu->close();
}

// The choice dialog of a chip: the arrows walk the choices and leave it open;
// Enter or Space answers the one reached, Escape keeps the chip's value.
TEST_F(ResourceFilterBarTest, ChoiceDialogWalksWithTheArrowsAndAnswersOnEnterOrSpace)
{
    struct Case {
        Language language;
        const char* start;  // the chip's value as the dialog opens
        std::vector<Qt::Key> walk;
        std::vector<int> checked;  // the choice checked after each key of the walk
        Qt::Key answer;
        const char* applied;
    };
    const Case cases[] = {
        {Language::en, "a", {Qt::Key_Down}, {1}, Qt::Key_Return, "d"},
        {Language::en, "a", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}, {1, 1, 0}, Qt::Key_Space, "a"},
        {Language::en, "a", {Qt::Key_Right}, {1}, Qt::Key_Enter, "d"},
        {Language::en, "d", {Qt::Key_Up}, {0}, Qt::Key_Return, "a"},
        {Language::ar, "a", {Qt::Key_Left}, {1}, Qt::Key_Return, "d"},
        {Language::ar, "a", {Qt::Key_Down, Qt::Key_Right}, {1, 0}, Qt::Key_Space, "a"},
        {Language::en, "a", {Qt::Key_Down}, {1}, Qt::Key_Escape, "a"},
        {Language::en, "d", {Qt::Key_Up}, {0}, Qt::Key_Escape, "d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language == Language::ar ? "ar " : "en ") + std::to_string(int(c.answer)));
        open(900, 600, c.language);
        prefs = scope->addHolder(new PreferencesStore(dir.filePath(QStringLiteral("preferences.json"))));
        const std::size_t first = repository.calls.size();
        makeView();
        repository.answer(first, 3, 3);
        settle();
        window->activateWindow();
        ResourceFilterBar* bar = view->filterBar();
        bar->applyFilter(QStringLiteral("status"), QString::fromLatin1(c.start));
        settle();
        bar->editFilter(QStringLiteral("braxo_status"));
        settle();
        ASSERT_NE(topRoute(), nullptr);
        ASSERT_EQ(topRoute()->objectName(), QStringLiteral("resourceChoiceDialog"));
        QPointer<Route> route = topRoute();
        auto choice = [&](int i) { return find<QRadioButton>(QStringLiteral("resourceChoice%1").arg(i)); };
        ASSERT_NE(choice(1), nullptr);
        const int current = c.start == std::string("d") ? 1 : 0;
        EXPECT_TRUE(choice(current)->hasFocus());  // the current value, checked
        EXPECT_TRUE(choice(current)->isChecked());
        for (std::size_t k = 0; k < c.walk.size(); ++k) {
            QTest::keyClick(QApplication::focusWidget(), c.walk[k]);
            settle();
            ASSERT_TRUE(route && !route->isCompleted()) << "closed by arrow " << k;
            EXPECT_TRUE(choice(c.checked[k])->isChecked()) << k;
            EXPECT_TRUE(choice(c.checked[k])->hasFocus()) << k;
        }
        EXPECT_NE(lastBraxo().find(std::string(R"("value":")") + c.start + "\""), std::string::npos);  // nothing applied while walking
        QTest::keyClick(QApplication::focusWidget(), c.answer);
        advance(400);
        EXPECT_TRUE(!route || route->isCompleted());
        EXPECT_NE(lastBraxo().find(std::string(R"({"field":"status","operation":"equals","value":")") + c.applied + "\""),
                  std::string::npos)
            << lastBraxo();
        EXPECT_EQ(bar->chips().size(), 1u);
    }
}

// An inactive pinned chip lies on the theme's secondary container as light as
// the theme made it (its own alpha, dimmed), not on a fixed stronger alpha.
TEST_F(ResourceFilterBarTest, AnInactiveChipKeepsTheThemesLightTint)
{
    auto* chip = new DynamicFilterChip(DynamicFilter{.id = QStringLiteral("braxo_name"), .label = QStringLiteral("Name"),
                                                     .value = QStringLiteral("x"), .isPinned = true, .isActive = false},
                                       {}, window.get());
    chip->move(20, 20);
    chip->show();
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return chip->isVisible() && chip->height() > 0; }));
    settle();
    expectTintAt(QPoint(20 + 6, 20 + chip->height() / 2),
                 timesOpacity(RootScope::themeOf(chip).colors.secondaryContainer, 0.6));
}

}  // namespace
}  // namespace selvo::ui
