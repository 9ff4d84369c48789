#include "selvo_deroruda/src/kit/widgets/filters/smart_filter_bar.h"

#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace selvo::ui {
namespace {

QStringList logged;
void captureFilterLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    logged.append(message);
}

class SmartFilterBarTest : public ::testing::Test {
protected:
    void SetUp() override { store = std::make_unique<PreferencesStore>(dir.filePath(QStringLiteral("prefs.json"))); }
    QTemporaryDir dir;
    std::unique_ptr<PreferencesStore> store;
};

TEST_F(SmartFilterBarTest, StoredPinnedSetsLoadLeniently)
{
    struct Case {
        std::optional<QString> stored;
        QStringList expected;
        bool logs;
    } cases[] = {
        {std::nullopt, {}, false},
        {QStringLiteral(R"(["date",5])"), {QStringLiteral("date"), QStringLiteral("5")}, false},
        {QStringLiteral(R"(["status","date","status"])"), {QStringLiteral("status"), QStringLiteral("date")}, false},
        {QStringLiteral("not json"), {}, true},
        {QStringLiteral(R"({"date":1})"), {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or(QStringLiteral("<absent>")).toStdString());
        store->remove(QString::fromLatin1(pinned_filters::filtersKey));
        if (c.stored)
            store->setString(QString::fromLatin1(pinned_filters::filtersKey), *c.stored);
        logged.clear();
        const auto previous = qInstallMessageHandler(captureFilterLog);
        const QStringList loaded = pinned_filters::loadPinnedFilters(store.get());
        qInstallMessageHandler(previous);
        EXPECT_EQ(loaded, c.expected);
        EXPECT_EQ(!logged.isEmpty(), c.logs);
        if (c.logs) {
            EXPECT_TRUE(logged.constFirst().startsWith(QStringLiteral("❌ Failed to load pinned filters: ")));
        }
    }
}

TEST_F(SmartFilterBarTest, PinsAreStoredInPinOrderAndSharedByBars)
{
    PinnedFilters pinned;
    pinned_filters::toggle(pinned.pinnedFilters, QStringLiteral("status"));
    pinned_filters::toggle(pinned.pinnedFilters, QStringLiteral("date"));
    pinned_filters::toggle(pinned.pinnedSavedFilters, QStringLiteral("s1"));
    pinned_filters::toggle(pinned.pinnedSavedFilters, QStringLiteral("s1"));
    pinned_filters::saveAll(store.get(), pinned);
    EXPECT_EQ(store->getString(QString::fromLatin1(pinned_filters::filtersKey)), QStringLiteral(R"(["status","date"])"));
    EXPECT_EQ(store->getString(QString::fromLatin1(pinned_filters::savedFiltersKey)), QStringLiteral("[]"));
    EXPECT_EQ(pinned_filters::loadAll(store.get()), pinned);
}

TEST_F(SmartFilterBarTest, DrawsNothingUntilLoadedThenShowsActiveAndPinnedChips)
{
    store->setString(QString::fromLatin1(pinned_filters::filtersKey), QStringLiteral(R"(["tag","gone"])"));
    store->setString(QString::fromLatin1(pinned_filters::savedFiltersKey), QStringLiteral(R"(["s2","deleted"])"));

    QList<std::pair<QString, bool>> toggled;
    SmartFilterBarHost host;
    host.availableFilters = {QStringLiteral("date"), QStringLiteral("tag"), QStringLiteral("status")};
    host.isFilterActive = [](const QString& key, const Json&) { return key == QLatin1String("status"); };
    host.getActiveSavedFilterId = [](const Json&) { return std::optional<QString>(QStringLiteral("s1")); };
    host.savedFilters = [] {
        return QList<SavedFilterEntry>{{QStringLiteral("s1"), QStringLiteral("One")},
                                       {QStringLiteral("s2"), QStringLiteral("Two")},
                                       {QStringLiteral("s3"), QStringLiteral("Three")}};
    };
    host.onSavedFilterToggled = [&](const SavedFilterEntry& f, bool on) { toggled.append({f.id, on}); };

    QWidget window;
    auto* bar = new SmartFilterBar(host, store.get(), &window);
    window.show();
    EXPECT_TRUE(bar->isLoading());
    EXPECT_EQ(bar->sizeHint(), QSize(0, 0));
    EXPECT_FALSE(bar->findChild<QWidget*>(QStringLiteral("filterMenuButton"))->isVisible());

    QCoreApplication::processEvents();
    ASSERT_FALSE(bar->isLoading());
    EXPECT_GT(bar->sizeHint().width(), 0);
    QStringList chips;
    QWidget* row = bar->findChild<QWidget*>(QStringLiteral("filterBarRow"));
    for (QWidget* child : row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->objectName().contains(QStringLiteral("Chip_")))
            chips.append(child->objectName());
    // offered pinned or active keys in offered order; "gone" is not offered
    EXPECT_EQ(chips, (QStringList{QStringLiteral("filterChip_tag"), QStringLiteral("filterChip_status"),
                                  QStringLiteral("savedFilterChip_s1"), QStringLiteral("savedFilterChip_s2")}));

    QTest::mouseClick(bar->findChild<QWidget*>(QStringLiteral("savedFilterChip_s1")), Qt::LeftButton);
    QTest::mouseClick(bar->findChild<QWidget*>(QStringLiteral("savedFilterChip_s2")), Qt::LeftButton);
    EXPECT_EQ(toggled, (QList<std::pair<QString, bool>>{{QStringLiteral("s1"), false}, {QStringLiteral("s2"), true}}));

    bar->togglePin(QStringLiteral("tag"));
    EXPECT_FALSE(bar->findChild<QWidget*>(QStringLiteral("filterChip_tag")));
    EXPECT_EQ(PreferencesStore(store->filePath()).getString(QString::fromLatin1(pinned_filters::filtersKey)),
              QStringLiteral(R"(["gone"])"));
}

// The orders list stays open under the products list it pushed as its
// product picker: a pin made in either bar is the other's too, and neither
// bar's next pin writes the other's away.
TEST_F(SmartFilterBarTest, TwoOpenBarsKeepEachOthersPins)
{
    SmartFilterBarHost host;
    host.availableFilters = {QStringLiteral("date"), QStringLiteral("status")};
    host.savedFilters = [] {
        return QList<SavedFilterEntry>{{QStringLiteral("s1"), QStringLiteral("One")},
                                       {QStringLiteral("s2"), QStringLiteral("Two")}};
    };
    QWidget window;
    auto* orders = new SmartFilterBar(host, store.get(), &window);
    auto* products = new SmartFilterBar(host, store.get(), &window);
    window.show();
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return !orders->isLoading() && !products->isLoading(); }, 2000));

    products->togglePin(QStringLiteral("status"));
    products->toggleSavedFilterPin(QStringLiteral("s1"));
    EXPECT_TRUE(orders->findChild<QWidget*>(QStringLiteral("filterChip_status")));
    EXPECT_TRUE(orders->findChild<QWidget*>(QStringLiteral("savedFilterChip_s1")));

    orders->togglePin(QStringLiteral("date"));
    orders->toggleSavedFilterPin(QStringLiteral("s2"));
    const PinnedFilters both{{QStringLiteral("status"), QStringLiteral("date")}, {QStringLiteral("s1"), QStringLiteral("s2")}};
    EXPECT_EQ(pinned_filters::loadAll(store.get()), both);
    EXPECT_EQ(products->pinned(), both);
    EXPECT_EQ(orders->pinned(), both);

    orders->togglePin(QStringLiteral("status"));
    EXPECT_FALSE(products->findChild<QWidget*>(QStringLiteral("filterChip_status")));
    EXPECT_EQ(pinned_filters::loadPinnedFilters(store.get()), QStringList{QStringLiteral("date")});
}

// Another instance of the application pins meanwhile: this bar's pin, and its
// unpin of what the other pinned, keep the rest of the other's pins.
TEST_F(SmartFilterBarTest, APinOfAnotherInstanceStaysBesideThisBarsPin)
{
    SmartFilterBarHost host;
    host.availableFilters = {QStringLiteral("date"), QStringLiteral("status"), QStringLiteral("tag")};
    QWidget window;
    auto* bar = new SmartFilterBar(host, store.get(), &window);
    window.show();
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return !bar->isLoading(); }, 2000));
    {
        PreferencesStore elsewhere(store->filePath());
        elsewhere.setString(QString::fromLatin1(pinned_filters::filtersKey), QStringLiteral(R"(["date","tag"])"));
        elsewhere.setString(QString::fromLatin1(pinned_filters::savedFiltersKey), QStringLiteral(R"(["s9"])"));
    }
    bar->togglePin(QStringLiteral("status"));
    const PinnedFilters all{{QStringLiteral("date"), QStringLiteral("tag"), QStringLiteral("status")}, {QStringLiteral("s9")}};
    EXPECT_EQ(pinned_filters::loadAll(std::make_unique<PreferencesStore>(store->filePath()).get()), all);
    EXPECT_EQ(bar->pinned(), all);
    EXPECT_TRUE(bar->findChild<QWidget*>(QStringLiteral("filterChip_date")));

    bar->togglePin(QStringLiteral("date"));
    EXPECT_EQ(pinned_filters::loadPinnedFilters(std::make_unique<PreferencesStore>(store->filePath()).get()),
              (QStringList{QStringLiteral("tag"), QStringLiteral("status")}));
}

TEST_F(SmartFilterBarTest, BarClosedBeforeLoadingReadsNothing)
{
    store->setString(QString::fromLatin1(pinned_filters::filtersKey), QStringLiteral("not json"));
    logged.clear();
    const auto previous = qInstallMessageHandler(captureFilterLog);
    delete new SmartFilterBar(SmartFilterBarHost{}, store.get());
    QCoreApplication::processEvents();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(logged.isEmpty());
}

}  // namespace
}  // namespace selvo::ui
