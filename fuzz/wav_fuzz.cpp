// The recording kit's WAV conversions: any bytes give a 16-bit PCM file whose
// header tells its own sizes, or nothing.
#include "selvo_deroruda/src/ai/ai_kit/recording/wav_pcm16.h"

#include <QtEndian>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void checkPcm16(const char* what, const QByteArray& wav)
{
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
    bool ok = wav.size() >= 44 && selvo::ui::isRiffWav(wav) && wav.mid(12, 4) == "fmt " && wav.mid(36, 4) == "data" &&
              u16(20) == 1 && u16(34) == 16;
    if (ok) {
        const quint32 data = quint32(wav.size() - 44);
        ok = u32(40) == data && u32(4) == data + 36 && u32(28) == u32(24) * u16(22) * 2 && u16(32) == quint16(u16(22) * 2);
    }
    if (!ok) {
        std::fprintf(stderr, "%s: not a consistent 16-bit WAV (%lld bytes)\n", what, static_cast<long long>(wav.size()));
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace selvo::ui;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)isRiffWav(bytes);
    if (const auto converted = convertWavFloat32ToPcm16(bytes))
        checkPcm16("convertWavFloat32ToPcm16", *converted);
    if (const auto ensured = ensurePcm16WavBytes(bytes))
        checkPcm16("ensurePcm16WavBytes", *ensured);
    const QByteArray floats = buildWavPcm16FromF32lePcm(bytes);
    checkPcm16("buildWavPcm16FromF32lePcm", floats);
    if (floats.size() != 44 + bytes.size() / 4 * 2)
        std::abort();
    return 0;
}
