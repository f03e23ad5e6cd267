#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace platform {

// Little-endian reads from untrusted bytes. A read outside the data returns 0 and clears ok(),
// so a parser can read a whole header and check once.
class ByteReader {
public:
    explicit ByteReader(QByteArrayView data) : m_data(data) {}

    qint64 size() const { return m_data.size(); }
    bool ok() const { return m_ok; }
    // True when [offset, offset + length) lies inside the data.
    bool has(qint64 offset, qint64 length) const {
        return offset >= 0 && length >= 0 && offset <= size() && length <= size() - offset;
    }
    quint8 u8(qint64 offset) { return quint8(read(offset, 1)); }
    quint16 u16(qint64 offset) { return quint16(read(offset, 2)); }
    quint32 u32(qint64 offset) { return quint32(read(offset, 4)); }
    qint32 i32(qint64 offset) { return qint32(u32(offset)); }
    // The bytes [offset, offset + length); empty (and not ok) when outside the data.
    QByteArrayView bytes(qint64 offset, qint64 length) {
        if (!has(offset, length)) {
            m_ok = false;
            return {};
        }
        return m_data.sliced(offset, length);
    }

private:
    quint32 read(qint64 offset, int length) {
        if (!has(offset, length)) {
            m_ok = false;
            return 0;
        }
        quint32 value = 0;
        for (int i = length - 1; i >= 0; --i)
            value = (value << 8) | quint8(m_data[offset + i]);
        return value;
    }

    QByteArrayView m_data;
    bool m_ok = true;
};

} // namespace platform
