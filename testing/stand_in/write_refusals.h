#pragma once

// The two ways a write fails on its way, for tests that check what the user is
// told: the server answers 500, or the connection is cut inside the answer.
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <vector>

namespace selvo::testing {

struct WriteRefusal {
    const char* what;
    Answer answer;
    QString shown;  // part of the error text; empty where the platform words it
};

inline std::vector<WriteRefusal> writeRefusals()
{
    return {
        {"server error", Answer::json(500, {{"message", "Server Error"}}), QStringLiteral("HTTP 500")},
        {"connection cut", Answer{.status = 200, .body = std::string(4096, ' '), .dropConnection = true}, QString()},
    };
}

}  // namespace selvo::testing
