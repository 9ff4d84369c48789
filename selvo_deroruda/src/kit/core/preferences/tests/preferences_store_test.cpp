#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace selvo::ui {
namespace {

class PreferencesStoreTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("config/preferences.json")); }
    void writeRaw(const QByteArray& bytes) const
    {
        QDir().mkpath(dir.filePath(QStringLiteral("config")));
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QStringList asideFiles() const
    {
        return QDir(dir.filePath(QStringLiteral("config")))
            .entryList({QStringLiteral("preferences.json.unreadable-*")}, QDir::Files);
    }
    QTemporaryDir dir;
};

// The user's own on this machine: on Windows in the local application data
// (the roaming one follows the account to other machines; the loader reads the
// language there), elsewhere in the user's configuration folder.
TEST(PreferencesStoreDefault, LiesInTheUsersOwnFolderOnThisMachine)
{
    const QString organisation = QCoreApplication::organizationName();
    const QString place = (organisation.isEmpty() ? QString() : organisation + u'/')
                        + QCoreApplication::applicationName() + QStringLiteral("/preferences.json");
#ifdef Q_OS_WIN
    const QString folder = QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA"));
#else
    const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config"));
#endif
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(PreferencesStore::defaultFilePath(), folder + u'/' + place);
}

TEST_F(PreferencesStoreTest, KeysAndValuesSurviveReopeningExactly)
{
    const QString urlKey = QStringLiteral("popup_last_shown_https://cdn.example.com/a/b.png?x=1&y=2");
    const QString oddKey = QStringLiteral("back\\slash/and.dots [ar] عربي");
    {
        PreferencesStore store(path());
        EXPECT_TRUE(store.openError().isEmpty());
        store.setString(urlKey, QStringLiteral("2026-01-01"));
        store.setBool(oddKey, true);
        store.setInt(QStringLiteral("zoom"), 3);
        store.setDouble(QStringLiteral("ratio"), 1.5);
        store.setStringList(QStringLiteral("list"), {QStringLiteral("a"), QStringLiteral("ب")});
        store.setString(QStringLiteral("gone"), QStringLiteral("x"));
        store.remove(QStringLiteral("gone"));
    }
    PreferencesStore reopened(path());
    EXPECT_TRUE(reopened.openError().isEmpty());
    EXPECT_EQ(reopened.keys(), (QStringList{urlKey, oddKey, QStringLiteral("zoom"), QStringLiteral("ratio"),
                                             QStringLiteral("list")}));
    EXPECT_EQ(reopened.getString(urlKey), QStringLiteral("2026-01-01"));
    EXPECT_EQ(reopened.getBool(oddKey), true);
    EXPECT_EQ(reopened.getInt(QStringLiteral("zoom")), 3);
    EXPECT_EQ(reopened.getDouble(QStringLiteral("ratio")), 1.5);
    EXPECT_EQ(reopened.getStringList(QStringLiteral("list")), (QStringList{QStringLiteral("a"), QStringLiteral("ب")}));
    EXPECT_FALSE(reopened.contains(QStringLiteral("gone")));
    // A getter of another kind finds nothing rather than a converted value.
    EXPECT_EQ(reopened.getString(QStringLiteral("zoom")), std::nullopt);
    EXPECT_EQ(reopened.getInt(QStringLiteral("ratio")), std::nullopt);
    EXPECT_EQ(reopened.getBool(QStringLiteral("missing")), std::nullopt);
}

TEST_F(PreferencesStoreTest, UnreadableFileIsKeptAsideAndNotOverwritten)
{
    for (const QByteArray& content : {QByteArray("{\"locale\": \"fr\""), QByteArray("[1,2]"), QByteArray("\xff\xfe")}) {
        SCOPED_TRACE(content.toStdString());
        for (const QString& old : asideFiles())
            QFile::remove(dir.filePath(QStringLiteral("config/") + old));
        writeRaw(content);

        PreferencesStore store(path());
        EXPECT_FALSE(store.openError().isEmpty());
        EXPECT_TRUE(store.openError().contains(store.setAsidePath()));
        EXPECT_TRUE(store.keys().isEmpty());
        QFile aside(store.setAsidePath());
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), content);
        EXPECT_EQ(asideFiles().size(), 1);

        store.setString(QStringLiteral("locale"), QStringLiteral("ar"));
        EXPECT_EQ(PreferencesStore(path()).getString(QStringLiteral("locale")), QStringLiteral("ar"));
    }
}

// Two instances of the application on one file: a write of either reads the
// file again and takes back nothing the other wrote; an update starts from the
// other's value, and the keys that came from the file are told as changed.
TEST_F(PreferencesStoreTest, AWriteKeepsWhatAnotherInstanceWroteMeanwhile)
{
    PreferencesStore one(path());
    PreferencesStore other(path());
    one.setString(QStringLiteral("locale"), QStringLiteral("fr"));
    one.setString(QStringLiteral("list"), QStringLiteral("a"));
    QStringList told;
    QObject::connect(&other, &PreferencesStore::valueChanged, [&](const QString& key) { told << key; });
    other.setBool(QStringLiteral("dark"), true);
    told.sort();
    EXPECT_EQ(told, (QStringList{QStringLiteral("dark"), QStringLiteral("list"), QStringLiteral("locale")}));
    other.update(QStringLiteral("list"), [](const std::optional<Json>& stored) {
        return std::optional<Json>(Json(stored->value().get<std::string>() + "b"));
    });
    one.remove(QStringLiteral("locale"));

    PreferencesStore reopened(path());
    EXPECT_EQ(reopened.keys(), (QStringList{QStringLiteral("list"), QStringLiteral("dark")}));
    EXPECT_EQ(reopened.getString(QStringLiteral("list")), QStringLiteral("ab"));
    EXPECT_EQ(reopened.getBool(QStringLiteral("dark")), true);

    // A change that throws writes nothing.
    EXPECT_THROW(other.update(QStringLiteral("list"), [](const std::optional<Json>&) -> std::optional<Json> {
        throw std::runtime_error("unreadable");
    }), std::runtime_error);
    EXPECT_EQ(PreferencesStore(path()).getString(QStringLiteral("list")), QStringLiteral("ab"));
}

TEST_F(PreferencesStoreTest, FailedWriteThrowsAndKeepsThePreviousValue)
{
    // The folder of the file is taken by a plain file, so nothing can be written.
    QFile blocker(dir.filePath(QStringLiteral("config")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    PreferencesStore store(path());
    EXPECT_THROW(store.setString(QStringLiteral("locale"), QStringLiteral("fr")), PreferencesError);
    EXPECT_FALSE(store.contains(QStringLiteral("locale")));
}

}  // namespace
}  // namespace selvo::ui
