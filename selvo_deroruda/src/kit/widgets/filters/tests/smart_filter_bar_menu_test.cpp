#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_bar_parts.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_menu_button.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_menu_pieces.h"
#include "selvo_deroruda/src/kit/widgets/filters/smart_filter_bar.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_filter_builder.h"
#include "selvo_deroruda/i18n/strings_g.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <QCoroTimer>

#include <array>
#include <memory>

namespace selvo::ui {
namespace {

using testing::KitFixture;

SavedFilterEntry saved(const char* id, const char* name)
{
    return {QString::fromLatin1(id), QString::fromUtf8(name)};
}

// A host list screen: owns its filters, saved filters and selection, and
// rebuilds the bar when asked, as the list screens do.
struct FakeHost {
    Json filters = Json::object();
    QStringList activeKeys;  // what isFilterActive answers, whatever the filters
    std::optional<QString> activeSavedId;
    QList<SavedFilterEntry> savedFilters;
    std::optional<int> itemCount;
    int selected = 0;
    QStringList tagEntries{QStringLiteral("VIP"), QStringLiteral("جديد")};

    int stateChanges = 0;
    QList<QList<SavedFilterEntry>> savedFiltersChanges;
    QList<std::pair<QString, bool>> toggled;
    QList<bool> selectionChanges;
    QStringList opened;
    QList<std::optional<SavedFilterEntry>> createAnswers;  // next answers of the editor
    int editorCalls = 0;
    SmartFilterBar* bar = nullptr;

    SmartFilterBarHost make(QStringList available)
    {
        SmartFilterBarHost h;
        h.filterConfigProvider.configs = {
            {QStringLiteral("date"), {QStringLiteral("التاريخ"), QStringLiteral("event")}},
            {QStringLiteral("tag"), {QStringLiteral("الوسوم"), QStringLiteral("sell")}},
            {QStringLiteral("status"), {QStringLiteral("الحالة"), {}}}};
        h.availableFilters = std::move(available);
        h.filters = [this] { return filters; };
        h.isFilterActive = [this](const QString& key, const Json&) { return activeKeys.contains(key); };
        h.getActiveSavedFilterId = [this](const Json&) { return activeSavedId; };
        h.buildFilterChip = [](const QString& key, QWidget* parent) {
            auto* chip = new QPushButton(key, parent);
            chip->setFixedSize(70, 38);
            return chip;
        };
        h.savedFilters = [this] { return savedFilters; };
        h.onSavedFiltersChanged = [this](QList<SavedFilterEntry> list) {
            savedFiltersChanges.append(list);
            savedFilters = std::move(list);
        };
        h.selectedCount = [this] { return selected; };
        h.itemCount = [this] { return itemCount; };
        h.onSelectionChanged = [this](bool all) {
            selectionChanges.append(all);
            selected = all ? itemCount.value_or(0) : 0;
        };
        h.onStateChanged = [this] {
            ++stateChanges;
            if (bar)
                bar->refresh();
        };
        h.onCreateSavedFilter = [this](QWidget*, std::optional<SavedFilterEntry>)
            -> QCoro::Task<std::optional<SavedFilterEntry>> {
            ++editorCalls;
            QTimer wait;
            wait.setSingleShot(true);
            wait.start(1);
            co_await wait;
            auto answer = createAnswers.isEmpty() ? std::nullopt : createAnswers.takeFirst();
            co_return answer;
        };
        h.onOpenProductFilter = [this](QWidget* context) -> QCoro::Task<> {
            opened.append(QStringLiteral("product:") + context->objectName());
            co_return;
        };
        h.onOpenDateFilter = [this](QWidget* context) {
            opened.append(QStringLiteral("date:") + context->objectName());
        };
        h.getFilterSubmenuItems = [this](const QString& key, QWidget*) {
            QList<QAction*> entries;
            if (key == QLatin1String("tag"))
                for (const QString& text : tagEntries)
                    entries.append(new QAction(text));
            return entries;
        };
        h.onSavedFilterToggled = [this](const SavedFilterEntry& s, bool on) { toggled.append({s.id, on}); };
        return h;
    }
};

class SmartFilterBarMenuTest : public KitFixture {
protected:
    void SetUp() override
    {
        KitFixture::SetUp();
        store = std::make_unique<PreferencesStore>(dir.filePath(QStringLiteral("prefs.json")));
    }
    void TearDown() override
    {
        KitFixture::TearDown();
        store.reset();
    }

    SmartFilterBar* makeBar(FakeHost& host, QStringList available, QWidget* parent = nullptr)
    {
        if (!parent) {
            parent = window.get();
            if (!parent->layout()) {
                auto* column = new QVBoxLayout(parent);
                column->setContentsMargins(8, 8, 8, 8);
                column->addStretch(1);
            }
        }
        auto* bar = new SmartFilterBar(host.make(std::move(available)), store.get(), parent);
        host.bar = bar;
        if (auto* column = qobject_cast<QVBoxLayout*>(parent->layout()))
            column->insertWidget(column->count() - 1, bar);
        settle();
        EXPECT_FALSE(bar->isLoading());
        return bar;
    }

    // A page of the window for a bar to stand on.
    std::unique_ptr<QWidget> barPage()
    {
        auto page = std::make_unique<QWidget>(window.get());
        page->setLayout(new QVBoxLayout);
        page->layout()->addItem(new QSpacerItem(0, 0));
        page->show();
        return page;
    }

    static QMenu* openMenu(SmartFilterBar* bar)
    {
        bar->menuButton()->openMenu();
        settle();
        return bar->menuButton()->menu();
    }

    // The menu's entries as shown: texts, "—" for dividers.
    static QStringList entries(QMenu* menu)
    {
        QStringList out;
        for (QAction* a : menu->actions())
            out.append(a->isSeparator() ? QStringLiteral("—") : a->text());
        return out;
    }

    template <typename T>
    static T* rowPart(QMenu* menu, const QString& action, const QString& name = {})
    {
        auto* entry = menu->findChild<QWidgetAction*>(action);
        return entry ? entry->defaultWidget()->findChild<T*>(name) : nullptr;
    }

    void storePins(const char* keys, const char* savedIds)
    {
        store->setString(QString::fromLatin1(pinned_filters::filtersKey), QString::fromLatin1(keys));
        store->setString(QString::fromLatin1(pinned_filters::savedFiltersKey), QString::fromLatin1(savedIds));
    }
    [[nodiscard]] QString stored(const char* key) const
    {
        return PreferencesStore(store->filePath()).getString(QString::fromLatin1(key)).value_or(QString());
    }

    [[nodiscard]] QStringList chipNames(SmartFilterBar* bar) const
    {
        QStringList names;
        QLayout* row = bar->findChild<FilterBarLayout*>()->row();
        for (int i = 0; i < row->count(); ++i)
            if (QWidget* w = row->itemAt(i)->widget(); w && w->objectName().contains(QStringLiteral("Chip_")))
                names.append(w->objectName());
        return names;
    }

    QTemporaryDir dir;
    std::unique_ptr<PreferencesStore> store;
};

TEST_F(SmartFilterBarMenuTest, MenuListsKeysThenSavedFiltersAndToggles)
{
    storePins(R"(["date"])", R"([])");
    FakeHost host;
    host.activeKeys = {QStringLiteral("tag")};
    host.savedFilters = {saved("s1", "الدفع عند الاستلام"), saved("s2", "VIP")};
    host.activeSavedId = QStringLiteral("s1");
    SmartFilterBar* bar = makeBar(host, {QStringLiteral("date"), QStringLiteral("tag"), QStringLiteral("product")});

    click(bar->menuButton()->button());
    QMenu* menu = bar->menuButton()->menu();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(entries(menu), (QStringList{"All filters", "—", "التاريخ", "الوسوم", "product", "—",
                                          "Advanced filters (2)", "—", "الدفع عند الاستلام", "VIP"}));
    EXPECT_EQ(bar->menuButton()->button()->toolTip(), QStringLiteral("Filters"));

    // marks: tag active, date pinned; the applied saved filter is checked
    EXPECT_TRUE(rowPart<ActiveIndicator>(menu, QStringLiteral("filterMenuItem_tag")));
    EXPECT_FALSE(rowPart<ActiveIndicator>(menu, QStringLiteral("filterMenuItem_date")));
    EXPECT_TRUE(rowPart<PinButton>(menu, QStringLiteral("filterMenuItem_date"))->isPinned());
    EXPECT_EQ(rowPart<PinButton>(menu, QStringLiteral("filterMenuItem_date"))->toolTip(),
              QStringLiteral("Unpin"));
    EXPECT_EQ(rowPart<PinButton>(menu, QStringLiteral("filterMenuItem_tag"))->toolTip(), QStringLiteral("Pin"));
    EXPECT_TRUE(rowPart<ActiveIndicator>(menu, QStringLiteral("savedFilterMenuItem_s1")));
    EXPECT_FALSE(rowPart<ActiveIndicator>(menu, QStringLiteral("savedFilterMenuItem_s2")));
    EXPECT_EQ(rowPart<FilterIconButton>(menu, QStringLiteral("savedFilterMenuItem_s2"),
                                        QStringLiteral("deleteSavedFilterButton"))
                  ->toolTip(),
              QStringLiteral("Delete"));

    // a key with submenu entries opens them; the others are plain entries
    auto* tag = menu->findChild<FilterMenuItem*>(QStringLiteral("filterMenuItem_tag"));
    ASSERT_TRUE(tag->menu());
    EXPECT_EQ(entries(tag->menu()), (QStringList{"VIP", "جديد"}));
    EXPECT_FALSE(menu->findChild<FilterMenuItem*>(QStringLiteral("filterMenuItem_date"))->menu());

    click(bar->menuButton()->button());
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(SmartFilterBarMenuTest, ChoosingAKeyClosesTheMenuAndOpensItsPicker)
{
    FakeHost host;
    SmartFilterBar* bar =
        makeBar(host, {QStringLiteral("date"), QStringLiteral("product"), QStringLiteral("status")});
    for (const char* key : {"product", "date", "status"}) {
        SCOPED_TRACE(key);
        QMenu* menu = openMenu(bar);
        menu->findChild<QAction*>(QStringLiteral("filterMenuItem_") + QLatin1String(key))->trigger();
        settle();
        EXPECT_FALSE(menu->isVisible());
    }
    EXPECT_EQ(host.opened, (QStringList{"product:smartFilterBar", "date:smartFilterBar"}));
    EXPECT_EQ(host.stateChanges, 0);
}

TEST_F(SmartFilterBarMenuTest, WithoutKeysOrSavedFiltersTheMenuOffersCreation)
{
    FakeHost host;
    SmartFilterBar* bar = makeBar(host, {});
    QMenu* menu = openMenu(bar);
    EXPECT_EQ(entries(menu), (QStringList{"—", "Advanced filters", "—", "No saved filters - click to create one"}));
    EXPECT_EQ(rowPart<FilterIconButton>(menu, QStringLiteral("menuSectionHeader"),
                                        QStringLiteral("createSavedFilterButton"))
                  ->toolTip(),
              QStringLiteral("Create a new filter"));

    // the empty entry and the header's add button both start the editor;
    // cancelling it changes nothing, a new filter is appended unpinned
    struct Case {
        bool fromHeaderButton;
        std::optional<SavedFilterEntry> answer;
    } cases[] = {{false, saved("n1", "جديد")}, {true, std::nullopt}, {true, saved("n2", "ثاني")}};
    QList<SavedFilterEntry> expected;
    int changes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fromHeaderButton);
        menu = openMenu(bar);
        host.createAnswers = {c.answer};
        const int calls = host.editorCalls;
        const int states = host.stateChanges;
        if (c.fromHeaderButton)
            click(menu->findChild<FilterIconButton*>(QStringLiteral("createSavedFilterButton")));
        else
            menu->findChild<QAction*>(QStringLiteral("noSavedFiltersEntry"))->trigger();
        EXPECT_FALSE(menu->isVisible());
        // The editor has answered and the menu taken its answer in.
        EXPECT_TRUE(selvo::testing::waitUntil([&] {
            return host.editorCalls == calls + 1 && host.createAnswers.isEmpty()
                && host.stateChanges == states + (c.answer ? 1 : 0);
        }));
        settle();
        EXPECT_EQ(host.editorCalls, calls + 1);
        if (c.answer) {
            expected.append(*c.answer);
            ++changes;
        }
        EXPECT_EQ(host.savedFiltersChanges.size(), changes);
        EXPECT_EQ(host.savedFilters, expected);
        EXPECT_EQ(host.stateChanges, states + (c.answer ? 1 : 0));
    }
    EXPECT_EQ(stored(pinned_filters::savedFiltersKey), QString());
    EXPECT_EQ(host.toggled.size(), 0);
    EXPECT_EQ(entries(openMenu(bar)).mid(1, 1), QStringList{"Advanced filters (2)"});
}

TEST_F(SmartFilterBarMenuTest, PinningKeepsTheMenuOpenAndReachesEveryBar)
{
    FakeHost orders;
    SmartFilterBar* ordersBar =
        makeBar(orders, {QStringLiteral("date"), QStringLiteral("tag"), QStringLiteral("status")});
    QMenu* menu = openMenu(ordersBar);
    auto* pin = rowPart<PinButton>(menu, QStringLiteral("filterMenuItem_status"));
    click(pin);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(pin->isPinned());
    EXPECT_EQ(orders.stateChanges, 1);
    EXPECT_EQ(chipNames(ordersBar), QStringList{"filterChip_status"});
    EXPECT_EQ(stored(pinned_filters::filtersKey), QStringLiteral(R"(["status"])"));
    menu->close();

    // the products list offers "status" too and reads the same store
    FakeHost products;
    QWidget other;
    other.setLayout(new QVBoxLayout);
    other.layout()->addItem(new QSpacerItem(0, 0));
    SmartFilterBar* productsBar = makeBar(products, {QStringLiteral("date"), QStringLiteral("status")}, &other);
    EXPECT_EQ(productsBar->pinned().pinnedFilters, QStringList{"status"});
    EXPECT_EQ(chipNames(productsBar), QStringList{"filterChip_status"});
}

TEST_F(SmartFilterBarMenuTest, SavedFilterChipsFollowPinsAndActivation)
{
    storePins("[]", R"(["s2","gone"])");
    FakeHost host;
    host.savedFilters = {saved("s1", "الكل"), saved("s2", "VIP"), saved("s3", "مرتجع")};
    host.activeSavedId = QStringLiteral("s1");
    SmartFilterBar* bar = makeBar(host, {QStringLiteral("date")});
    // a pinned id that no longer exists is not shown
    EXPECT_EQ(chipNames(bar), (QStringList{"savedFilterChip_s1", "savedFilterChip_s2"}));

    auto* active = find<SavedFilterChip>(QStringLiteral("savedFilterChip_s1"));
    auto* pinned = find<SavedFilterChip>(QStringLiteral("savedFilterChip_s2"));
    const ColorScheme& c = scope->theme().colors;
    EXPECT_EQ(active->fillColor(), c.primaryContainer);
    EXPECT_EQ(active->textColor(), c.onPrimaryContainer);
    EXPECT_EQ(pinned->fillColor(), withOpacity(c.primaryContainer, 0.2));
    EXPECT_EQ(active->closeButton()->toolTip(), QStringLiteral("Deactivate"));
    EXPECT_EQ(pinned->closeButton()->toolTip(), QStringLiteral("Remove"));
    EXPECT_EQ(active->height(), 38);

    // pinning s3 from the menu keeps the stale id stored
    QMenu* menu = openMenu(bar);
    click(rowPart<PinButton>(menu, QStringLiteral("savedFilterMenuItem_s3")));
    EXPECT_EQ(stored(pinned_filters::savedFiltersKey), QStringLiteral(R"(["s2","gone","s3"])"));
    EXPECT_EQ(host.stateChanges, 1);
    menu->close();

    // closing a pinned-only chip unpins it without asking the host to rebuild
    click(find<SavedFilterChip>(QStringLiteral("savedFilterChip_s2"))->closeButton());
    EXPECT_EQ(stored(pinned_filters::savedFiltersKey), QStringLiteral(R"(["gone","s3"])"));
    EXPECT_EQ(chipNames(bar), (QStringList{"savedFilterChip_s1", "savedFilterChip_s3"}));
    EXPECT_EQ(host.stateChanges, 1);

    // closing the active chip removes the filter; tapping another applies it
    click(find<SavedFilterChip>(QStringLiteral("savedFilterChip_s1"))->closeButton());
    click(find<SavedFilterChip>(QStringLiteral("savedFilterChip_s3")));
    EXPECT_EQ(host.toggled, (QList<std::pair<QString, bool>>{{"s1", false}, {"s3", true}}));
    EXPECT_EQ(host.stateChanges, 3);

    // choosing the active one in the menu removes it too
    menu = openMenu(bar);
    menu->findChild<QAction*>(QStringLiteral("savedFilterMenuItem_s1"))->trigger();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(host.toggled.last(), (std::pair<QString, bool>{"s1", false}));
}

TEST_F(SmartFilterBarMenuTest, DeletingASavedFilterAsksFirst)
{
    enum class Answer { confirm, cancel, dismiss };
    struct Case {
        const char* name;
        bool pinned;
        bool active;
        Answer answer;
    } cases[] = {
        {"pinned, confirmed", true, false, Answer::confirm},
        {"active, confirmed", false, true, Answer::confirm},
        {"pinned and active, cancelled", true, true, Answer::cancel},
        {"pinned, dismissed", true, false, Answer::dismiss},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storePins("[]", c.pinned ? R"(["s1","s2"])" : R"(["s2"])");
        FakeHost host;
        host.savedFilters = {saved("s1", "VIP"), saved("s2", "COD")};
        host.filters = Json::object({{"savedFilterId", c.active ? "s1" : ""}});
        if (c.active)
            host.activeSavedId = QStringLiteral("s1");
        const std::unique_ptr<QWidget> page = barPage();
        SmartFilterBar* bar = makeBar(host, {}, page.get());

        QMenu* menu = openMenu(bar);
        click(rowPart<FilterIconButton>(menu, QStringLiteral("savedFilterMenuItem_s1"),
                                        QStringLiteral("deleteSavedFilterButton")));
        EXPECT_FALSE(menu->isVisible());
        ASSERT_TRUE(topRoute());
        EXPECT_EQ(find<QLabel>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Delete filter"));
        EXPECT_EQ(find<QLabel>(QStringLiteral("dialogMessage"))->text(), QStringLiteral("Delete the filter \"VIP\"?"));
        EXPECT_EQ(find<QPushButton>(QStringLiteral("deleteDialogCancel"))->text(), QStringLiteral("Cancel"));
        if (c.answer == Answer::cancel) {
            // The question, the bar's button and its chips read in the language switched to meanwhile.
            selvo::testing::runTask(scope->setLanguage(Language::fr));
            settle();
            EXPECT_EQ(find<QLabel>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Supprimer le filtre"));
            EXPECT_EQ(find<QLabel>(QStringLiteral("dialogMessage"))->text(), QStringLiteral("Supprimer le filtre « VIP » ?"));
            EXPECT_EQ(find<QPushButton>(QStringLiteral("deleteDialogCancel"))->text(), QStringLiteral("Annuler"));
            EXPECT_EQ(bar->menuButton()->button()->toolTip(), QStringLiteral("Filtres"));
            selvo::testing::runTask(scope->setLanguage(Language::en));
            settle();
        }
        if (c.answer == Answer::confirm)
            click(find<QPushButton>(QStringLiteral("deleteDialogConfirm")));
        else if (c.answer == Answer::cancel)
            click(find<QPushButton>(QStringLiteral("deleteDialogCancel")));
        else
            topRoute()->dismiss();
        advance(400);

        const Json filtersBefore = host.filters;
        if (c.answer == Answer::confirm) {
            EXPECT_EQ(host.savedFiltersChanges, (QList<QList<SavedFilterEntry>>{{saved("s2", "COD")}}));
            EXPECT_EQ(stored(pinned_filters::savedFiltersKey), QStringLiteral(R"(["s2"])"));
            EXPECT_EQ(host.stateChanges, c.active ? 1 : 0);
        } else {
            EXPECT_TRUE(host.savedFiltersChanges.isEmpty());
            EXPECT_EQ(stored(pinned_filters::savedFiltersKey),
                      QString::fromLatin1(c.pinned ? R"(["s1","s2"])" : R"(["s2"])"));
            EXPECT_EQ(host.stateChanges, 0);
        }
        EXPECT_TRUE(host.toggled.isEmpty());
        EXPECT_EQ(host.filters, filtersBefore);
        host.bar = nullptr;
    }
}

// From the keys, the delete question deletes only from its Delete: Enter where
// it opened deletes nothing, Tab reaches Cancel then Delete (from the right in
// Arabic), Enter answers the button reached, Escape keeps the filter and the
// focus goes back to the filters' button.
TEST_F(SmartFilterBarMenuTest, TheDeleteQuestionDeletesOnlyFromItsDeleteButton)
{
    struct Case {
        const char* name;
        Language language;
        int tabs;  // before the last key
        Qt::Key last;
        bool deleted;
    } cases[] = {
        {"Enter where it opened, then Escape", Language::en, 0, Qt::Key_Escape, false},
        {"Enter on Cancel", Language::fr, 1, Qt::Key_Return, false},
        {"Enter on Delete", Language::ar, 2, Qt::Key_Return, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selvo::testing::runTask(scope->setLanguage(c.language));
        settle();
        FakeHost host;
        host.savedFilters = {saved("s1", "VIP"), saved("s2", "COD")};
        const std::unique_ptr<QWidget> page = barPage();
        SmartFilterBar* bar = makeBar(host, {}, page.get());
        bar->menuButton()->button()->setFocus(Qt::TabFocusReason);
        click(bar->menuButton()->button());
        QMenu* menu = bar->menuButton()->menu();
        ASSERT_TRUE(menu && menu->isVisible());
        click(rowPart<FilterIconButton>(menu, QStringLiteral("savedFilterMenuItem_s1"),
                                        QStringLiteral("deleteSavedFilterButton")));
        advance(300);
        QPointer<Route> question = topRoute();
        ASSERT_TRUE(question);
        auto* cancel = find<QPushButton>(QStringLiteral("deleteDialogCancel"));
        auto* confirm = find<QPushButton>(QStringLiteral("deleteDialogConfirm"));
        ASSERT_TRUE(cancel && confirm);
        const auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };

        key(Qt::Key_Return);  // an Enter meant for the screen below
        advance(300);
        ASSERT_TRUE(question && !question->isCompleted());
        EXPECT_TRUE(host.savedFiltersChanges.isEmpty());

        QStringList walked;
        for (int i = 0; i < c.tabs; ++i) {
            key(Qt::Key_Tab);
            walked << QApplication::focusWidget()->objectName();
        }
        EXPECT_EQ(walked, QStringList({"deleteDialogCancel", "deleteDialogConfirm"}).mid(0, c.tabs));
        const bool rightToLeft = c.language == Language::ar;
        EXPECT_EQ(cancel->mapToGlobal(QPoint()).x() > confirm->mapToGlobal(QPoint()).x(), rightToLeft);
        key(c.last);
        advance(400);
        EXPECT_FALSE(question);
        EXPECT_EQ(host.savedFiltersChanges, c.deleted ? (QList<QList<SavedFilterEntry>>{{saved("s2", "COD")}})
                                                      : QList<QList<SavedFilterEntry>>{});
        EXPECT_EQ(QApplication::focusWidget(), bar->menuButton()->button());
        host.bar = nullptr;
    }
    selvo::testing::runTask(scope->setLanguage(Language::en));
}

TEST_F(SmartFilterBarMenuTest, TheDeleteDialogClosesWithItsBar)
{
    FakeHost host;
    host.savedFilters = {saved("s1", "VIP")};
    QWidget* page = new QWidget(window.get());
    page->setLayout(new QVBoxLayout);
    page->layout()->addItem(new QSpacerItem(0, 0));
    page->show();
    SmartFilterBar* bar = makeBar(host, {}, page);
    QMenu* menu = openMenu(bar);
    click(rowPart<FilterIconButton>(menu, QStringLiteral("savedFilterMenuItem_s1"),
                                    QStringLiteral("deleteSavedFilterButton")));
    ASSERT_TRUE(topRoute());
    host.bar = nullptr;
    delete page;
    advance(400);
    EXPECT_EQ(topRoute(), nullptr);
    EXPECT_EQ(find<QPushButton>(QStringLiteral("deleteDialogConfirm")), nullptr);
    EXPECT_TRUE(host.savedFiltersChanges.isEmpty());
}

// A chip opening a kit menu: a button under which the panel hangs.
class KitMenuChip final : public QWidget {
public:
    KitMenuChip(const QString& key, QWidget* panel, QWidget* parent) : QWidget(parent)
    {
        auto* controller = new MenuController(this);
        auto* opener = new QPushButton(key);
        opener->setObjectName(key);
        QObject::connect(opener, &QPushButton::clicked, controller, &MenuController::toggle);
        m_menu = new Menu(opener, panel, controller, this);
        (new QVBoxLayout(this))->addWidget(m_menu);
    }
    // The menu hands its panel back while the chip is still whole.
    ~KitMenuChip() override { delete m_menu; }

private:
    Menu* m_menu;
};

// A language switch while a menu of the bar is open: it stays open (or opens
// again from the chip made anew), worded in the new language, the entry the
// merchant was on still current.
TEST_F(SmartFilterBarMenuTest, AnOpenMenuFollowsALanguageSwitchAndKeepsItsEntry)
{
    // One of the texts the chips word their menus with, in the language shown.
    const auto word = [](const QWidget* w, int i) {
        const auto& g = RootScope::translationsOf(w).g();
        return std::array{g.clear(), g.apply(), g.cancel()}[std::size_t(i)];
    };
    // A chip opening a pop-up menu of three entries, and one opening a kit menu of three buttons.
    const auto popUpChip = [word](const QString& key, QWidget* parent) -> QWidget* {
        auto* chip = new QPushButton(key, parent);
        auto* menu = new QMenu(chip);
        opensMenuUnder(chip, menu, [menu, chip, word] {
            menu->clear();
            for (int i = 0; i < 3; ++i)
                menu->addAction(word(chip, i));
        });
        return chip;
    };
    const auto kitMenuChip = [word](const QString& key, QWidget* parent) -> QWidget* {
        auto* panel = new QWidget;
        auto* column = new QVBoxLayout(panel);
        for (int i = 0; i < 3; ++i) {
            auto* entry = new QPushButton(word(parent, i));
            entry->setObjectName(QStringLiteral("entry%1").arg(i));
            column->addWidget(entry);
        }
        return new KitMenuChip(key, panel, parent);
    };
    enum class Kind { funnel, popUp, kitMenu };
    for (Kind kind : {Kind::funnel, Kind::popUp, Kind::kitMenu}) {
        SCOPED_TRACE(int(kind));
        open(900, 600);
        FakeHost host;
        host.activeKeys = {QStringLiteral("tag")};
        SmartFilterBarHost h = host.make({QStringLiteral("tag"), QStringLiteral("status")});
        if (kind == Kind::popUp)
            h.buildFilterChip = popUpChip;
        else if (kind == Kind::kitMenu)
            h.buildFilterChip = kitMenuChip;
        auto* column = new QVBoxLayout(window.get());
        auto* bar = new SmartFilterBar(std::move(h), store.get(), window.get());
        column->addWidget(bar);
        column->addStretch(1);
        settle();
        const auto chip = [bar] { return bar->findChild<QWidget*>(QStringLiteral("filterChip_tag")); };
        ASSERT_NE(chip(), nullptr);
        // Opened, the second entry current.
        const auto popUp = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
        if (kind == Kind::funnel) {
            bar->menuButton()->openMenu();
        } else if (kind == Kind::popUp) {
            static_cast<QPushButton*>(chip())->click();
        } else {
            chip()->findChild<QPushButton*>(QStringLiteral("tag"))->click();
        }
        settle();
        if (kind == Kind::kitMenu) {
            QWidget* entry = find<QPushButton>(QStringLiteral("entry1"));
            ASSERT_NE(entry, nullptr);
            entry->setFocus();
        } else if (kind == Kind::popUp) {
            ASSERT_NE(popUp(), nullptr);
            popUp()->setActiveAction(popUp()->actions().value(1));
        }
        // The funnel's rows are widgets: the one the pointer is over stays under it.
        selvo::testing::runTask(scope->setLanguage(Language::fr));
        settle();
        settle();
        if (kind == Kind::kitMenu) {
            auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
            ASSERT_NE(focused, nullptr);
            EXPECT_EQ(focused->objectName(), QStringLiteral("entry1"));
            EXPECT_TRUE(focused->isVisible());
            EXPECT_EQ(focused->text(), RootScope::translationsOf(bar).g().apply());
            EXPECT_TRUE(chip()->findChild<Menu*>()->controller()->isOpen());
            EXPECT_EQ(Menu::controllerOf(focused), chip()->findChild<Menu*>()->controller());
        } else {
            QMenu* menu = popUp();
            ASSERT_NE(menu, nullptr) << "closed by the switch";
            if (kind == Kind::funnel) {
                EXPECT_EQ(menu, bar->menuButton()->menu());
                const QStringList labels = [menu] {
                    QStringList texts;
                    for (QLabel* label : menu->findChildren<QLabel*>())
                        if (label->isVisible())
                            texts.append(label->text());
                    return texts;
                }();
                EXPECT_TRUE(labels.contains(RootScope::translationsOf(bar).filterBuilder().bar().allFilters()))
                    << labels.join(u'|').toStdString();
            } else {
                EXPECT_EQ(menu->parentWidget(), chip());
                EXPECT_EQ(entries(menu), (QStringList{word(bar, 0), word(bar, 1), word(bar, 2)}));
                EXPECT_EQ(menu->activeAction(), menu->actions().value(1));
            }
            menu->close();
        }
        window.reset();
    }
}

// The funnel's menu walked by the keys, its current row in the menu or in a
// filter's submenu: a language switch fills it anew in the new words and the
// merchant's row stays current, so the next key goes on from it.
TEST_F(SmartFilterBarMenuTest, TheFunnelsCurrentRowStaysThroughALanguageSwitch)
{
    struct Case {
        const char* name;
        int downs;     // in the funnel's menu
        bool intoSub;  // on to the tag filter's row, then Right into its submenu and one Down
    } cases[] = {{"a row of the menu", 3, false}, {"a row of a filter's submenu", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selvo::testing::runTask(scope->setLanguage(Language::en));
        open(900, 600);
        FakeHost host;
        host.savedFilters = {saved("s1", "VIP")};
        SmartFilterBar* bar = makeBar(host, {QStringLiteral("date"), QStringLiteral("tag"), QStringLiteral("status")});
        // Gone before its host: the next case's language switch would reach it.
        const std::unique_ptr<SmartFilterBar> ownBar(bar);
        bar->menuButton()->button()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(bar->menuButton()->button(), Qt::Key_Space);
        settle();
        QMenu* menu = bar->menuButton()->menu();
        ASSERT_TRUE(menu->isVisible());
        for (int i = 0; i < c.downs; ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        for (int i = 0; c.intoSub && i < 8 && menu->activeAction()->objectName() != QLatin1String("filterMenuItem_tag"); ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        ASSERT_NE(menu->activeAction(), nullptr);
        const QString row = menu->activeAction()->objectName();
        QString subRow;
        if (c.intoSub) {
            ASSERT_EQ(row, QStringLiteral("filterMenuItem_tag"));
            QTest::keyClick(menu, Qt::Key_Right);
            settle();
            QMenu* sub = menu->activeAction()->menu();
            ASSERT_TRUE(sub && sub->isVisible());
            QTest::keyClick(sub, Qt::Key_Down);
            ASSERT_NE(sub->activeAction(), nullptr);
            subRow = sub->activeAction()->text();
        }

        selvo::testing::runTask(scope->setLanguage(Language::fr));
        settle();
        settle();
        ASSERT_TRUE(menu->isVisible()) << "closed by the switch";
        ASSERT_NE(menu->activeAction(), nullptr);
        EXPECT_EQ(menu->activeAction()->objectName(), row);
        if (c.intoSub) {
            QMenu* sub = menu->activeAction()->menu();
            ASSERT_TRUE(sub && sub->isVisible()) << "the submenu closed";
            ASSERT_NE(sub->activeAction(), nullptr);
            EXPECT_EQ(sub->activeAction()->text(), subRow);
            EXPECT_EQ(QApplication::activePopupWidget(), sub);
            sub->close();
        } else {
            QTest::keyClick(menu, Qt::Key_Down);
            ASSERT_NE(menu->activeAction(), nullptr);
            EXPECT_NE(menu->activeAction()->objectName(), row) << "the keys go on from it";
        }
        menu->close();
        settle();
    }
    selvo::testing::runTask(scope->setLanguage(Language::en));
}

TEST_F(SmartFilterBarMenuTest, ActiveKeysFollowOnlyAChangedFiltersValue)
{
    FakeHost host;
    host.filters = Json::object({{"tag", "vip"}});
    host.activeKeys = {QStringLiteral("tag")};
    SmartFilterBar* bar = makeBar(host, {QStringLiteral("tag"), QStringLiteral("status")});
    EXPECT_EQ(bar->activeFilterKeys(), QStringList{"tag"});

    // an equal value (members in another order) keeps the computed keys; the
    // chips are worked out afresh on every build
    host.filters = Json::parse(R"({"tag":"vip"})");
    host.activeKeys = {QStringLiteral("status")};
    bar->refresh();
    EXPECT_EQ(bar->activeFilterKeys(), QStringList{"tag"});
    EXPECT_TRUE(rowPart<ActiveIndicator>(openMenu(bar), QStringLiteral("filterMenuItem_tag")));
    bar->menuButton()->closeMenu();
    EXPECT_EQ(chipNames(bar), QStringList{"filterChip_status"});

    host.filters = Json::object({{"status", "new"}});
    bar->refresh();
    EXPECT_EQ(bar->activeFilterKeys(), QStringList{"status"});
}

TEST_F(SmartFilterBarMenuTest, SelectAllFollowsTheHostsSelection)
{
    using V = SelectAllCheckbox::Value;
    struct Case {
        std::optional<int> items;
        int selected;
        V shown;
        bool clickSelectsAll;
    } cases[] = {
        {std::nullopt, 0, {false, false}, true},  // no items given: "all" is none
        {0, 0, {false, false}, true},
        {3, 1, {false, true}, true},
        {3, 3, {true, true}, false},
    };
    FakeHost host;
    SmartFilterBar* bar = makeBar(host, {});
    auto* box = find<SelectAllCheckbox>(QStringLiteral("selectAllCheckbox"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items.value_or(-1) * 10 + c.selected);
        host.itemCount = c.items;
        host.selected = c.selected;
        host.selectionChanges.clear();
        bar->refresh();
        EXPECT_EQ((V{box->checkState() == Qt::Checked, box->isTristate()}), c.shown);
        click(box);
        EXPECT_EQ(host.selectionChanges, QList<bool>{c.clickSelectsAll});
        // the box shows what the host selected, never a mixed state of its own
        const bool all = c.items && *c.items > 0 && host.selected == *c.items;
        EXPECT_EQ(box->checkState(), all ? Qt::Checked : Qt::Unchecked);
    }
    EXPECT_EQ(SelectAllCheckbox::valueFor(true, std::nullopt), (V{true, false}));
    EXPECT_EQ(SelectAllCheckbox::valueFor(true, 0), (V{false, false}));
}

TEST_F(SmartFilterBarMenuTest, NarrowWindowsTightenTheRow)
{
    struct Case {
        int width;
        bool narrow;
        int chipGap;    // between two host chips
        int otherGap;   // between select-all and the funnel
        int funnel;
        int chipFont;
    } cases[] = {{800, false, 2, 2, 20, 14}, {599, true, 4, 0, 18, 12}, {600, false, 2, 2, 20, 14}};
    storePins(R"(["date","tag"])", R"(["s1"])");
    FakeHost host;
    host.savedFilters = {saved("s1", "VIP")};
    SmartFilterBar* bar = makeBar(host, {QStringLiteral("date"), QStringLiteral("tag")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        window->resize(c.width, 500);
        settle();
        EXPECT_EQ(bar->isNarrow(), c.narrow);
        auto* date = find<QWidget>(QStringLiteral("filterChip_date"));
        auto* tag = find<QWidget>(QStringLiteral("filterChip_tag"));
        EXPECT_EQ(tag->x() - (date->x() + date->width()), c.chipGap);
        QWidget* box = find<QWidget>(QStringLiteral("selectAllCheckbox"));
        EXPECT_EQ(bar->menuButton()->x() - (box->x() + box->width()), c.otherGap);
        EXPECT_EQ(bar->menuButton()->button()->glyphSize(), c.funnel);
        auto* chip = find<SavedFilterChip>(QStringLiteral("savedFilterChip_s1"));
        EXPECT_EQ(chip->label()->font().pixelSize(), c.chipFont);
        if (c.narrow)
            shot(QStringLiteral("smart_filter_bar_narrow"));
    }
}

TEST_F(SmartFilterBarMenuTest, RightToLeftMenuHangsUnderTheFunnelsRightEdge)
{
    open(800, 420, Language::ar);
    storePins(R"(["date","status"])", R"(["s2"])");
    FakeHost host;
    host.activeKeys = {QStringLiteral("tag")};
    host.savedFilters = {saved("s1", "الدفع عند الاستلام"), saved("s2", "طلبات اليوم")};
    host.activeSavedId = QStringLiteral("s1");
    host.itemCount = 12;
    SmartFilterBar* bar = makeBar(host, {QStringLiteral("date"), QStringLiteral("tag"), QStringLiteral("status")});
    ASSERT_TRUE(bar->isRightToLeft());
    shot(QStringLiteral("smart_filter_bar_ar"));

    QMenu* menu = openMenu(bar);
    EXPECT_TRUE(menu->isRightToLeft());
    const QWidget* anchor = bar->menuButton();
    const QPoint corner = anchor->mapToGlobal(QPoint(anchor->width(), anchor->height()));
    EXPECT_EQ(menu->geometry().right() + 1, corner.x());
    EXPECT_EQ(menu->geometry().top(), corner.y());
    selvo::testing::saveScreenshot(menu, QStringLiteral("smart_filter_bar_menu_ar"));
    click(rowPart<FilterIconButton>(menu, QStringLiteral("savedFilterMenuItem_s1"),
                                    QStringLiteral("deleteSavedFilterButton")));
    advance(400);
    shot(QStringLiteral("smart_filter_bar_delete_ar"));
}

TEST_F(SmartFilterBarMenuTest, RightToLeftSubmenusMirrorTheirChevronAndEntries)
{
    open(800, 420, Language::ar);
    FakeHost host;
    host.tagEntries.clear();
    for (int i = 1; i <= 58; ++i)  // as long as the wilaya list: it takes several columns
        host.tagEntries.append(QStringLiteral("%1 ولاية").arg(i, 2, 10, QLatin1Char('0')));
    SmartFilterBar* bar = makeBar(host, {QStringLiteral("date"), QStringLiteral("tag")});
    QMenu* menu = openMenu(bar);
    auto* tag = menu->findChild<FilterMenuItem*>(QStringLiteral("filterMenuItem_tag"));
    ASSERT_TRUE(tag && tag->menu());
    EXPECT_TRUE(rowPart<QWidget>(menu, QStringLiteral("filterMenuItem_tag"), QStringLiteral("submenuChevron"))
                    ->isRightToLeft());
    QMenu* sub = tag->menu();
    sub->popup(menu->geometry().topLeft());
    settle();
    ASSERT_TRUE(sub->isVisible());
    EXPECT_TRUE(sub->isRightToLeft());
    // one column, starting at the top, so 01 sits at the top right and nothing runs left to right
    const QList<QAction*> entries = sub->actions();
    ASSERT_EQ(entries.size(), 58);
    const QRect first = sub->actionGeometry(entries.first());
    EXPECT_LE(sub->height(), sub->screen()->availableGeometry().height());
    for (QAction* entry : entries)
        EXPECT_EQ(sub->actionGeometry(entry).x(), first.x()) << entry->text().toStdString();
    EXPECT_LT(first.y(), sub->actionGeometry(entries.at(1)).y());
    selvo::testing::saveScreenshot(sub, QStringLiteral("smart_filter_bar_long_submenu_ar"));
    sub->close();
    menu->close();
    settle();
}

}  // namespace
}  // namespace selvo::ui
