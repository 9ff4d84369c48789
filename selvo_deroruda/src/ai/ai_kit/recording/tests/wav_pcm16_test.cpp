// The 16-bit WAV conversion: header fields, sample rounding and refused input.

#include "selvo_deroruda/src/ai/ai_kit/recording/wav_pcm16.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace selvo::ui {
namespace {

QByteArray floats(const std::vector<float>& values)
{
    QByteArray out(static_cast<qsizetype>(values.size() * 4), Qt::Uninitialized);
    for (std::size_t i = 0; i < values.size(); ++i) {
        quint32 raw = 0;
        std::memcpy(&raw, &values[i], 4);
        qToLittleEndian<quint32>(raw, out.data() + 4 * i);
    }
    return out;
}

QByteArray floatWav(int channels, int rate, const QByteArray& samples, quint16 format = 3)
{
    QByteArray header(44, '\0');
    std::memcpy(header.data(), "RIFF", 4);
    std::memcpy(header.data() + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint16>(format, header.data() + 20);
    qToLittleEndian<quint16>(static_cast<quint16>(channels), header.data() + 22);
    qToLittleEndian<quint32>(static_cast<quint32>(rate), header.data() + 24);
    return header + samples;
}

quint32 u32(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 u16(const QByteArray& b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }
qint16 sample(const QByteArray& b, int i) { return qFromLittleEndian<qint16>(b.constData() + 44 + 2 * i); }

struct Header {
    quint32 size;
    int riff, channels, rate, byteRate, blockAlign, data;
};

void expectHeader(const QByteArray& wav, const Header& h)
{
    EXPECT_EQ(wav.size(), qsizetype(h.size));
    EXPECT_EQ(wav.left(4), "RIFF");
    EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(wav.mid(36, 4), "data");
    EXPECT_EQ(u32(wav, 4), quint32(h.riff));
    EXPECT_EQ(u32(wav, 16), 16u);
    EXPECT_EQ(u16(wav, 20), 1u);
    EXPECT_EQ(u16(wav, 22), h.channels);
    EXPECT_EQ(u32(wav, 24), quint32(h.rate));
    EXPECT_EQ(u32(wav, 28), quint32(h.byteRate));
    EXPECT_EQ(u16(wav, 32), h.blockAlign);
    EXPECT_EQ(u16(wav, 34), 16u);
    EXPECT_EQ(u32(wav, 40), quint32(h.data));
}

TEST(WavPcm16, HeadersOfEachPath)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> result;
        Header header;
    };
    const Case cases[] = {
        {"bare floats 2048", ensurePcm16WavBytes(QByteArray(2048, '\0')), {1068, 1060, 1, 44100, 88200, 2, 1024}},
        {"bare floats 1024", ensurePcm16WavBytes(QByteArray(1024, '\0')), {556, 548, 1, 44100, 88200, 2, 512}},
        {"float wav mono 22050", ensurePcm16WavBytes(floatWav(1, 22050, floats({0.1f, 0.2f, 0.3f}))),
         {50, 42, 1, 22050, 44100, 2, 6}},
        {"float wav stereo 48000", ensurePcm16WavBytes(floatWav(2, 48000, floats({0.5f, -0.5f, 1.f, -1.f}))),
         {52, 44, 2, 48000, 192000, 4, 8}},
        {"pcm16 builder, no data", buildWavPcm16FromPcm16Bytes({}, 1, 44100), {44, 36, 1, 44100, 88200, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.result.has_value());
        expectHeader(*c.result, c.header);
    }
}

TEST(WavPcm16, SamplesRoundAndClamp)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> in = {0.25f, -0.75f, -1.5f, 1.0f, -1.0f, 0.5f, 2.0f, -3.0f, nan, 0.0f};
    const std::vector<qint16> out = {8192, -24575, -32767, 32767, -32767, 16384, 32767, -32767, 32767, 0};
    const QByteArray bare = buildWavPcm16FromF32lePcm(floats(in));
    const std::optional<QByteArray> fromWav = convertWavFloat32ToPcm16(floatWav(1, 44100, floats(in)));
    ASSERT_TRUE(fromWav.has_value());
    for (std::size_t i = 0; i < in.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sample(bare, int(i)), out[i]);
        EXPECT_EQ(sample(*fromWav, int(i)), out[i]);
    }
    // Interleaved channels stay in their order.
    const auto stereo = convertWavFloat32ToPcm16(floatWav(2, 48000, floats({0.5f, -0.5f})));
    ASSERT_TRUE(stereo.has_value());
    EXPECT_EQ(sample(*stereo, 0), 16384);
    EXPECT_EQ(sample(*stereo, 1), -16384);
}

TEST(WavPcm16, RefusedInputGivesNothing)
{
    struct Case {
        const char* name;
        QByteArray input;
    };
    const Case cases[] = {
        {"43 bytes", QByteArray(43, '\0')},
        {"bare 1016 bytes", QByteArray(1016, '\0')},
        {"bare 1020 bytes", QByteArray(1020, '\0')},
        {"bare 2046 bytes", QByteArray(2046, '\0')},
        {"float wav without samples", floatWav(1, 44100, {})},
        {"float wav of 6 sample bytes", floatWav(1, 22050, QByteArray(6, '\0'))},
        {"pcm wav", floatWav(1, 44100, QByteArray(2048, '\0'), 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ensurePcm16WavBytes(c.input).has_value());
    }
    // A short float WAV is still converted; the bare minimum is only for bare floats.
    EXPECT_TRUE(ensurePcm16WavBytes(floatWav(1, 44100, QByteArray(8, '\0'))).has_value());
    EXPECT_TRUE(isRiffWav(QByteArray("RIFF\0\0\0\0WAVE", 12)));
    EXPECT_FALSE(isRiffWav(QByteArray("RIFF\0\0\0\0WAV", 11)));
}

}  // namespace
}  // namespace selvo::ui
