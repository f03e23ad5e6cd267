#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform {

// Sample layouts a RIFF/WAVE file can carry that we play; all little-endian, interleaved.
enum class WaveSampleFormat { U8, S16, S24, S32, F32 };

enum class WaveStatus {
    Ok,
    Unreadable,  // missing, not a regular file, or a read error
    TooLarge,    // beyond kMaxWaveFileBytes
    NotWave,     // no RIFF/WAVE header
    NoFormat,    // no usable "fmt " chunk
    BadFormat,   // inconsistent fmt fields (channels, rate, block size)
    Unsupported, // a coding we do not play (ADPCM, 64-bit float, ...)
    NoData,      // no "data" chunk, or less than one whole frame in it
};

// Larger files are refused before they are read: sound effects are short.
inline constexpr qint64 kMaxWaveFileBytes = 64 * 1024 * 1024;
inline constexpr int kMaxWaveChannels = 32;
inline constexpr int kMaxWaveRate = 384000;

// The decoded header and the sample bytes of a wave file, whole frames only.
struct WaveFile {
    WaveSampleFormat format = WaveSampleFormat::S16;
    int channels = 0;
    int sampleRate = 0;
    QByteArray samples;

    int bytesPerSample() const;
    int bytesPerFrame() const { return bytesPerSample() * channels; }
    qint64 frames() const { return channels > 0 ? samples.size() / bytesPerFrame() : 0; }
    // Playing time in microseconds.
    qint64 durationUsec() const;
};

struct WaveResult {
    WaveStatus status = WaveStatus::Unreadable;
    WaveFile wave;
    bool ok() const { return status == WaveStatus::Ok; }
};

// Parses a whole RIFF/WAVE image: PCM 8/16/24/32-bit, 32-bit float, and WAVE_FORMAT_EXTENSIBLE
// with a PCM or float sub-format. Every chunk size is checked against the image.
WaveResult ParseWave(QByteArrayView bytes);

// Reads and parses a file; only regular files up to kMaxWaveFileBytes are read.
WaveResult ReadWaveFile(const QString& path);

} // namespace platform
