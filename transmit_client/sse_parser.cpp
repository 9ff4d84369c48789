#include "transmit_client/sse_parser.h"

#include "transmit_client/white_space.h"

namespace transmit {

bool isValidUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        char32_t value = 0;
        char32_t minimum = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            value = c & 0x1F;
            minimum = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            value = c & 0x0F;
            minimum = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            value = c & 0x07;
            minimum = 0x10000;
        } else {
            return false;
        }
        if (i + length > n)
            return false;
        for (int k = 1; k < length; ++k) {
            const unsigned char next = p[i + k];
            if ((next & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (next & 0x3F);
        }
        if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

std::vector<MessageEvent> SseParser::feed(QByteArrayView bytes)
{
    std::vector<MessageEvent> out;
    for (const char c : bytes) {
        if (m_skipLineFeed) {
            m_skipLineFeed = false;
            if (c == '\n')
                continue;
        }
        if (c == '\n') {
            endLine(out);
        } else if (c == '\r') {
            endLine(out);
            m_skipLineFeed = true;
        } else {
            if (m_line.size() >= kMaxEventBytes)
                throw OversizedEvent();
            m_line.append(c);
        }
    }
    return out;
}

void SseParser::endLine(std::vector<MessageEvent>& out)
{
    // Line ends are ASCII and never inside a multi-byte sequence, so each line is checked whole.
    if (!isValidUtf8(m_line))
        throw MalformedUtf8();
    const QString line = QString::fromUtf8(m_line);
    m_line.clear();
    parseLine(line, out);
}

void SseParser::parseLine(QStringView line, std::vector<MessageEvent>& out)
{
    if (line.isEmpty()) {
        if (m_data.isEmpty())
            return;
        QString data = trimmed(m_data);
        m_data.clear();
        out.push_back(MessageEvent{data.isEmpty() ? std::nullopt : std::optional<QString>(std::move(data))});
        return;
    }
    if (line.front() == u':') {
        out.push_back(MessageEvent{});
        return;
    }
    const qsizetype colon = line.indexOf(u':');
    QStringView name = line;
    QStringView value;
    if (colon >= 0) {
        name = trimmedView(line.left(colon));
        value = line.mid(colon + 1);
        if (value.startsWith(u' '))
            value = value.mid(1);
    }
    if (name == u"data") {
        if (m_data.size() + value.size() >= kMaxEventBytes)
            throw OversizedEvent();
        if (!m_data.isEmpty())
            m_data.append(u'\n');
        m_data.append(value);
    }
    // "event", "id", "retry" and other fields do not change what is dispatched.
}

}  // namespace transmit
