// The event-stream parser over arbitrary bytes: fed in one piece and in chunks
// cut where the input's first bytes say, it must give the same events or refuse
// both times.
#include "transmit_client/sse_parser.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

std::optional<std::vector<std::optional<QString>>> parse(QByteArrayView bytes, std::uint32_t cuts)
{
    transmit::SseParser parser;
    std::vector<std::optional<QString>> events;
    try {
        qsizetype at = 0;
        while (at < bytes.size()) {
            // Chunk lengths 1..16 from the cut pattern; 0 means the whole rest.
            const qsizetype length = cuts == 0 ? bytes.size() - at : qsizetype(1 + (cuts & 0xF));
            cuts = cuts == 0 ? 0 : (cuts >> 4) | (cuts << 28);
            for (const auto& event : parser.feed(bytes.sliced(at, std::min(length, bytes.size() - at))))
                events.push_back(event.data);
            at += length;
        }
    } catch (const transmit::MalformedStream&) {
        return std::nullopt;
    }
    return events;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const std::uint32_t cuts = std::uint32_t(data[0]) | std::uint32_t(data[1]) << 8 | std::uint32_t(data[2]) << 16
                               | std::uint32_t(data[3]) << 24;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data + 4), qsizetype(size - 4));
    const auto whole = parse(bytes, 0);
    const auto chunked = parse(bytes, cuts | 1);
    if (whole != chunked)
        std::abort();
    return 0;
}
