#pragma once

// The two ways a write fails on its way, for tests that check what the user is
// told: the server answers 500 with its words, or the connection is cut inside
// the answer. Neither may show a status line ("HTTP 500").
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <vector>

namespace selvo::testing {

struct WriteRefusal {
    const char* what;
    Answer answer;
    QString shown;  // part of the error text: the server's words; empty where the transport words it
};

inline std::vector<WriteRefusal> writeRefusals()
{
    return {
        {"server error", Answer::json(500, {{"message", "Server Error"}}), QStringLiteral("Server Error")},
        {"connection cut", Answer{.status = 200, .body = std::string(4096, ' '), .dropConnection = true}, QString()},
    };
}

// Whether a bar's text tells the refusal as the merchant should read it: the
// server's words where it gave them, never its status line.
[[nodiscard]] inline bool tellsRefusal(const WriteRefusal& refusal, const QString& told)
{
    return !told.isEmpty() && told.contains(refusal.shown) && !told.contains(QStringLiteral("HTTP"));
}

}  // namespace selvo::testing
