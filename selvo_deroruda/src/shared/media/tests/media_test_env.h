#pragma once

#include "selvo/auth/selvo_storage.h"
#include "selvo/selvo.h"
#include "selvo/users/user_repository.h"
#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

#include <nlohmann/json.hpp>

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QElapsedTimer>

#include <functional>

namespace selvo::ui::testing {

// sv against the shared stand-in server, seeded with the demo data and signed in.
inline selvo::testing::StandInServer& resetMediaServer(const nlohmann::ordered_json& files = nullptr)
{
    static bool initialised = false;
    auto& server = selvo::testing::sharedServer();
    server.resetToSeed(SELVO_SEED_DIR);
    if (!initialised) {
        initialised = true;
        selvo::testing::runTask(sv.init(QString::fromStdString(server.apiBase()), std::make_shared<SelvoConfig>(), {},
                                        std::make_shared<InMemorySelvoStorage>()));
    }
    if (!files.is_null()) {
        // Replaces the demo files by the test's own.
        for (const auto& item : server.items("__files")) {
            auto gone = item;
            gone["deleted"] = true;
            server.put("__files", gone);
        }
        for (const auto& item : files)
            server.put("__files", item);
    }
    server.clearLog();
    return server;
}

using selvo::testing::waitUntil;

// A tiny PNG picture of one colour.
inline QByteArray smallPngBytes(QColor color = Qt::red)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline nlohmann::ordered_json storedFile(const std::string& path, int size = 10)
{
    return {{"id", path}, {"path", path}, {"size", size}, {"text", std::string(std::size_t(size), 'x')}};
}

}  // namespace selvo::ui::testing
