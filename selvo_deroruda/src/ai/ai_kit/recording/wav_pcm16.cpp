#include "selvo_deroruda/src/ai/ai_kit/recording/wav_pcm16.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace selvo::ui {

namespace {

constexpr int kHeaderBytes = 44;
constexpr int kBareMinimumBytes = 1024;

qint16 pcm16Sample(float x)
{
    double v = std::isnan(x) ? 1.0 : std::clamp(static_cast<double>(x), -1.0, 1.0);
    const double scaled = std::round(v * 32767.0);  // halves away from zero
    return static_cast<qint16>(std::clamp(scaled, -32768.0, 32767.0));
}

// `count` floats from `from` as 16-bit samples, in order.
QByteArray floatsToPcm16(const char* from, qsizetype count)
{
    QByteArray out(count * 2, Qt::Uninitialized);
    char* to = out.data();
    for (qsizetype i = 0; i < count; ++i) {
        const quint32 raw = qFromLittleEndian<quint32>(from + 4 * i);
        float x = 0;
        std::memcpy(&x, &raw, sizeof x);
        qToLittleEndian<qint16>(pcm16Sample(x), to + 2 * i);
    }
    return out;
}

}  // namespace

bool isRiffWav(const QByteArray& bytes)
{
    return bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE";
}

QByteArray buildWavPcm16FromPcm16Bytes(const QByteArray& pcm16, int channels, int sampleRate)
{
    const auto dataSize = static_cast<quint32>(pcm16.size());
    QByteArray out(kHeaderBytes + pcm16.size(), Qt::Uninitialized);
    char* h = out.data();
    std::memcpy(h, "RIFF", 4);
    qToLittleEndian<quint32>(dataSize + 36, h + 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, h + 16);
    qToLittleEndian<quint16>(1, h + 20);
    qToLittleEndian<quint16>(static_cast<quint16>(channels), h + 22);
    qToLittleEndian<quint32>(static_cast<quint32>(sampleRate), h + 24);
    qToLittleEndian<quint32>(static_cast<quint32>(sampleRate) * static_cast<quint32>(channels) * 2u, h + 28);
    qToLittleEndian<quint16>(static_cast<quint16>(channels * 2), h + 32);
    qToLittleEndian<quint16>(16, h + 34);
    std::memcpy(h + 36, "data", 4);
    qToLittleEndian<quint32>(dataSize, h + 40);
    if (!pcm16.isEmpty())
        std::memcpy(h + kHeaderBytes, pcm16.constData(), pcm16.size());
    return out;
}

QByteArray buildWavPcm16FromF32lePcm(const QByteArray& floats)
{
    return buildWavPcm16FromPcm16Bytes(floatsToPcm16(floats.constData(), floats.size() / 4), 1, 44100);
}

std::optional<QByteArray> convertWavFloat32ToPcm16(const QByteArray& wav)
{
    if (wav.size() < kHeaderBytes || !isRiffWav(wav))
        return std::nullopt;
    const char* h = wav.constData();
    if (qFromLittleEndian<quint16>(h + 20) != 3)
        return std::nullopt;
    const int channels = qFromLittleEndian<quint16>(h + 22);
    const auto sampleRate = static_cast<int>(qFromLittleEndian<quint32>(h + 24));
    const qsizetype data = wav.size() - kHeaderBytes;
    if (data <= 0 || data % 4 != 0)
        return std::nullopt;
    return buildWavPcm16FromPcm16Bytes(floatsToPcm16(h + kHeaderBytes, data / 4), channels, sampleRate);
}

std::optional<QByteArray> ensurePcm16WavBytes(const QByteArray& bytes)
{
    if (bytes.size() < kHeaderBytes)
        return std::nullopt;
    if (isRiffWav(bytes))
        return convertWavFloat32ToPcm16(bytes);
    if (bytes.size() % 4 == 0 && bytes.size() >= kBareMinimumBytes)
        return buildWavPcm16FromF32lePcm(bytes);
    return std::nullopt;
}

}  // namespace selvo::ui
