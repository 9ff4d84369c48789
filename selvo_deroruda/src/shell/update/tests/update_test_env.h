#pragma once

#include "selvo_deroruda/src/shell/update/self_updater.h"
#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <map>
#include <string>

namespace selvo::ui::testing {

inline std::string blake2Base64(const std::string& bytes)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Blake2b_512).toBase64().toStdString();
}

inline void writeFileAt(const QString& path, const std::string& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), qint64(bytes.size()));
}

inline std::string readFileAt(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll().toStdString();
}

// An installed build 303 in a temporary program folder, and build 310 of
// "windows" published on the stand-in's storage host: two of its three files
// differ from the installed ones.
class UpdateEnv {
public:
    using Files = std::map<std::string, std::string>;

    UpdateEnv()
    {
        server().reset();
        installed = {{"selvo.exe", "program 303"}, {"data/app.dll", "library 303"}, {"data/same.bin", "unchanged bytes"}};
        published = {{"selvo.exe", "program 310, a little longer"}, {"data/app.dll", "library 310"}, {"data/same.bin", "unchanged bytes"}};
        for (const auto& [path, bytes] : installed)
            writeFileAt(programFolder(), path, bytes);
        publish();
    }

    static selvo::testing::StandInServer& server() { return selvo::testing::sharedServer(); }
    [[nodiscard]] static std::string origin() { return server().origin(); }
    [[nodiscard]] static std::string folderUrl() { return "{storage}/deroruda/builds/windows-310"; }

    [[nodiscard]] QString programFolder() const { return m_folder.path(); }
    static void writeFileAt(const QString& folder, const std::string& path, const std::string& bytes)
    {
        ::selvo::ui::testing::writeFileAt(folder + '/' + QString::fromStdString(path), bytes);
    }
    [[nodiscard]] std::string installedFile(const std::string& path) const
    {
        return readFileAt(programFolder() + '/' + QString::fromStdString(path));
    }

    // The manifest (entries given or the default two), hashes.json of the
    // published files, and the files themselves.
    void publish(nlohmann::ordered_json entries = nullptr, nlohmann::ordered_json hashList = nullptr)
    {
        if (entries.is_null())
            entries = {{{"version", "1.56.0"}, {"shortVersion", 300}, {"url", "{storage}/deroruda/builds/windows-300"}, {"platform", "windows"}},
                       {{"version", "1.57.0"}, {"shortVersion", 310}, {"url", folderUrl()}, {"platform", "windows"}},
                       {{"version", "1.58.0"}, {"shortVersion", 320}, {"url", "{storage}/deroruda/builds/mac-320"}, {"platform", "macos"}}};
        if (hashList.is_null()) {
            hashList = nlohmann::ordered_json::array();
            for (const auto& [path, bytes] : published)
                hashList.push_back({{"path", path}, {"calculatedHash", blake2Base64(bytes)}, {"length", bytes.size()}});
        }
        const nlohmann::ordered_json manifest = {{"appName", "selvo deroruda"}, {"description", "test"}, {"items", entries}};
        server().put("__storage", {{"id", "deroruda/app-archive.json"}, {"contentType", "application/json"}, {"text", manifest.dump()}});
        server().put("__storage", {{"id", "deroruda/builds/windows-310/hashes.json"}, {"contentType", "application/json"}, {"text", hashList.dump()}});
        for (const auto& [path, bytes] : published)
            server().put("__storage", {{"id", "deroruda/builds/windows-310/" + path}, {"contentType", "application/octet-stream"}, {"text", bytes}});
    }

    [[nodiscard]] SelfUpdaterOptions options(qint64 build = 303, QString platform = QStringLiteral("windows"))
    {
        SelfUpdaterOptions o;
        o.manifestUrl = QUrl(QString::fromStdString(origin() + "/storage/deroruda/app-archive.json"));
        o.allowedOrigin = QUrl(QString::fromStdString(origin()));
        o.platform = std::move(platform);
        o.installedBuild = build;
        o.programFolder = programFolder();
        o.relaunch = [this] { ++relaunches; };
        return o;
    }

    // The storage paths requested, in order.
    [[nodiscard]] static std::vector<std::string> storageRequests()
    {
        std::vector<std::string> paths;
        for (const auto& request : server().requests())
            if (request.path.rfind("/storage/", 0) == 0)
                paths.push_back(request.path.substr(9));
        return paths;
    }

    Files installed;
    Files published;
    int relaunches = 0;

private:
    QTemporaryDir m_folder;
};

}  // namespace selvo::ui::testing
