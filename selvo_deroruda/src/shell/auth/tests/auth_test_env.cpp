#include "selvo_deroruda/src/shell/auth/tests/auth_test_env.h"

#include "selvo/auth/selvo_storage.h"
#include "selvo/core/http_client.h"
#include "selvo/selvo.h"
#include "selvo/users/user_repository.h"
#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

#include <QCoreApplication>

namespace selvo::ui::testing {

using nlohmann::ordered_json;
using selvo::testing::runTask;
using selvo::testing::sharedServer;

namespace {

void seedDemo(selvo::testing::StandInServer& server)
{
    server.seed("users", ordered_json::array({demoUser("u1")}));
    server.seed("__accounts",
                ordered_json::parse(R"([{"id":"a1","email":"demo@selvo.dz","password":"demo1234","userId":"u1"}])"));
    server.seed("__auth_codes", ordered_json::parse(R"([{"id":"c1","code":"code-1","userId":"u1"}])"));
}

}  // namespace

ordered_json demoUser(const std::string& id)
{
    return {{"id", id},
            {"name", "Amina Demo"},
            {"email", "demo@selvo.dz"},
            {"createdAt", "2024-01-02T09:00:00.000Z"},
            {"updatedAt", "2024-06-01T09:00:00.000Z"},
            {"wallet", {{"currency", "DZD"}, {"balance", 12500.0}}}};
}

selvo::testing::StandInServer& authServer()
{
    auto& server = sharedServer();
    if (!sv.isInitialized()) {
        server.reset();
        seedDemo(server);
        try {
            runTask(sv.init(QString::fromStdString(server.apiBase()), std::make_shared<SelvoConfig>(), {},
                            std::make_shared<InMemorySelvoStorage>()));
        } catch (const std::exception&) {
            // The configuration may be missing; the session part is what matters here.
        }
    }
    return server;
}

void resetSession()
{
    auto& server = authServer();
    sv.client.setBaseUrl(QString::fromStdString(server.apiBase()));
    if (sv.users->auth() || sv.client.header("Authorization"))
        runTask(sv.users->signout());
    QCoreApplication::processEvents();
    server.reset();
    seedDemo(server);
}

void signInDemo()
{
    runTask(sv.users->signin(QStringLiteral("demo@selvo.dz"), QStringLiteral("demo1234")));
    QCoreApplication::processEvents();
}

QString apiBase() { return QString::fromStdString(authServer().apiBase()); }

}  // namespace selvo::ui::testing
