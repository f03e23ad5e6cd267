/*
 * Decodes single icon images, PNG or DIB, and picks the one that suits a wanted size. Peeking
 * reads only the header, so PickIconImage() can rank all images cheaply and decode them in that
 * order until one succeeds. For a DIB, ReadDibLayout() checks every offset against the data first,
 * and DecodeDib() then reads through raw pointers on the strength of that. The result is fitted
 * into a transparent square.
 */
#include "formats/IconImage.h"

#include "formats/ByteReader.h"

#include <QPainter>
#include <algorithm>

namespace platform {

namespace {

constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
constexpr quint32 kBiRgb = 0;

bool IsPng(QByteArrayView data) {
    // The length is given because the array also holds the terminating zero of the literal.
    return data.startsWith(QByteArrayView(kPngSignature, 8));
}

// 33 bytes are the signature (8) and the whole IHDR chunk (4 + 4 + 13 + 4), so the reads at 16 and
// 20 stay inside the data.
std::optional<IconImageInfo> PeekPng(QByteArrayView data) {
    // Signature, then the IHDR chunk: length, "IHDR", width and height big-endian.
    if (data.size() < 33 || data.sliced(12, 4) != "IHDR")
        return std::nullopt;
    auto be32 = [&](int o) {
        return (quint32(quint8(data[o])) << 24) | (quint32(quint8(data[o + 1])) << 16) |
               (quint32(quint8(data[o + 2])) << 8) | quint32(quint8(data[o + 3]));
    };
    const quint32 w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > kMaxIconImageSide || h > kMaxIconImageSide)
        return std::nullopt;
    // The depth is given as 32 whatever the PNG holds, which ranks it level with a 32-bit DIB of
    // the same size.
    return IconImageInfo{int(w), int(h), 32};
}

// The layout of a DIB icon image, every part checked against the data.
struct DibLayout {
    int width = 0;
    int height = 0; // of the picture, half the stored height
    int bitCount = 0;
    qint64 paletteOffset = 0;
    int paletteSize = 0;
    qint64 xorOffset = 0;
    qint64 xorStride = 0;
    qint64 andOffset = 0;
    qint64 andStride = 0;
    bool hasAnd = false;
};

std::optional<DibLayout> ReadDibLayout(QByteArrayView data) {
    ByteReader r(data);
    const quint32 headerSize = r.u32(0);
    const qint32 width = r.i32(4);
    const qint32 storedHeight = r.i32(8);
    const quint16 bitCount = r.u16(14);
    const quint32 compression = r.u32(16);
    const quint32 colorsUsed = r.u32(32);
    if (!r.ok() || headerSize < 40 || headerSize > quint32(data.size()))
        return std::nullopt;
    // The stored height counts picture and mask together, so a picture 32 high is stored as 64.
    // Negative heights are turned down here too.
    if (width <= 0 || width > kMaxIconImageSide || storedHeight < 2 ||
        storedHeight > 2 * kMaxIconImageSide)
        return std::nullopt;
    if (compression != kBiRgb)
        return std::nullopt;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return std::nullopt;

    DibLayout d;
    d.width = width;
    d.height = storedHeight / 2;
    d.bitCount = bitCount;
    d.paletteOffset = headerSize;
    if (bitCount <= 8) {
        const quint32 full = 1u << bitCount;
        if (colorsUsed > 256)
            return std::nullopt;
        // A count of 0 stands for the full palette, 16 colours at 4 bits. A smaller count is kept,
        // so pixels may name a colour that the palette lacks.
        d.paletteSize = int(colorsUsed ? colorsUsed : full);
    }
    d.xorOffset = d.paletteOffset + qint64(d.paletteSize) * 4;
    // Rows are padded to a multiple of 4 bytes: 17 pixels at 24 bits are 51 bytes and take 52.
    d.xorStride = ((qint64(width) * bitCount + 31) / 32) * 4;
    // With a 40-byte header, 32 x 32 pixels at 4 bits have 64 bytes of palette, the picture at 104
    // with 16 bytes a row, and the mask at 104 + 512 = 616.
    d.andOffset = d.xorOffset + d.xorStride * d.height;
    d.andStride = ((qint64(width) + 31) / 32) * 4;
    // The palette lies directly before the picture, so this check covers it as well.
    if (!r.has(d.xorOffset, d.xorStride * d.height))
        return std::nullopt;
    // A missing or cut-off mask does not spoil the image; DecodeDib() then goes without one.
    d.hasAnd = r.has(d.andOffset, d.andStride * d.height);
    return d;
}

QImage DecodeDib(QByteArrayView data) {
    const std::optional<DibLayout> layout = ReadDibLayout(data);
    if (!layout)
        return {};
    const DibLayout& d = *layout;
    const uchar* bytes = reinterpret_cast<const uchar*>(data.data());

    QList<QRgb> palette(d.paletteSize);
    for (int i = 0; i < d.paletteSize; ++i) {
        const uchar* p = bytes + d.paletteOffset + qint64(i) * 4;
        // Colours are stored as blue, green, red, here and in the 24-bit and 32-bit pixels.
        palette[i] = qRgb(p[2], p[1], p[0]);
    }
    auto paletteColour = [&](int index) {
        // Covers an index beyond a shortened palette, which comes out black.
        return index < palette.size() ? palette[index] : qRgb(0, 0, 0);
    };

    QImage image(d.width, d.height, QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    bool anyAlpha = false;
    for (int y = 0; y < d.height; ++y) {
        // Rows are stored bottom-up.
        const uchar* row = bytes + d.xorOffset + d.xorStride * (d.height - 1 - y);
        QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < d.width; ++x) {
            switch (d.bitCount) {
            case 1:
                // The leftmost pixel is in the highest bit of its byte.
                out[x] = paletteColour((row[x / 8] >> (7 - x % 8)) & 1);
                break;
            case 4:
                // Even pixels take the high half of the byte: pixel 4 is the high half of byte 2,
                // pixel 5 the low half.
                out[x] = paletteColour((row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F);
                break;
            case 8:
                out[x] = paletteColour(row[x]);
                break;
            case 24: {
                const uchar* p = row + qint64(x) * 3;
                out[x] = qRgb(p[2], p[1], p[0]);
                break;
            }
            case 32: {
                const uchar* p = row + qint64(x) * 4;
                out[x] = qRgba(p[2], p[1], p[0], p[3]);
                anyAlpha = anyAlpha || p[3] != 0;
                break;
            }
            }
        }
    }
    // A 32-bit picture whose alpha is 0 throughout would be invisible, so it is treated as having
    // no alpha and goes on to the mask.
    if (d.bitCount == 32 && anyAlpha)
        return image;

    // The AND mask: a 1 bit is transparent. Without one, the picture is opaque.
    for (int y = 0; y < d.height; ++y) {
        const uchar* mask =
            d.hasAnd ? bytes + d.andOffset + d.andStride * (d.height - 1 - y) : nullptr;
        QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < d.width; ++x) {
            const bool transparent = mask && ((mask[x / 8] >> (7 - x % 8)) & 1);
            // The OR makes the pixel opaque, which an unused alpha byte of 0 would not be.
            out[x] = transparent ? 0 : (out[x] | 0xFF000000);
        }
    }
    return image;
}

} // namespace

std::optional<IconImageInfo> PeekIconImage(QByteArrayView data) {
    if (IsPng(data))
        return PeekPng(data);
    const std::optional<DibLayout> d = ReadDibLayout(data);
    if (!d)
        return std::nullopt;
    return IconImageInfo{d->width, d->height, d->bitCount};
}

QImage DecodeIconImage(QByteArrayView data) {
    if (IsPng(data)) {
        // The header is checked first so that the size limit holds before Qt decodes the picture.
        if (!PeekPng(data))
            return {};
        const QImage image = QImage::fromData(data, "PNG");
        return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32);
    }
    return DecodeDib(data);
}

QImage PickIconImage(const QList<QByteArrayView>& images, int size) {
    struct Candidate {
        QByteArrayView data;
        IconImageInfo info;
    };
    QList<Candidate> candidates;
    for (QByteArrayView data : images) {
        if (const std::optional<IconImageInfo> info = PeekIconImage(data))
            candidates.append({data, *info});
    }
    // Exact size first, then larger ones nearest first, then smaller ones nearest first.
    auto rank = [size](const IconImageInfo& i) {
        const int side = std::max(i.width, i.height);
        if (side == size)
            return 0;
        // For size 32, a side of 48 ranks 16 and a side of 24 ranks kMaxIconImageSide + 8. No side
        // exceeds that maximum, so every larger image comes before every smaller one.
        return side > size ? side - size : kMaxIconImageSide + (size - side);
    };
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](const Candidate& a, const Candidate& b) {
                         const int ra = rank(a.info), rb = rank(b.info);
                         // At equal rank the deeper image wins; the stable sort leaves full ties
                         // in list order.
                         return ra != rb ? ra < rb : a.info.bitCount > b.info.bitCount;
                     });
    for (const Candidate& c : candidates) {
        const QImage image = DecodeIconImage(c.data);
        // An image can pass the peek and still fail to decode, in which case the next best is
        // tried.
        if (!image.isNull())
            return FitIconImage(image, size);
    }
    return {};
}

QImage FitIconImage(const QImage& image, int size) {
    if (image.isNull() || size <= 0)
        return {};
    if (image.width() == size && image.height() == size)
        return image.convertToFormat(QImage::Format_ARGB32);
    // Scaling is done on premultiplied colours so that the hidden colour of transparent pixels
    // does not bleed into the edges.
    const QImage scaled = image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                              .scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage square(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, and the margins beside the picture are not painted.
    square.fill(Qt::transparent);
    QPainter painter(&square);
    // A 48 x 24 image fitted to 32 becomes 32 x 16 and is drawn 8 rows down.
    painter.drawImage((size - scaled.width()) / 2, (size - scaled.height()) / 2, scaled);
    painter.end();
    return square.convertToFormat(QImage::Format_ARGB32);
}

} // namespace platform
