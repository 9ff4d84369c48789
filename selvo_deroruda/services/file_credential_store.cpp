#include "selvo_deroruda/services/file_credential_store.h"

#include "selvo_deroruda/services/owner_only_file.h"
#include "selvo_deroruda/services/storage_log.h"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace selvo::ui {

namespace {

[[noreturn]] void failFile(const QString& what)
{
    throw CredentialStoreError(what.toStdString());
}

std::string textOf(const std::map<QString, QString>& values)
{
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values)
        object[key.toStdString()] = value.toStdString();
    return object.dump();
}

}  // namespace

FileCredentialStore::FileCredentialStore(QString filePath)
    : m_filePath(std::move(filePath))
{
}

QString FileCredentialStore::filePathIn(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("credentials.json"));
}

void FileCredentialStore::load()
{
    if (m_loaded)
        return;
    QFile file(m_filePath);
    if (!file.exists()) {
        m_loaded = true;
        return;
    }
    if (!isOwnerOnly(m_filePath)) {
        if (!restrictToOwner(m_filePath))
            failFile(QStringLiteral("Cannot restrict %1 to its owner").arg(m_filePath));
        qCWarning(lcStorage).noquote() << "Credentials file" << m_filePath << "was open to others; now its owner's alone";
    }
    if (!file.open(QIODevice::ReadOnly))
        failFile(QStringLiteral("Cannot read %1: %2").arg(m_filePath, file.errorString()));
    const QByteArray bytes = file.readAll();
    file.close();
    m_fileText = bytes.toStdString();

    std::map<QString, QString> values;
    const auto parsed = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (parsed.is_object()) {
        for (const auto& [key, item] : parsed.items()) {
            if (item.is_string())
                values.emplace(QString::fromStdString(key), QString::fromStdString(item.get<std::string>()));
        }
    } else {
        // Nothing of it can be trusted; the next write replaces it.
        qCWarning(lcStorage).noquote() << "Credentials file" << m_filePath
                                       << "does not hold a JSON object; starting without a saved session";
    }
    m_values = std::move(values);
    m_loaded = true;
}

void FileCredentialStore::store(const std::map<QString, QString>& values)
{
    std::string text = textOf(values);
    if (m_fileText == text)
        return;
    write(text);
    m_fileText = std::move(text);
}

void FileCredentialStore::write(const std::string& text) const
{
    const QFileInfo info(m_filePath);
    if (!QDir().mkpath(info.absolutePath()))
        failFile(QStringLiteral("Cannot create the folder %1").arg(info.absolutePath()));

#ifdef _WIN32
    // The temporary file takes the folder's access list as it is made.
    if (!isOwnerOnly(info.absolutePath()) && !restrictToOwner(info.absolutePath()))
        failFile(QStringLiteral("Cannot restrict the folder %1 to its owner").arg(info.absolutePath()));
#endif
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        failFile(QStringLiteral("Cannot write %1: %2").arg(m_filePath, file.errorString()));
#ifndef _WIN32
    // The temporary file is narrowed before it holds anything.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.cancelWriting();
        failFile(QStringLiteral("Cannot restrict %1 to its owner: %2").arg(m_filePath, file.errorString()));
    }
#endif
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        file.cancelWriting();
        failFile(QStringLiteral("Cannot write %1: %2").arg(m_filePath, file.errorString()));
    }
    if (!file.commit())
        failFile(QStringLiteral("Cannot write %1: %2").arg(m_filePath, file.errorString()));

    if (!isOwnerOnly(m_filePath) && !(restrictToOwner(m_filePath) && isOwnerOnly(m_filePath)))
        failFile(QStringLiteral("%1 could not be restricted to its owner").arg(m_filePath));
}

QCoro::Task<std::optional<QString>> FileCredentialStore::get(QString key)
{
    load();
    const auto it = m_values.find(key);
    if (it == m_values.end())
        co_return std::nullopt;
    co_return std::optional<QString>(it->second);
}

QCoro::Task<> FileCredentialStore::set(QString key, QString value)
{
    load();
    auto next = m_values;
    next[key] = std::move(value);
    store(next);
    m_values = std::move(next);
    co_return;
}

QCoro::Task<> FileCredentialStore::remove(QString key)
{
    load();
    if (!m_values.contains(key))
        co_return;
    auto next = m_values;
    next.erase(key);
    store(next);
    m_values = std::move(next);
}

QCoro::Task<> FileCredentialStore::probe()
{
    load();
    if (m_fileText != textOf(m_values)) {
        store(m_values);
        co_return;
    }
    // Saving replaces the file by a new one beside it: the folder must take it.
    const QFileInfo info(m_filePath);
    if (!info.isWritable() || !QFileInfo(info.absolutePath()).isWritable())
        failFile(QStringLiteral("Cannot write %1").arg(m_filePath));
}

}  // namespace selvo::ui
