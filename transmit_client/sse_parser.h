#pragma once

#include "transmit_client/message_event.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <stdexcept>
#include <vector>

namespace transmit {

// Bytes of the event stream that are not well-formed UTF-8.
// A stream the parser refuses: the connection is dropped and made again.
class MalformedStream : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Bytes of the event stream that are not well-formed UTF-8.
class MalformedUtf8 final : public MalformedStream {
public:
    MalformedUtf8() : MalformedStream("Malformed UTF-8 in the event stream") {}
};

// A line or an event far longer than any the hub sends.
class OversizedEvent final : public MalformedStream {
public:
    OversizedEvent() : MalformedStream("An event of the stream is too long") {}
};

// Bounds of one line and of one event's joined data, in bytes and UTF-16 units.
inline constexpr qsizetype kMaxEventBytes = qsizetype{8} << 20;

// Turns the bytes of a server-sent-events body into events: lines end at LF,
// CR LF or a lone CR (also when split across chunks); "data" lines join with
// LF; a blank line dispatches; a comment line dispatches an event without data.
class SseParser final {
public:
    // Feeds one chunk and returns the events it completes; throws MalformedStream.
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
