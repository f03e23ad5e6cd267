#pragma once

#include "formats/WaveFile.h"

#include <QByteArray>
#include <QList>

// Builds RIFF/WAVE images for tests, well-formed or not.
namespace wave {

// One chunk: id, little-endian size (or the size given), body and the pad byte of odd bodies.
QByteArray Chunk(const char* id, const QByteArray& body, qint64 sizeField = -1);
// "RIFF", size, "WAVE", then the chunks.
QByteArray Riff(const QByteArray& chunks);
// A 16-byte fmt body; blockAlign -1 computes it.
QByteArray Fmt(int tag, int channels, int rate, int bits, int blockAlign = -1);
// A 40-byte WAVE_FORMAT_EXTENSIBLE fmt body with the sub-format GUID for subTag.
QByteArray FmtExtensible(int subTag, int channels, int rate, int bits, int validBits,
                         int cbSize = 22);

// A constant level held for a number of frames; level is on the 16-bit scale (-32768 .. 32767).
struct Segment {
    int level;
    int frames;
};
// Sample bytes in the given layout, every channel carrying the same value.
QByteArray Samples(platform::WaveSampleFormat format, int channels, const QList<Segment>& segments);
// A complete plain (non-extensible) wave file of those samples.
QByteArray File(platform::WaveSampleFormat format, int channels, int rate,
                const QList<Segment>& segments);

} // namespace wave
