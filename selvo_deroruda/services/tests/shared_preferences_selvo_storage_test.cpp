#include "selvo_deroruda/services/shared_preferences_selvo_storage.h"

#include "selvo_deroruda/services/file_credential_store.h"
#include "selvo_deroruda/services/owner_only_file.h"
#include "selvo_deroruda/services/tests/fake_credential_store.h"
#include "selvo_deroruda/services/tests/log_capture.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>


namespace selvo::ui {
namespace {

using selvo::testing::awaitInto;
using selvo::testing::runTask;
using selvo::testing::TaskOutcome;
using selvo::testing::waitUntil;
using testing::FakeCredentialStore;
using testing::LogCapture;

const QString kToken = QStringLiteral("services.auth.token");
const QString kTokenData = QStringLiteral("services.auth.tokenData");
const QString kUser = QStringLiteral("services.auth.user");
const QString kOldToken = QStringLiteral("old-secret-token-5a1c");
const QString kOldTokenData = QStringLiteral("{\"token\":\"old-secret-token-5a1c\",\"type\":\"bearer\"}");
const QString kOldUser = QStringLiteral("{\"id\":\"u1\",\"email\":\"merchant@example.com\"}");

class StorageTest : public ::testing::Test {
protected:
    StorageTest()
        : preferences(std::make_unique<PreferencesStore>(prefsPath()))
        , credentials(std::make_shared<FakeCredentialStore>())
    {
    }

    QString prefsPath() const { return dir.filePath(QStringLiteral("preferences.json")); }
    QByteArray prefsBytes() const
    {
        QFile file(prefsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void writeOldSession()
    {
        preferences->setString(QStringLiteral("locale"), QStringLiteral("fr"));
        preferences->setString(kUser, kOldUser);
        preferences->setString(kTokenData, kOldTokenData);
        preferences->setString(kToken, kOldToken);
    }
    std::unique_ptr<SharedPreferencesSelvoStorage> makeStorage()
    {
        return std::make_unique<SharedPreferencesSelvoStorage>(preferences.get(), credentials);
    }
    void expectNoSessionInPreferences()
    {
        for (const QString& key : SharedPreferencesSelvoStorage::sessionKeys)
            EXPECT_FALSE(preferences->contains(key)) << key.toStdString();
        PreferencesStore reread(prefsPath());
        for (const QString& key : SharedPreferencesSelvoStorage::sessionKeys)
            EXPECT_FALSE(reread.contains(key)) << key.toStdString();
        EXPECT_FALSE(prefsBytes().contains(kOldToken.toUtf8()));
    }

    QTemporaryDir dir;
    std::unique_ptr<PreferencesStore> preferences;
    std::shared_ptr<FakeCredentialStore> credentials;
};

TEST_F(StorageTest, SetGetRemoveGoToTheCredentialStoreOnly)
{
    preferences->setString(QStringLiteral("locale"), QStringLiteral("ar"));
    const QByteArray before = prefsBytes();
    auto storage = makeStorage();

    runTask(storage->set(kToken, QStringLiteral("t1")));
    runTask(storage->set(kToken, QStringLiteral("t2")));
    EXPECT_EQ(runTask(storage->get(kToken)), QStringLiteral("t2"));
    EXPECT_EQ(credentials->values.at(kToken), QStringLiteral("t2"));
    runTask(storage->remove(kToken));
    EXPECT_EQ(runTask(storage->get(kToken)), std::nullopt);
    EXPECT_TRUE(credentials->values.empty());
    EXPECT_EQ(prefsBytes(), before);
}

TEST_F(StorageTest, AKeyInNeitherStoreIsNoneAndWritesNothing)
{
    auto storage = makeStorage();
    for (const QString& key : {kToken, QStringLiteral("other.key")}) {
        EXPECT_EQ(runTask(storage->get(key)), std::nullopt);
        runTask(storage->remove(key));  // completes without error
    }
    EXPECT_TRUE(credentials->values.empty());
    EXPECT_TRUE(credentials->calls.filter(QStringLiteral("set ")).isEmpty());
    EXPECT_FALSE(QFile::exists(prefsPath()));
}

TEST_F(StorageTest, AnOldSessionMovesWholeOnTheFirstGetAndLivesOnlyInTheCredentialStore)
{
    writeOldSession();
    auto storage = makeStorage();

    EXPECT_EQ(runTask(storage->get(kToken)), kOldToken);

    EXPECT_EQ(credentials->values,
              (std::map<QString, QString>{{kToken, kOldToken}, {kTokenData, kOldTokenData}, {kUser, kOldUser}}));
    // The token is written last, so a token in the store means the rest is there too.
    EXPECT_EQ(credentials->calls.filter(QStringLiteral("set ")),
              (QStringList{QStringLiteral("set ") + kUser, QStringLiteral("set ") + kTokenData,
                           QStringLiteral("set ") + kToken}));
    expectNoSessionInPreferences();
    EXPECT_EQ(preferences->getString(QStringLiteral("locale")), QStringLiteral("fr"));

    // Afterwards only the credential store answers.
    EXPECT_EQ(runTask(storage->get(kUser)), kOldUser);
    credentials->values.clear();
    EXPECT_EQ(runTask(storage->get(kToken)), std::nullopt);
}

TEST_F(StorageTest, MigrationReplacesAPartialSessionAndKeepsANewerOne)
{
    struct Case {
        const char* name;
        std::map<QString, QString> inPreferences;
        std::map<QString, QString> inCredentials;
        std::map<QString, QString> after;
    };
    const Case cases[] = {
        {"old session, stray user record in the store",
         {{kToken, kOldToken}, {kTokenData, kOldTokenData}},
         {{kUser, QStringLiteral("{\"id\":\"someone-else\"}")}},
         {{kToken, kOldToken}, {kTokenData, kOldTokenData}}},
        {"the store already holds a newer session",
         {{kToken, kOldToken}, {kUser, kOldUser}},
         {{kToken, QStringLiteral("new-token")}, {kUser, QStringLiteral("{\"id\":\"u1\",\"v\":2}")}},
         {{kToken, QStringLiteral("new-token")}, {kUser, QStringLiteral("{\"id\":\"u1\",\"v\":2}")}}},
        {"an old user record without a token",
         {{kUser, kOldUser}},
         {},
         {{kUser, kOldUser}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& key : SharedPreferencesSelvoStorage::sessionKeys)
            preferences->remove(key);
        for (const auto& [key, value] : c.inPreferences)
            preferences->setString(key, value);
        credentials->values = c.inCredentials;
        auto storage = makeStorage();

        runTask(storage->migrate());

        EXPECT_EQ(credentials->values, c.after);
        expectNoSessionInPreferences();
    }
}

TEST_F(StorageTest, OtherOldKeysMoveOneByOneOnTheirFirstGet)
{
    preferences->setString(QStringLiteral("legacy.secret"), QStringLiteral("s1"));
    preferences->setString(QStringLiteral("legacy.other"), QStringLiteral("s2"));
    auto storage = makeStorage();

    EXPECT_EQ(runTask(storage->get(QStringLiteral("legacy.secret"))), QStringLiteral("s1"));
    EXPECT_EQ(credentials->values, (std::map<QString, QString>{{QStringLiteral("legacy.secret"), QStringLiteral("s1")}}));
    EXPECT_FALSE(preferences->contains(QStringLiteral("legacy.secret")));
    EXPECT_TRUE(preferences->contains(QStringLiteral("legacy.other")));

    // Setting or removing a key also clears what the preferences held under it.
    runTask(storage->set(QStringLiteral("legacy.other"), QStringLiteral("fresh")));
    EXPECT_FALSE(preferences->contains(QStringLiteral("legacy.other")));
    preferences->setString(QStringLiteral("legacy.gone"), QStringLiteral("x"));
    runTask(storage->remove(QStringLiteral("legacy.gone")));
    EXPECT_FALSE(preferences->contains(QStringLiteral("legacy.gone")));
}

TEST_F(StorageTest, AFailedMoveLeavesTheSessionInThePreferencesForTheNextTry)
{
    writeOldSession();
    credentials->failSetOf = kToken;
    auto storage = makeStorage();

    EXPECT_THROW(runTask(storage->migrate()), CredentialStoreError);
    EXPECT_EQ(preferences->getString(kToken), kOldToken);
    EXPECT_FALSE(credentials->values.contains(kToken));

    credentials->failSetOf.reset();
    EXPECT_EQ(runTask(storage->get(kToken)), kOldToken);
    expectNoSessionInPreferences();
}

TEST_F(StorageTest, ASignInDuringTheMoveIsNotOverwrittenByTheOldSession)
{
    writeOldSession();
    credentials->delay = std::chrono::milliseconds(2);
    auto storage = makeStorage();

    TaskOutcome<std::optional<QString>> restoring;
    TaskOutcome<void> signingIn;
    auto first = awaitInto(storage->get(kUser), &restoring);
    auto second = awaitInto(storage->set(kToken, QStringLiteral("fresh-token")), &signingIn);
    ASSERT_TRUE(waitUntil([&] { return restoring.done && signingIn.done; }));
    EXPECT_EQ(restoring.take(), kOldUser);
    signingIn.take();

    EXPECT_EQ(credentials->values.at(kToken), QStringLiteral("fresh-token"));
    expectNoSessionInPreferences();
}

TEST_F(StorageTest, OpenMovesTheSessionToTheOwnerOnlyFileAndItSurvivesARestart)
{
    writeOldSession();
    const QString credentialsPath = FileCredentialStore::filePathIn(dir.path());
    LogCapture log;
    {
        auto storage = runTask(SharedPreferencesSelvoStorage::open(
            preferences.get(), CredentialBackends{nullptr, std::make_shared<FileCredentialStore>(credentialsPath)}));
        EXPECT_EQ(storage->backendKind(), CredentialBackendKind::File);
        expectNoSessionInPreferences();
    }
    EXPECT_TRUE(isOwnerOnly(credentialsPath));

    preferences = std::make_unique<PreferencesStore>(prefsPath());
    auto restarted = runTask(SharedPreferencesSelvoStorage::open(
        preferences.get(), CredentialBackends{nullptr, std::make_shared<FileCredentialStore>(credentialsPath)}));
    EXPECT_EQ(runTask(restarted->get(kToken)), kOldToken);
    EXPECT_EQ(runTask(restarted->get(kTokenData)), kOldTokenData);
    EXPECT_EQ(runTask(restarted->get(kUser)), kOldUser);
    for (const QString& line : log.lines())
        EXPECT_FALSE(line.contains(kOldToken)) << line.toStdString();
}

TEST_F(StorageTest, OpenKeepsTheSessionInMemoryWhenItCannotBeMoved)
{
    writeOldSession();
    credentials->failSetOf = kUser;
    LogCapture log;
    auto storage = runTask(SharedPreferencesSelvoStorage::open(preferences.get(), CredentialBackends{credentials, nullptr}));

    EXPECT_EQ(storage->backendKind(), CredentialBackendKind::Memory);
    EXPECT_EQ(runTask(storage->get(kToken)), kOldToken);
    EXPECT_EQ(runTask(storage->get(kUser)), kOldUser);
    expectNoSessionInPreferences();
    EXPECT_EQ(log.warnings().size(), 1) << log.lines().join(QLatin1Char('\n')).toStdString();
    for (const QString& line : log.lines())
        EXPECT_FALSE(line.contains(kOldToken)) << line.toStdString();
}

// Whatever the SDK does, and whichever backend fails, the plain preferences
// file never holds a token again once the storage has been opened.
TEST_F(StorageTest, ThePreferencesFileNeverHoldsTheTokenAfterAnySequence)
{
    const QString newToken = QStringLiteral("new-secret-token-77b2");
    struct Step {
        enum Kind { Get, Set, Remove, Migrate, BreakStore } kind;
        QString key;
    };
    using S = Step;
    const std::vector<std::vector<Step>> sequences = {
        {{S::Get, kToken}, {S::Set, kToken}, {S::Remove, kToken}},
        {{S::Get, kUser}, {S::Get, kTokenData}, {S::Get, kToken}},
        {{S::Set, kToken}, {S::Get, kUser}, {S::Remove, kUser}, {S::Set, kToken}},
        {{S::Remove, kTokenData}, {S::Remove, kToken}, {S::Remove, kUser}, {S::Get, kToken}},
        {{S::Migrate, {}}, {S::Set, kToken}, {S::Get, kToken}},
        {{S::BreakStore, {}}, {S::Set, kToken}, {S::Get, kToken}, {S::Remove, kToken}},
    };
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        SCOPED_TRACE(i);
        QFile::remove(prefsPath());
        preferences = std::make_unique<PreferencesStore>(prefsPath());
        credentials = std::make_shared<FakeCredentialStore>();
        writeOldSession();
        LogCapture log;
        auto storage = runTask(SharedPreferencesSelvoStorage::open(preferences.get(), CredentialBackends{credentials, nullptr}));
        for (const Step& step : sequences[i]) {
            try {
                switch (step.kind) {
                case S::Get: runTask(storage->get(step.key)); break;
                case S::Set: runTask(storage->set(step.key, newToken)); break;
                case S::Remove: runTask(storage->remove(step.key)); break;
                case S::Migrate: runTask(storage->migrate()); break;
                case S::BreakStore: credentials->failEverything = true; break;
                }
            } catch (const CredentialStoreError&) {
                // A broken store fails the call; the session still stays out of the file.
            }
            const QByteArray bytes = prefsBytes();
            EXPECT_FALSE(bytes.contains(kOldToken.toUtf8()));
            EXPECT_FALSE(bytes.contains(newToken.toUtf8()));
        }
        for (const QString& line : log.lines()) {
            EXPECT_FALSE(line.contains(kOldToken)) << line.toStdString();
            EXPECT_FALSE(line.contains(newToken)) << line.toStdString();
        }
    }
}

TEST_F(StorageTest, APreferencesStoreThatIsGoneLeavesOnlyTheCredentialStore)
{
    auto storage = makeStorage();
    preferences.reset();
    runTask(storage->set(kToken, QStringLiteral("t")));
    EXPECT_EQ(runTask(storage->get(kToken)), QStringLiteral("t"));
    EXPECT_EQ(runTask(storage->get(QStringLiteral("other"))), std::nullopt);
    runTask(storage->remove(kToken));
    EXPECT_TRUE(credentials->values.empty());
}

}  // namespace
}  // namespace selvo::ui
