#include "transmit_client/sse_parser.h"
#include "transmit_client/white_space.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace transmit {
namespace {

using Events = std::vector<std::optional<QString>>;

Events run(const std::vector<QByteArray>& chunks)
{
    SseParser parser;
    Events out;
    for (const auto& chunk : chunks)
        for (const auto& event : parser.feed(chunk))
            out.push_back(event.data);
    return out;
}

struct Case {
    const char* name;
    std::vector<QByteArray> chunks;
    Events expected;
};

TEST(SseParser, DispatchesEventsByTheStreamRules)
{
    const std::optional<QString> none;
    const Case cases[] = {
        {"data lines join with LF", {"data: a\ndata: b\n\n"}, {QString("a\nb")}},
        {"CRLF line ends", {"data: a\r\ndata: b\r\n\r\n"}, {QString("a\nb")}},
        {"lone CR line ends", {"data: a\rdata: b\r\r"}, {QString("a\nb")}},
        {"CR LF split across chunks", {"data: a\r", "\n\r", "\ndata: z\n\n"}, {QString("a"), QString("z")}},
        {"comment dispatches at once", {": ping\n"}, {none}},
        {"two spaces keep one, then trimmed", {"data:  x\n\n"}, {QString("x")}},
        {"no space after the colon", {"data:x\n\n"}, {QString("x")}},
        {"bare data word after text adds LF, trimmed away", {"data: a\ndata\n\n"}, {QString("a")}},
        {"bare data word alone gives nothing", {"data\n\n"}, {}},
        {"blank lines alone give nothing", {"\n\n\r\n"}, {}},
        {"other fields are ignored", {"event: x\nid: 7\nretry: 10\nfoo\ndata: y\n\n"}, {QString("y")}},
        {"field name is trimmed", {" data : v\n\n"}, {QString("v")}},
        {"data of white space only has no data", {"data: \xc2\xa0\xe3\x80\x80\n\n"}, {none}},
        {"multi-byte text split across chunks", {"data: \xc3", "\xa9t\xc3\xa9\n\n"}, {QString::fromUtf8("\xc3\xa9t\xc3\xa9")}},
        {"unfinished event is not dispatched", {"data: a\n"}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(c.chunks), c.expected) << c.name;
}

TEST(SseParser, RejectsMalformedUtf8)
{
    const QByteArray bad[] = {
        "data: \xff\n",              // never valid
        "data: \xc0\xaf\n",          // overlong "/"
        "data: \xed\xa0\x80\n",      // surrogate
        "data: \xf4\x90\x80\x80\n",  // above U+10FFFF
        "data: \xe2\x82\n",          // cut at the line end
        "data: \x80\n",              // stray continuation byte
    };
    for (const auto& bytes : bad) {
        SseParser parser;
        EXPECT_THROW((void)parser.feed(bytes), MalformedUtf8) << bytes.toHex().constData();
    }
}

TEST(SseParser, RefusesALineOrAnEventBeyondTheBound)
{
    // One line that never ends, fed in chunks as the network gives it.
    SseParser endless;
    const QByteArray chunk(1 << 20, 'x');
    EXPECT_THROW(
        {
            for (int i = 0; i <= kMaxEventBytes / chunk.size(); ++i)
                (void)endless.feed(chunk);
        },
        OversizedEvent);

    // Many short data lines that join into one oversized event.
    SseParser joined;
    const QByteArray line = "data: " + QByteArray(1 << 16, 'y') + "\n";
    EXPECT_THROW(
        {
            for (int i = 0; i <= kMaxEventBytes / (1 << 16); ++i)
                (void)joined.feed(line);
        },
        OversizedEvent);

    // Right under the bound, the event still arrives whole.
    SseParser fits;
    const QByteArray large = "data: " + QByteArray(kMaxEventBytes - 16, 'z') + "\n\n";
    const auto events = fits.feed(large);
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0].data->size(), kMaxEventBytes - 16);
}

TEST(WhiteSpace, TrimsTheWholeSetAndNothingElse)
{
    const char16_t spaces[] = {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x2005,
                               0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000, 0xFEFF};
    for (const char16_t c : spaces)
        EXPECT_EQ(trimmed(QString(QChar(c)) + "web" + QChar(c)), "web") << int(c);
    const char16_t kept[] = {0x200B, 0x180E, 0x1C, 0x00};
    for (const char16_t c : kept)
        EXPECT_EQ(trimmed(QString(QChar(c)) + "web").size(), 4) << int(c);
}

}  // namespace
}  // namespace transmit
