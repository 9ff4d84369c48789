#include "selvo_deroruda/services/keychain_credential_store.h"

#include "selvo_deroruda/services/storage_log.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QCoroSignal>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#include <wincred.h>
#endif
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#define SELVO_KEYCHAIN_OVER_DBUS 1
#endif

namespace selvo::ui {

namespace {

using namespace std::chrono_literals;

const QString kProbeKey = QStringLiteral("selvo.storage.probe");

struct JobOutcome {
    bool finished = false;
    QKeychain::Error error = QKeychain::NoError;
    QString errorString;
    QString text;
};

// Runs the job to its end (or the timeout) and hands back what it reported.
// The coroutine resumes inside the job's finished signal, so the job is only
// ever deleted later; one that times out deletes itself when it finishes.
QCoro::Task<JobOutcome> runJob(QKeychain::Job* job, std::chrono::milliseconds timeout)  // outlives the call: it deletes the job
{
    job->setAutoDelete(false);
    auto finished = qCoro(job, &QKeychain::Job::finished, timeout);
    job->start();
    const auto result = co_await std::move(finished);
    JobOutcome outcome;
    if (!result) {
        job->setAutoDelete(true);
        co_return outcome;
    }
    outcome.finished = true;
    outcome.error = job->error();
    outcome.errorString = job->errorString();
    if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(job); read && outcome.error == QKeychain::NoError)
        outcome.text = read->textData();
    job->deleteLater();
    co_return outcome;
}

// The name of `key`'s entry. On Windows the keychain library files a
// credential under the key alone and leaves the service out, so the service
// leads the name there: the Credential Manager shows "selvo/services.auth.token",
// not a bare "services.auth.token" that names no program and that any program
// filing the same key would overwrite.
QString entryName(const QString& service, const QString& key)
{
#ifdef Q_OS_WIN
    return service + QLatin1Char('/') + key;
#else
    Q_UNUSED(service);
    return key;
#endif
}

#ifdef Q_OS_WIN
// The keychain library files a credential to roam with the user's profile (to
// the other machines a domain account signs in on): the session is filed
// again as this machine's, its blob and attributes as they are.
void keepOnThisMachine(const QString& name)
{
    PCREDENTIALW found = nullptr;
    if (!CredReadW(reinterpret_cast<LPCWSTR>(name.utf16()), CRED_TYPE_GENERIC, 0, &found))
        return;
    if (found->Persist != CRED_PERSIST_LOCAL_MACHINE) {
        found->Persist = CRED_PERSIST_LOCAL_MACHINE;
        if (!CredWriteW(found, 0))
            qCWarning(lcStorage) << "The credential" << name << "could not be kept on this machine alone, error"
                                 << GetLastError();
    }
    CredFree(found);
}
#else
void keepOnThisMachine(const QString&) {}
#endif

[[noreturn]] void failKeychain(const QString& what, const JobOutcome& outcome)
{
    const QString text = QStringLiteral("Keychain %1 failed: %2").arg(what, outcome.errorString);
    if (outcome.error == QKeychain::NoBackendAvailable || outcome.error == QKeychain::NotImplemented)
        throw CredentialStoreUnavailable(text.toStdString());
    throw CredentialStoreError(text.toStdString());
}

}  // namespace

KeychainCredentialStore::KeychainCredentialStore()
    : KeychainCredentialStore(Options{})
{
}

KeychainCredentialStore::KeychainCredentialStore(Options options)
    : m_options(std::move(options))
{
    if (m_options.service.isEmpty())
        m_options.service = QCoreApplication::organizationName();
    if (m_options.service.isEmpty())
        m_options.service = QStringLiteral("selvo");
    if (!m_options.serviceReachable)
        m_options.serviceReachable = &KeychainCredentialStore::secretServiceReachable;
}

bool KeychainCredentialStore::sessionBusCanBeFound()
{
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") || qEnvironmentVariableIsSet("DISPLAY"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

bool KeychainCredentialStore::secretServiceReachable(QString* why)
{
#ifdef SELVO_KEYCHAIN_OVER_DBUS
    // Looking for a bus there cannot be costs a start a thread and a wait.
    if (!sessionBusCanBeFound()) {
        if (why)
            *why = QStringLiteral("no D-Bus session bus");
        return false;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        if (why)
            *why = QStringLiteral("no D-Bus session bus");
        return false;
    }
    const QDBusConnectionInterface* iface = bus.interface();
    if (!iface) {
        if (why)
            *why = QStringLiteral("the session bus answers no queries");
        return false;
    }
    QStringList names = iface->registeredServiceNames().value();
    names += iface->activatableServiceNames().value();
    for (const QString& name : names) {
        if (name == QLatin1String("org.freedesktop.secrets") || name.startsWith(QLatin1String("org.kde.kwalletd")))
            return true;
    }
    if (why)
        *why = QStringLiteral("no secret service on the session bus");
    return false;
#else
    Q_UNUSED(why);
    return true;
#endif
}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(QString name)
{
    auto* job = new QKeychain::ReadPasswordJob(m_options.service);
    job->setKey(name);
    const JobOutcome outcome = co_await runJob(job, -1ms);
    if (outcome.finished && outcome.error == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (!outcome.finished || outcome.error != QKeychain::NoError)
        failKeychain(QStringLiteral("read of %1").arg(name), outcome);
    co_return std::optional<QString>(outcome.text);
}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::get(QString key)
{
    const QString name = entryName(m_options.service, key);
    std::optional<QString> value = co_await read(name);
    if (value)
        keepOnThisMachine(name);  // one an earlier build left roaming
    if (value || name == key)
        co_return value;
    // An entry an earlier build filed under the bare key moves to its name.
    value = co_await read(key);
    if (value) {
        co_await set(key, *value);
        co_await removeEntry(key);
    }
    co_return value;
}

QCoro::Task<> KeychainCredentialStore::set(QString key, QString value)
{
    auto* job = new QKeychain::WritePasswordJob(m_options.service);
    job->setKey(entryName(m_options.service, key));
    job->setTextData(value);
    const JobOutcome outcome = co_await runJob(job, -1ms);
    if (!outcome.finished || outcome.error != QKeychain::NoError)
        failKeychain(QStringLiteral("write of %1").arg(key), outcome);
    keepOnThisMachine(entryName(m_options.service, key));
}

QCoro::Task<> KeychainCredentialStore::removeEntry(QString name)
{
    auto* job = new QKeychain::DeletePasswordJob(m_options.service);
    job->setKey(name);
    const JobOutcome outcome = co_await runJob(job, -1ms);
    if (outcome.finished && (outcome.error == QKeychain::NoError || outcome.error == QKeychain::EntryNotFound))
        co_return;
    failKeychain(QStringLiteral("delete of %1").arg(name), outcome);
}

QCoro::Task<> KeychainCredentialStore::remove(QString key)
{
    const QString name = entryName(m_options.service, key);
    co_await removeEntry(name);
    if (name != key)
        co_await removeEntry(key);  // and what an earlier build filed under the bare key
}

QCoro::Task<> KeychainCredentialStore::probe()
{
    QString why;
    if (!m_options.serviceReachable(&why))
        throw CredentialStoreUnavailable(QStringLiteral("No keychain service: %1").arg(why).toStdString());
    auto* job = new QKeychain::ReadPasswordJob(m_options.service);
    job->setKey(entryName(m_options.service, kProbeKey));
    const JobOutcome outcome = co_await runJob(job, m_options.probeTimeout);
    if (!outcome.finished)
        throw CredentialStoreError("The keychain did not answer in time");
    if (outcome.error != QKeychain::NoError && outcome.error != QKeychain::EntryNotFound)
        failKeychain(QStringLiteral("probe"), outcome);
}

}  // namespace selvo::ui
