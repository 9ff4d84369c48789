#pragma once

// What the courier benchmarks share: a signed-in SDK over an in-process stand-in
// server on the demo seed, demo orders written to it, and a 10 ms event-loop
// probe that keeps the longest stall.
#include "selvo/auth/selvo_storage.h"
#include "selvo/core/model/parse.h"
#include "selvo/delivery/handover_guard.h"
#include "selvo/selvo.h"
#include "selvo/users/user_repository.h"
#include "testing/run_task.h"
#include "testing/stand_in/stand_in_server.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace selvo::bench {

// Runs the event loop until `done` or `ms` have passed; answers `done()`.
inline bool waitUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Starts `server` on the demo seed and signs the demo merchant in, with the hand-over guard installed.
inline void startSignedIn(testing::StandInServer& server)
{
    server.start();
    server.loadSeedFolder(SELVO_SEED_DIR);
    testing::runTask(sv.init(QString::fromStdString(server.apiBase()), std::make_shared<SelvoConfig>(), {},
                             std::make_shared<InMemorySelvoStorage>()));
    testing::runTask(sv.users->signin(QStringLiteral("demo@selvo.dz"), QStringLiteral("demo1234")));
    installHandoverGuard(std::make_shared<HandoverGuard>(std::make_shared<InMemoryHandoverJournalStorage>()));
}

// How the benchmark orders differ: where they go and whose they are.
struct BenchOrderShape {
    std::string storeId = "s1";
    std::function<std::string(int)> state = [](int) { return std::string("16"); };
    std::function<std::string(int)> city = [](int) { return std::string("1"); };
    std::function<nlohmann::ordered_json(int)> metadata = [](int) { return nlohmann::ordered_json::object(); };
    std::string createdAt = "2026-05-01T10:00:00.000Z";
};

// Writes `count` accepted orders "<prefix>0"… to the server and answers them.
inline std::vector<Order> seedOrders(testing::StandInServer& server, const std::string& prefix, int count,
                                     const BenchOrderShape& shape = {})
{
    std::vector<Order> orders;
    orders.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const nlohmann::ordered_json order = {
            {"id", prefix + std::to_string(i)}, {"createdAt", shape.createdAt}, {"updatedAt", shape.createdAt},
            {"metadata", shape.metadata(i)}, {"customerName", "Client " + std::to_string(i)},
            {"customerPhone", "0555000000"}, {"shippingAddress", "1 rue"}, {"shippingState", shape.state(i)},
            {"shippingCity", shape.city(i)}, {"shippingCountry", "DZ"},
            {"items", {{{"productId", "p1"}, {"productName", "Robe"}, {"quantity", 1}, {"price", 2000}}}},
            {"subtotal", 2000}, {"total", 2400}, {"calculatedTotal", 2400}, {"storeId", shape.storeId},
            {"status", "accepted"}};
        server.put("orders", order);
        orders.push_back(parseModel<Order>(order.dump()));
    }
    return orders;
}

// A 10 ms timer that keeps the longest gap beyond its interval. With BENCH_TRACE
// set it also prints every stall over `traceOver` ms.
class StallProbe final {
public:
    explicit StallProbe(qint64 traceOver = 30) : m_traceOver(traceOver)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 stall = m_sinceTick.elapsed() - 10;
            if (stall > m_traceOver && qEnvironmentVariableIsSet("BENCH_TRACE"))
                std::fprintf(stderr, "stall of %lld ms ending at %s\n", static_cast<long long>(stall),
                             qPrintable(QDateTime::currentDateTime().toString(Qt::ISODateWithMs)));
            m_longest = std::max(m_longest, stall);
            m_sinceTick.restart();
        });
    }
    // Starts afresh: the longest stall goes back to 0.
    void start()
    {
        m_longest = 0;
        m_sinceTick.start();
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    [[nodiscard]] qint64 longest() const { return m_longest; }
    // The longest stall so far; the next measure starts from 0.
    qint64 takeLongest() { return std::exchange(m_longest, 0); }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
    qint64 m_traceOver;
};

}  // namespace selvo::bench
