#include "selvo_deroruda/services/shared_preferences_selvo_storage.h"

#include "selvo_deroruda/services/credential_store.h"
#include "selvo_deroruda/services/storage_log.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"

#include <QCoroSignal>
#include <QFileInfo>

#include <algorithm>
#include <map>

namespace selvo::ui {

// Lets operations that arrive while the session moves wait for the move.
class MigrationGate final : public QObject {
    Q_OBJECT
signals:
    void opened();
};

namespace {

using namespace std::chrono_literals;

const QString& tokenKey()
{
    return SharedPreferencesSelvoStorage::sessionKeys[2];
}

}  // namespace

SharedPreferencesSelvoStorage::SharedPreferencesSelvoStorage(PreferencesStore* preferences,
                                                             std::shared_ptr<CredentialStore> credentials,
                                                             CredentialBackendKind kind)
    : m_preferences(preferences)
    , m_credentials(std::move(credentials))
    , m_kind(kind)
    , m_gate(std::make_unique<MigrationGate>())
{
}

SharedPreferencesSelvoStorage::~SharedPreferencesSelvoStorage() = default;

bool SharedPreferencesSelvoStorage::isSessionKey(const QString& key)
{
    return std::find(sessionKeys.begin(), sessionKeys.end(), key) != sessionKeys.end();
}

QCoro::Task<std::shared_ptr<SharedPreferencesSelvoStorage>> SharedPreferencesSelvoStorage::open(
    PreferencesStore* preferences, QString folder)
{
    if (folder.isEmpty() && preferences)
        folder = QFileInfo(preferences->filePath()).absolutePath();
    co_return co_await open(preferences, CredentialBackends::platform(folder));
}

QCoro::Task<std::shared_ptr<SharedPreferencesSelvoStorage>> SharedPreferencesSelvoStorage::open(
    PreferencesStore* preferences, CredentialBackends backends)  // outlives the call: the application's
{
    const ChosenCredentialStore chosen = co_await chooseCredentialStore(std::move(backends));
    auto storage = std::make_shared<SharedPreferencesSelvoStorage>(preferences, chosen.store, chosen.kind);
    QString failure;
    try {
        co_await storage->migrate();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!failure.isEmpty()) {
        qCWarning(lcStorage).noquote() << "The saved session could not be moved into the credential store (" + failure
                + "); it is kept in memory for this run";
        storage->useMemory();
        try {
            co_await storage->migrate();
        } catch (const std::exception& error) {
            qCWarning(lcStorage).noquote() << "The saved session could not be removed from the preferences:"
                                           << error.what();
        }
    }
    co_return storage;
}

void SharedPreferencesSelvoStorage::useMemory()
{
    m_credentials = std::make_shared<MemoryCredentialStore>();
    m_kind = CredentialBackendKind::Memory;
}

bool SharedPreferencesSelvoStorage::preferencesHoldSession() const
{
    if (!m_preferences)
        return false;
    for (const QString& key : sessionKeys) {
        if (m_preferences->contains(key))
            return true;
    }
    return false;
}

QCoro::Task<> SharedPreferencesSelvoStorage::migrate()
{
    co_await ensureMigrated();
}

QCoro::Task<> SharedPreferencesSelvoStorage::ensureMigrated()
{
    while (m_migrating)
        co_await qCoro(m_gate.get(), &MigrationGate::opened, -1ms);
    if (!preferencesHoldSession())
        co_return;
    m_migrating = true;
    std::exception_ptr failure;
    try {
        co_await moveSession();
    } catch (...) {
        failure = std::current_exception();
    }
    m_migrating = false;
    emit m_gate->opened();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> SharedPreferencesSelvoStorage::moveSession()
{
    std::map<QString, QString> legacy;
    for (const QString& key : sessionKeys) {
        if (auto text = m_preferences->getString(key))
            legacy.emplace(key, *text);
    }

    // A token in the credential store means the session already lives there
    // and whatever the preferences still hold is older.
    const bool credentialsHoldSession = (co_await m_credentials->get(tokenKey())).has_value();
    if (!credentialsHoldSession && !legacy.empty()) {
        // The token goes last: once it is there, the rest of the session is too.
        for (const QString& key : sessionKeys) {
            if (!legacy.contains(key))
                co_await m_credentials->remove(key);
        }
        for (const QString& key : sessionKeys) {
            if (const auto it = legacy.find(key); it != legacy.end())
                co_await m_credentials->set(key, it->second);
        }
    }

    if (!m_preferences)
        co_return;
    for (const QString& key : sessionKeys)
        removeFromPreferences(key);
    if (!credentialsHoldSession && !legacy.empty())
        qCInfo(lcStorage) << "Moved the saved session out of the preferences file";
    else
        qCInfo(lcStorage) << "Removed an outdated session from the preferences file";
}

void SharedPreferencesSelvoStorage::removeFromPreferences(const QString& key)
{
    if (m_preferences && m_preferences->contains(key))
        m_preferences->remove(key);
}

QCoro::Task<std::optional<QString>> SharedPreferencesSelvoStorage::get(QString key)
{
    const bool session = isSessionKey(key);
    if (session)
        co_await ensureMigrated();
    if (auto value = co_await m_credentials->get(key))
        co_return value;
    if (session || !m_preferences)
        co_return std::nullopt;

    // Written by an earlier version under a key of its own.
    const std::optional<QString> legacy = m_preferences->getString(key);
    if (!legacy)
        co_return std::nullopt;
    co_await m_credentials->set(key, *legacy);
    removeFromPreferences(key);
    co_return legacy;
}

QCoro::Task<> SharedPreferencesSelvoStorage::set(QString key, QString value)
{
    if (isSessionKey(key))
        co_await ensureMigrated();
    co_await m_credentials->set(key, std::move(value));
    removeFromPreferences(key);
}

QCoro::Task<> SharedPreferencesSelvoStorage::remove(QString key)
{
    if (isSessionKey(key))
        co_await ensureMigrated();
    co_await m_credentials->remove(key);
    removeFromPreferences(key);
}

}  // namespace selvo::ui

#include "shared_preferences_selvo_storage.moc"
