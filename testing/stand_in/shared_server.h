#pragma once

#include "testing/stand_in/stand_in_server.h"

namespace selvo::testing {

// One stand-in server per test program, started on first use on a free port.
inline StandInServer& sharedServer()
{
    static StandInServer* server = [] {
        auto* s = new StandInServer();
        s->start();
        return s;
    }();
    return *server;
}

}  // namespace selvo::testing
