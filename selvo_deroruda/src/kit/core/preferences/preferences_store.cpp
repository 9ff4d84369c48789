#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <utility>

namespace selvo::ui {

namespace {

std::string keyOf(const QString& key)
{
    return key.toStdString();
}

}  // namespace

PreferencesStore::PreferencesStore(QString filePath, QObject* parent)
    : QObject(parent)
    , m_filePath(std::move(filePath))
    , m_values(Json::object())
{
    load();
}

QString PreferencesStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/preferences.json");
}

void PreferencesStore::load()
{
    QFile file(m_filePath);
    if (!file.exists())
        return;
    QString problem;
    if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
    } else {
        const QByteArray bytes = file.readAll();
        file.close();
        try {
            Json parsed = Json::parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
            if (parsed.isObject()) {
                m_values = std::move(parsed);
                return;
            }
            problem = QStringLiteral("the file does not hold a JSON object");
        } catch (const std::exception& error) {
            problem = QString::fromUtf8(error.what());
        }
    }

    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    const QString aside = m_filePath + QStringLiteral(".unreadable-") + stamp;
    if (QFile::rename(m_filePath, aside)) {
        m_setAsidePath = aside;
        m_openError = QStringLiteral("Preferences file %1 could not be read (%2); it was kept as %3")
                          .arg(m_filePath, problem, aside);
    } else {
        m_writable = false;
        m_openError = QStringLiteral("Preferences file %1 could not be read (%2) nor set aside; "
                                     "preferences will not be saved")
                          .arg(m_filePath, problem);
    }
}

bool PreferencesStore::contains(const QString& key) const
{
    return m_values.contains(keyOf(key));
}

QStringList PreferencesStore::keys() const
{
    QStringList result;
    for (const auto& [key, item] : m_values->items())
        result.append(QString::fromStdString(key));
    return result;
}

std::optional<Json> PreferencesStore::value(const QString& key) const
{
    const std::string k = keyOf(key);
    if (!m_values.contains(k))
        return std::nullopt;
    return m_values[k];
}

std::optional<QString> PreferencesStore::getString(const QString& key) const
{
    const auto v = value(key);
    if (!v || !v->isString())
        return std::nullopt;
    return QString::fromStdString((*v)->get<std::string>());
}

std::optional<bool> PreferencesStore::getBool(const QString& key) const
{
    const auto v = value(key);
    if (!v || !v->isBool())
        return std::nullopt;
    return (*v)->get<bool>();
}

std::optional<qint64> PreferencesStore::getInt(const QString& key) const
{
    const auto v = value(key);
    if (!v || !(*v)->is_number_integer())
        return std::nullopt;
    return (*v)->get<qint64>();
}

std::optional<double> PreferencesStore::getDouble(const QString& key) const
{
    const auto v = value(key);
    if (!v || !v->isNumber())
        return std::nullopt;
    return (*v)->get<double>();
}

std::optional<QStringList> PreferencesStore::getStringList(const QString& key) const
{
    const auto v = value(key);
    if (!v || !v->isArray())
        return std::nullopt;
    QStringList result;
    for (const auto& item : v->value()) {
        if (!item.is_string())
            return std::nullopt;
        result.append(QString::fromStdString(item.get<std::string>()));
    }
    return result;
}

void PreferencesStore::setValue(const QString& key, Json value)
{
    update(key, [&value](const std::optional<Json>&) { return std::optional<Json>(std::move(value)); });
}

void PreferencesStore::setString(const QString& key, const QString& value)
{
    setValue(key, Json(value.toStdString()));
}

void PreferencesStore::setBool(const QString& key, bool value)
{
    setValue(key, Json(value));
}

void PreferencesStore::setInt(const QString& key, qint64 value)
{
    setValue(key, Json(static_cast<long long>(value)));
}

void PreferencesStore::setDouble(const QString& key, double value)
{
    setValue(key, Json(value));
}

void PreferencesStore::setStringList(const QString& key, const QStringList& value)
{
    OrderedJson list = OrderedJson::array();
    for (const QString& item : value)
        list.push_back(item.toStdString());
    setValue(key, Json(std::move(list)));
}

void PreferencesStore::remove(const QString& key)
{
    update(key, [](const std::optional<Json>&) { return std::optional<Json>(); });
}

void PreferencesStore::update(const QString& key,
                              const std::function<std::optional<Json>(const std::optional<Json>& stored)>& change)
{
    QStringList changed = takeFileChanges();
    const auto tell = [&] {
        for (const QString& other : std::as_const(changed))
            emit valueChanged(other);
    };
    std::optional<Json> next;
    try {
        next = change(value(key));
    } catch (...) {
        tell();
        throw;
    }
    const std::string k = keyOf(key);
    if (!next && !m_values.contains(k)) {
        tell();
        return;  // nothing to remove
    }
    Json values = m_values;
    if (next) {
        values = values.with(k, *std::move(next));
    } else {
        OrderedJson rest = values.value();
        rest.erase(k);
        values = Json(std::move(rest));
    }
    try {
        write(values);
    } catch (...) {
        tell();
        throw;
    }
    m_values = std::move(values);
    if (!changed.contains(key))
        changed.append(key);
    tell();
}

QStringList PreferencesStore::takeFileChanges()
{
    QFile file(m_filePath);
    if (!m_writable || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    file.close();
    std::optional<Json> parsed;
    try {
        parsed = Json::parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const std::exception&) {
        return {};  // unreadable now: ours stands
    }
    if (!parsed->isObject() || *parsed == m_values)
        return {};
    QStringList changed;
    for (const auto& [key, item] : parsed->value().items())
        if (!m_values.contains(key) || m_values[key] != Json(item))
            changed.append(QString::fromStdString(key));
    for (const auto& [key, item] : m_values->items())
        if (!parsed->contains(key))
            changed.append(QString::fromStdString(key));
    m_values = *std::move(parsed);
    return changed;
}

void PreferencesStore::write(const Json& values)
{
    if (!m_writable)
        throw PreferencesError(m_openError.toStdString());
    const QFileInfo info(m_filePath);
    if (!QDir().mkpath(info.absolutePath()))
        throw PreferencesError("Cannot create the folder " + info.absolutePath().toStdString());
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        throw PreferencesError("Cannot write " + m_filePath.toStdString() + ": " + file.errorString().toStdString());
    const std::string text = values.dump();
    file.write(text.data(), static_cast<qint64>(text.size()));
    if (!file.commit())
        throw PreferencesError("Cannot write " + m_filePath.toStdString() + ": " + file.errorString().toStdString());
}

}  // namespace selvo::ui
