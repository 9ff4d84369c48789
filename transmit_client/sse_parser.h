#pragma once

#include "transmit_client/message_event.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <stdexcept>
#include <vector>

namespace transmit {

// Bytes of the event stream that are not well-formed UTF-8.
class MalformedUtf8 final : public std::runtime_error {
public:
    MalformedUtf8() : std::runtime_error("Malformed UTF-8 in the event stream") {}
};

// Turns the bytes of a server-sent-events body into events: lines end at LF,
// CR LF or a lone CR (also when split across chunks); "data" lines join with
// LF; a blank line dispatches; a comment line dispatches an event without data.
class SseParser final {
public:
    // Feeds one chunk and returns the events it completes; throws MalformedUtf8.
    [[nodiscard]] std::vector<MessageEvent> feed(QByteArrayView bytes);

    // Handles one complete line (without its line end).
    void parseLine(QStringView line, std::vector<MessageEvent>& out);

private:
    void endLine(std::vector<MessageEvent>& out);

    QByteArray m_line;
    bool m_skipLineFeed = false;  // the last chunk ended on CR
    QString m_data;
};

// Strict UTF-8: no overlong forms, surrogates, values above U+10FFFF or cut sequences.
[[nodiscard]] bool isValidUtf8(QByteArrayView bytes);

}  // namespace transmit
