#pragma once

#include "selvo/delivery/handover_journal.h"
#include "selvo/orders/order.h"
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace selvo::testing {

// The SDK signed in against the shared stand-in server, the courier book empty, a
// fresh hand-over guard over an in-memory journal and short courier time-outs.
struct DeliveryTestEnv {
    static std::shared_ptr<InMemoryHandoverJournalStorage> reset();
    // Puts an order of store s1 on the server and answers it as read back.
    static Order seedOrder(const std::string& id, const nlohmann::ordered_json& changes = {});
    static Order serverOrder(const std::string& id);
    // What the shared server was asked, without the realtime hub's calls and the
    // session's read of its user once the hub is back: the hub of an earlier test
    // may reconnect at any time, and those calls are no courier's.
    static std::vector<LoggedRequest> calls();
    static std::vector<std::string> logLines();
    static void clearLog();
};

}  // namespace selvo::testing
