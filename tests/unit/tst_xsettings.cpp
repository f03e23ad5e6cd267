// The XSETTINGS reader of the desktop hook library: the blob comes from another X client.
#include "deskhook/XSettings.c"

#include <QtTest>

namespace {

// Builds a blob the way a settings manager writes it.
class Blob {
public:
    // The header takes 12 bytes: byte order, three unused bytes, serial and count. The count is
    // written as given and not derived from the settings added, so a case can announce more than
    // it delivers.
    explicit Blob(bool msbFirst, quint32 count) : m_msb(msbFirst) {
        m_bytes.append(char(msbFirst ? 1 : 0)).append(QByteArray(3, '\0'));
        card32(7); // serial
        card32(count);
    }
    Blob& integer(const QByteArray& name, qint32 value) {
        head(0, name);
        card32(quint32(value));
        return *this;
    }
    // The default length is a marker for the real size of value. Any other number goes into the
    // blob as it is, which lets a case lie about the length.
    Blob& string(const QByteArray& name, const QByteArray& value, quint32 length = ~0u) {
        head(1, name);
        card32(length == ~0u ? quint32(value.size()) : length);
        m_bytes.append(value);
        pad();
        return *this;
    }
    // A colour is four 16-bit channels, 8 bytes in all, so it needs no padding.
    Blob& color(const QByteArray& name) {
        head(2, name);
        m_bytes.append(QByteArray(8, '\x7f'));
        return *this;
    }
    QByteArray bytes() const { return m_bytes; }

private:
    // The part common to all settings: type, an unused byte, the name length in 16 bits, the
    // padded name and a serial. The value must follow directly.
    void head(char type, const QByteArray& name) {
        m_bytes.append(type).append('\0');
        const quint16 n = quint16(name.size());
        if (m_msb)
            m_bytes.append(char(n >> 8)).append(char(n & 0xff));
        else
            m_bytes.append(char(n & 0xff)).append(char(n >> 8));
        m_bytes.append(name);
        pad();
        card32(3); // last-change serial
    }
    // For 250 this writes FA 00 00 00 with the least significant byte first, and 00 00 00 FA
    // otherwise.
    void card32(quint32 v) {
        for (int i = 0; i < 4; ++i)
            m_bytes.append(char((v >> (8 * (m_msb ? 3 - i : i))) & 0xff));
    }
    // Padding the whole blob equals padding the field just written, because the header and every
    // finished setting end on a multiple of 4.
    void pad() {
        while (m_bytes.size() % 4)
            m_bytes.append('\0');
    }
    bool m_msb;
    QByteArray m_bytes;
};

} // namespace

class TestXSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findInt_data() {
        QTest::addColumn<QByteArray>("blob");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("value");
        const QByteArray name = "Net/DoubleClickTime";
        QTest::newRow("least significant byte first")
            << Blob(false, 1).integer(name, 250).bytes() << true << 250;
        // 70000 is 0x00011170 and needs more than 16 bits; read in the wrong order it would give
        // 0x70110100.
        QTest::newRow("most significant byte first")
            << Blob(true, 1).integer(name, 70000).bytes() << true << 70000;
        QTest::newRow("after a string and a colour") << Blob(false, 3)
                                                            .string("Net/ThemeName", "Adwaita")
                                                            .color("Gtk/Colour")
                                                            .integer(name, 320)
                                                            .bytes()
                                                     << true << 320;
        QTest::newRow("negative") << Blob(false, 1).integer(name, -5).bytes() << true << -5;
        QTest::newRow("missing") << Blob(false, 1).integer("Net/CursorBlink", 1).bytes() << false
                                 << 0;
        // Fails for a reader that compares only as many characters as the wanted name has.
        QTest::newRow("longer name only")
            << Blob(false, 1).integer(name + "X", 1).bytes() << false << 0;
        QTest::newRow("name as a string")
            << Blob(false, 1).string(name, "400").bytes() << false << 0;
        // Rounded up to a multiple of 4 in 32 bits, this length wraps to 0, so it has to be
        // measured against the bytes left.
        QTest::newRow("string length beyond the end")
            << Blob(false, 2).string("Net/ThemeName", "A", 0xfffffffeu).integer(name, 1).bytes()
            << false << 0;
        QTest::newRow("more settings announced than present")
            << Blob(false, 5).integer("Net/CursorBlink", 1).bytes() << false << 0;
        QByteArray badOrder = Blob(false, 1).integer(name, 250).bytes();
        badOrder[0] = 'B';
        QTest::newRow("unknown byte order") << badOrder << false << 0;
        QByteArray badType = Blob(false, 2).integer("Net/CursorBlink", 1).integer(name, 2).bytes();
        // Byte 12 is the type of the first setting, right after the header. The size of an unknown
        // type can't be told, so the valid setting behind it is out of reach.
        badType[12] = 9;
        QTest::newRow("unknown type before it") << badType << false << 0;
        QTest::newRow("empty") << QByteArray() << false << 0;
    }

    void findInt() {
        QFETCH(QByteArray, blob);
        QFETCH(bool, found);
        QFETCH(int, value);
        int read = 0;
        QCOMPARE(XSettingsFindInt(reinterpret_cast<const unsigned char*>(blob.constData()),
                                  size_t(blob.size()), "Net/DoubleClickTime", &read) == 1,
                 found);
        // The value is compared only for a hit; what a failed search leaves in it is not part of
        // the test.
        if (found)
            QCOMPARE(read, value);
    }

    // Every cut of a valid blob is read without going past its end (the sanitizer build
    // watches), and only the whole setting counts.
    void truncatedBlobs() {
        // The wanted integer comes last, so even a cut of a single byte takes part of its value
        // and 0 is right for every n.
        const QByteArray blob = Blob(false, 2)
                                    .string("Net/ThemeName", "Adwaita")
                                    .integer("Net/DoubleClickTime", 250)
                                    .bytes();
        for (qsizetype n = 0; n < blob.size(); ++n) {
            const QByteArray cut = blob.left(n);
            // A copy on the heap of exactly n bytes, so any over-read is caught.
            std::vector<unsigned char> exact(cut.begin(), cut.end());
            int read = 0;
            QCOMPARE(XSettingsFindInt(exact.data(), exact.size(), "Net/DoubleClickTime", &read), 0);
        }
    }
};

QTEST_APPLESS_MAIN(TestXSettings)
#include "tst_xsettings.moc"
