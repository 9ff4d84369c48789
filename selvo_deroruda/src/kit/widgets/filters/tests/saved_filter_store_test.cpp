#include "selvo_deroruda/src/kit/widgets/filters/saved_filter.h"

#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace selvo::ui {
namespace {

SavedFilter named(const char* id)
{
    return SavedFilter{id, std::string("Filter ") + id, Json::object()};
}

std::vector<std::string> idsOf(const std::vector<SavedFilter>& filters)
{
    std::vector<std::string> ids;
    for (const SavedFilter& filter : filters)
        ids.push_back(filter.id);
    return ids;
}

// A list read ["f1"]; another instance of the application then saved "f2".
// What the list saves next is laid over what is stored now.
TEST(SavedFiltersStore, AFilterSavedElsewhereMeanwhileStaysBesideThisListsChange)
{
    using Ids = std::vector<std::string>;
    const struct {
        const char* name;
        std::vector<SavedFilter> after;
        Ids stored;
    } cases[] = {
        {"one added", {named("f1"), named("f3")}, {"f1", "f3", "f2"}},
        {"one deleted", {}, {"f2"}},
        {"one edited", {SavedFilter{"f1", "Renamed", Json::object()}}, {"f1", "f2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("prefs.json"));
        PreferencesStore store(path);
        store.setString(QString::fromLatin1(kOrdersSavedFiltersKey), QString::fromStdString(savedFiltersToText({named("f1")})));
        const std::vector<SavedFilter> before = savedFiltersFromText(store.getString(QString::fromLatin1(kOrdersSavedFiltersKey))->toStdString());
        PreferencesStore(path).setString(QString::fromLatin1(kOrdersSavedFiltersKey),
                                         QString::fromStdString(savedFiltersToText({named("f1"), named("f2")})));

        const std::optional<std::vector<SavedFilter>> stored = storeSavedFiltersChange(&store, kOrdersSavedFiltersKey, before, c.after);
        ASSERT_TRUE(stored);
        EXPECT_EQ(idsOf(*stored), c.stored);
        const std::vector<SavedFilter> reread =
            savedFiltersFromText(PreferencesStore(path).getString(QString::fromLatin1(kOrdersSavedFiltersKey))->toStdString());
        EXPECT_EQ(reread, *stored);
        if (!c.after.empty()) {
            EXPECT_EQ(reread.front(), c.after.front()) << "this list's own form";
        }
    }
}

// A list read ["f1", "f2"]; another instance then renamed "f1" and deleted
// "f2". This list's next change keeps both: the rename unless this list changed
// "f1" itself, the delete whatever this list did to "f2".
TEST(SavedFiltersStore, ADeleteOrASaveElsewhereMeanwhileStays)
{
    const SavedFilter renamedElsewhere{"f1", "Renamed elsewhere", Json::object()};
    const SavedFilter renamedHere{"f1", "Renamed here", Json::object()};
    const struct {
        const char* name;
        std::vector<SavedFilter> after;
        std::vector<SavedFilter> stored;
    } cases[] = {
        {"one added", {named("f1"), named("f2"), named("f3")}, {renamedElsewhere, named("f3")}},
        {"the deleted one edited", {named("f1"), SavedFilter{"f2", "Edited", Json::object()}}, {renamedElsewhere}},
        {"the renamed one renamed again", {renamedHere, named("f2")}, {renamedHere}},
        {"the renamed one deleted", {named("f2")}, {}},
        {"nothing changed", {named("f1"), named("f2")}, {renamedElsewhere}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("prefs.json"));
        const QString key = QString::fromLatin1(kResourceSavedFiltersKey);
        PreferencesStore store(path);
        store.setString(key, QString::fromStdString(savedFiltersToText({named("f1"), named("f2")})));
        const std::vector<SavedFilter> before = savedFiltersFromText(store.getString(key)->toStdString());
        PreferencesStore(path).setString(key, QString::fromStdString(savedFiltersToText({renamedElsewhere})));

        const std::optional<std::vector<SavedFilter>> stored = storeSavedFiltersChange(&store, kResourceSavedFiltersKey, before, c.after);
        ASSERT_TRUE(stored);
        EXPECT_EQ(*stored, c.stored);
        EXPECT_EQ(savedFiltersFromText(PreferencesStore(path).getString(key)->toStdString()), c.stored);
    }
}

TEST(SavedFiltersStore, AStoredListThatCannotBeReadIsNotOverwritten)
{
    QTemporaryDir dir;
    PreferencesStore store(dir.filePath(QStringLiteral("prefs.json")));
    for (const char* text : {"{", R"([{"id":"f1"}])"}) {
        SCOPED_TRACE(text);
        store.setString(QString::fromLatin1(kProductsSavedFiltersKey), QString::fromLatin1(text));
        EXPECT_FALSE(storeSavedFiltersChange(&store, kProductsSavedFiltersKey, {}, {named("f1")}));
        EXPECT_EQ(store.getString(QString::fromLatin1(kProductsSavedFiltersKey)), QString::fromLatin1(text));
    }
    EXPECT_FALSE(storeSavedFiltersChange(nullptr, kProductsSavedFiltersKey, {}, {named("f1")}));
}

}  // namespace
}  // namespace selvo::ui
