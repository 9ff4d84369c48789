// The start of a benchmark against the stand-in: the server on a free port
// with the demo data, the SDK pointed at it and the demo user signed in.
#pragma once

#include "selvo/auth/selvo_storage.h"
#include "selvo/selvo.h"
#include "selvo/users/user_repository.h"
#include "testing/run_task.h"
#include "testing/stand_in/stand_in_server.h"

#include <memory>

namespace selvo::bench {

inline void startDemoSession(testing::StandInServer& server, const char* seedFolder)
{
    server.start();
    server.loadSeedFolder(seedFolder);
    testing::runTask(sv.init(QString::fromStdString(server.apiBase()), std::make_shared<SelvoConfig>(), {},
                             std::make_shared<InMemorySelvoStorage>()));
    testing::runTask(sv.users->signin(QStringLiteral("demo@selvo.dz"), QStringLiteral("demo1234")));
}

}  // namespace selvo::bench
