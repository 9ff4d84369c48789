#include "selvo_deroruda/services/credential_store_chooser.h"

#include "selvo_deroruda/services/file_credential_store.h"
#include "selvo_deroruda/services/owner_only_file.h"
#include "selvo_deroruda/services/keychain_credential_store.h"
#include "selvo_deroruda/services/tests/fake_credential_store.h"
#include "selvo_deroruda/services/tests/log_capture.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <qt6keychain/keychain.h>
#include <windows.h>
#include <wincred.h>
#endif

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>


namespace selvo::ui {
namespace {

using selvo::testing::runTask;
using testing::FakeCredentialStore;
using testing::LogCapture;
using Answer = FakeCredentialStore::ProbeAnswer;

struct ChooserCase {
    const char* name;
    std::optional<Answer> keychain;  // none: no keychain backend at all
    Answer file;
    CredentialBackendKind chosen;
    bool fileProbed;
    int warnings;
};

class ChooserTest : public ::testing::TestWithParam<ChooserCase> {};

TEST_P(ChooserTest, ProbesInOrderAndFallsBack)
{
    const ChooserCase& c = GetParam();
    std::shared_ptr<FakeCredentialStore> keychain;
    if (c.keychain) {
        keychain = std::make_shared<FakeCredentialStore>();
        keychain->probeAnswer = *c.keychain;
    }
    auto file = std::make_shared<FakeCredentialStore>();
    file->probeAnswer = c.file;

    LogCapture log;
    const ChosenCredentialStore chosen = runTask(chooseCredentialStore({keychain, file}));

    EXPECT_EQ(chosen.kind, c.chosen) << backendName(chosen.kind).toStdString();
    ASSERT_TRUE(chosen.store);
    if (c.chosen == CredentialBackendKind::Keychain) {
        EXPECT_EQ(chosen.store, keychain);
    }
    if (c.chosen == CredentialBackendKind::File) {
        EXPECT_EQ(chosen.store, file);
    }
    if (c.chosen == CredentialBackendKind::Memory) {
        EXPECT_NE(chosen.store, keychain);
        EXPECT_NE(chosen.store, file);
        // The memory store works for this run.
        runTask(chosen.store->set(QStringLiteral("k"), QStringLiteral("v")));
        EXPECT_EQ(runTask(chosen.store->get(QStringLiteral("k"))), QStringLiteral("v"));
    }
    if (keychain) {
        EXPECT_EQ(keychain->calls, QStringList{QStringLiteral("probe")});
    }
    EXPECT_EQ(file->calls.contains(QStringLiteral("probe")), c.fileProbed);
    EXPECT_EQ(log.warnings().size(), c.warnings) << log.lines().join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Backends, ChooserTest,
    ::testing::Values(
        ChooserCase{"KeychainWorks", Answer::Usable, Answer::Usable, CredentialBackendKind::Keychain, false, 0},
        ChooserCase{"NoKeyringService", Answer::Unavailable, Answer::Usable, CredentialBackendKind::File, true, 0},
        ChooserCase{"NoKeychainBackend", std::nullopt, Answer::Usable, CredentialBackendKind::File, true, 0},
        ChooserCase{"KeychainFails", Answer::Failed, Answer::Usable, CredentialBackendKind::Memory, false, 1},
        ChooserCase{"FileCannotBeWritten", Answer::Unavailable, Answer::Failed, CredentialBackendKind::Memory, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32  // the keychain reached over the session bus: Linux's
// This machine, like CI, has no session bus: the real keychain must report
// itself missing (the keychain library alone gives only "Unknown error") so
// the session lands in the owner-only file.
TEST(PlatformBackendsTest, WithoutASessionBusTheSessionGoesToTheOwnerOnlyFile)
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/selvo-test-bus");
    QString why;
    ASSERT_FALSE(KeychainCredentialStore::secretServiceReachable(&why));
    EXPECT_FALSE(why.isEmpty());

    KeychainCredentialStore keychain;
    EXPECT_THROW(runTask(keychain.probe()), CredentialStoreUnavailable);

    QTemporaryDir dir;
    LogCapture log;
    const ChosenCredentialStore chosen = runTask(chooseCredentialStore(CredentialBackends::platform(dir.path())));
    EXPECT_EQ(chosen.kind, CredentialBackendKind::File);
    EXPECT_TRUE(log.warnings().isEmpty()) << log.lines().join(QLatin1Char('\n')).toStdString();
    const QString path = FileCredentialStore::filePathIn(dir.path());
    EXPECT_TRUE(isOwnerOnly(path));
}

// The bus is looked for only where D-Bus itself could find one; the keychain
// is never passed over where it could.
TEST(PlatformBackendsTest, TheSessionBusIsLookedForWhereDBusCouldFindOne)
{
    const QByteArray keep[] = {qgetenv("DBUS_SESSION_BUS_ADDRESS"), qgetenv("DISPLAY"), qgetenv("XDG_RUNTIME_DIR")};
    QTemporaryDir withBus, withoutBus;
    QFile socket(withBus.filePath(QStringLiteral("bus")));
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    socket.close();
    struct Case {
        const char* address;
        const char* display;
        QString runtime;
        bool found;
    };
    const Case cases[] = {
        {nullptr, nullptr, QString(), false},
        {nullptr, nullptr, withoutBus.path(), false},
        {nullptr, nullptr, withBus.path(), true},
        {"unix:path=/run/user/1000/bus", nullptr, QString(), true},
        {nullptr, ":0", QString(), true},
    };
    for (const Case& c : cases) {
        c.address ? qputenv("DBUS_SESSION_BUS_ADDRESS", c.address) : qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        c.display ? qputenv("DISPLAY", c.display) : qunsetenv("DISPLAY");
        c.runtime.isEmpty() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", c.runtime.toLocal8Bit());
        EXPECT_EQ(KeychainCredentialStore::sessionBusCanBeFound(), c.found)
            << (c.address ? c.address : "-") << " " << (c.display ? c.display : "-") << " " << c.runtime.toStdString();
    }
    const char* names[] = {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "XDG_RUNTIME_DIR"};
    for (int i = 0; i < 3; ++i)
        keep[i].isNull() ? qunsetenv(names[i]) : qputenv(names[i], keep[i]);
}

TEST(PlatformBackendsTest, AKeychainThatTheBusOffersButThatFailsIsNotUsed)
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/selvo-test-bus");
    KeychainCredentialStore::Options options;
    options.serviceReachable = [](QString*) { return true; };
    options.probeTimeout = std::chrono::milliseconds(3000);
    auto keychain = std::make_shared<KeychainCredentialStore>(options);
    auto file = std::make_shared<FakeCredentialStore>();

    // Here the keychain library cannot reach anything, so its probe fails
    // rather than reporting a missing service: memory, not the file.
    LogCapture log;
    const ChosenCredentialStore chosen = runTask(chooseCredentialStore({keychain, file}));
    EXPECT_EQ(chosen.kind, CredentialBackendKind::Memory);
    EXPECT_TRUE(file->calls.isEmpty());
    EXPECT_EQ(log.warnings().size(), 1);

    // Its operations fail as errors of the store, after the job has ended.
    EXPECT_THROW(runTask(keychain->get(QStringLiteral("k"))), CredentialStoreError);
    EXPECT_THROW(runTask(keychain->set(QStringLiteral("k"), QStringLiteral("v"))), CredentialStoreError);
    EXPECT_THROW(runTask(keychain->remove(QStringLiteral("k"))), CredentialStoreError);
}

#endif

#ifdef _WIN32
// Runs a keychain job on `name` to its end; on Windows the whole name is the
// credential's target.
bool runOn(QKeychain::Job& job, const QString& name)
{
    job.setAutoDelete(false);
    job.setKey(name);
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, [&] { finished = true; });
    job.start();
    return selvo::testing::waitUntil([&] { return finished; }) && job.error() == QKeychain::NoError;
}

std::optional<QString> credentialNamed(const QString& name)
{
    QKeychain::ReadPasswordJob job(QStringLiteral("unused"));
    return runOn(job, name) ? std::optional(job.textData()) : std::nullopt;
}

void fileCredential(const QString& name, const QString& value)
{
    QKeychain::WritePasswordJob job(QStringLiteral("unused"));
    job.setTextData(value);
    ASSERT_TRUE(runOn(job, name)) << job.errorString().toStdString();
}

// The Credential Manager files a credential under its target alone: the
// session's entries are named after the program ("selvo/services.auth.token"),
// and one an earlier build filed under the bare key moves to that name.
TEST(KeychainOnWindows, EntriesAreNamedAfterTheServiceAndBareOnesMoveOver)
{
    const QString service = QStringLiteral("selvo-test-%1").arg(QCoreApplication::applicationPid());
    KeychainCredentialStore store({.service = service});
    const QString key = QStringLiteral("selvo.test.session");
    const QString named = service + QLatin1Char('/') + key;

    runTask(store.set(key, QStringLiteral("t1")));
    EXPECT_EQ(credentialNamed(named), QStringLiteral("t1"));
    EXPECT_EQ(credentialNamed(key), std::nullopt);
    EXPECT_EQ(runTask(store.get(key)), QStringLiteral("t1"));
    runTask(store.remove(key));
    EXPECT_EQ(credentialNamed(named), std::nullopt);

    fileCredential(key, QStringLiteral("old"));
    EXPECT_EQ(runTask(store.get(key)), QStringLiteral("old"));
    EXPECT_EQ(credentialNamed(named), QStringLiteral("old"));
    EXPECT_EQ(credentialNamed(key), std::nullopt);

    fileCredential(key, QStringLiteral("stale"));
    runTask(store.remove(key));
    EXPECT_EQ(credentialNamed(named), std::nullopt);
    EXPECT_EQ(credentialNamed(key), std::nullopt);
    EXPECT_EQ(runTask(store.get(key)), std::nullopt);
}

// The keychain library files its credentials to roam with the user's profile,
// to every machine a domain account signs in on: the session is this
// machine's, and one an earlier build left roaming becomes this machine's
// when it is read.
TEST(KeychainOnWindows, TheSessionStaysOnThisMachine)
{
    const QString service = QStringLiteral("selvo-test-%1").arg(QCoreApplication::applicationPid());
    KeychainCredentialStore store({.service = service});
    const QString key = QStringLiteral("selvo.test.machine");
    const QString named = service + QLatin1Char('/') + key;
    const auto persistence = [&named] {
        PCREDENTIALW found = nullptr;
        if (!CredReadW(reinterpret_cast<LPCWSTR>(named.utf16()), CRED_TYPE_GENERIC, 0, &found))
            return DWORD(0);
        const DWORD persist = found->Persist;
        CredFree(found);
        return persist;
    };
    runTask(store.set(key, QStringLiteral("t1")));
    EXPECT_EQ(persistence(), DWORD(CRED_PERSIST_LOCAL_MACHINE));
    EXPECT_EQ(runTask(store.get(key)), QStringLiteral("t1"));
    fileCredential(named, QStringLiteral("roaming"));
    ASSERT_EQ(persistence(), DWORD(CRED_PERSIST_ENTERPRISE));
    EXPECT_EQ(runTask(store.get(key)), QStringLiteral("roaming"));
    EXPECT_EQ(persistence(), DWORD(CRED_PERSIST_LOCAL_MACHINE));
    runTask(store.remove(key));
    EXPECT_EQ(persistence(), DWORD(0));
}

// Every program of the user shares the Credential Manager: a store made
// without a service files under the program's organisation, so test programs
// running side by side (each with an organisation of its own) never read or
// clear each other's session, nor the installed program's.
TEST(KeychainOnWindows, AStoreWithoutAServiceFilesUnderTheProgramsOrganisation)
{
    const QString organisation = QCoreApplication::organizationName();
    ASSERT_FALSE(organisation.isEmpty());
    ASSERT_NE(organisation, QStringLiteral("selvo"));
    KeychainCredentialStore store;
    const QString key = QStringLiteral("selvo.test.organisation");
    runTask(store.set(key, QStringLiteral("mine")));
    EXPECT_EQ(credentialNamed(organisation + QLatin1Char('/') + key), QStringLiteral("mine"));
    EXPECT_EQ(credentialNamed(QStringLiteral("selvo/") + key), std::nullopt);
    EXPECT_EQ(runTask(KeychainCredentialStore({.service = QStringLiteral("selvo")}).get(key)), std::nullopt);
    runTask(store.remove(key));
    EXPECT_EQ(credentialNamed(organisation + QLatin1Char('/') + key), std::nullopt);
}
#endif

}  // namespace
}  // namespace selvo::ui
