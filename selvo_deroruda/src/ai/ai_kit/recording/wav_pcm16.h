#pragma once

#include <QByteArray>

#include <optional>

namespace selvo::ui {

// 16-bit PCM WAV files from what the microphone recorder writes (bare
// little-endian floats, mono 44,100 Hz, or a float WAV). Pure; input that
// cannot become a WAV file gives nothing.

// At least 12 bytes, "RIFF" at 0 and "WAVE" at 8.
[[nodiscard]] bool isRiffWav(const QByteArray& bytes);
// The 44-byte header in front of `pcm16` (sizes keep their low bits; nothing checked).
[[nodiscard]] QByteArray buildWavPcm16FromPcm16Bytes(const QByteArray& pcm16, int channels, int sampleRate);
// Bare floats as mono 44,100 Hz; a trailing partial sample is dropped.
[[nodiscard]] QByteArray buildWavPcm16FromF32lePcm(const QByteArray& floats);
// A float WAV (format 3) whose samples run from byte 44 to the end.
[[nodiscard]] std::optional<QByteArray> convertWavFloat32ToPcm16(const QByteArray& wav);
// The recorder's bytes as a 16-bit PCM WAV file: a float WAV, or bare floats
// of at least 1024 bytes in whole samples.
[[nodiscard]] std::optional<QByteArray> ensurePcm16WavBytes(const QByteArray& bytes);

}  // namespace selvo::ui
