/*
 * Checks reading and writing of INI files with the Windows private-profile functions' behaviour,
 * down to the bytes on disk. Table rows put a file into a fresh temporary directory, make one call
 * and compare the value or the whole file; the later tests cover refused writes, files that are
 * too large, a pipe in place of the file, and changes between two reads. WriteAll and ReadAll
 * bypass the code under test, so its reading and writing can be checked apart from each other.
 */
#include "TestSupport.h"
#include "platform/files/PrivateProfile.h"

#include <QDir>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

using namespace platform;

namespace {
// The default passed to reads. It is not empty, so an absent key can be told from a key with an
// empty value.
const QString kMissing = QStringLiteral("<default>");

// The encoder is chosen by name, because CP932 is not among the encodings QStringConverter lists
// in its enum.
QByteArray cp932(const QString& s) {
    QStringEncoder enc("CP932");
    return enc.encode(s);
}
} // namespace

class TestPrivateProfile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readString_data();
    void readString();
    void readInt_data();
    void readInt();
    void write_data();
    void write();
    void refusesWritesThatWouldChangeStructure();
    void writeLeavesNoTemporaryFile();
    void oversizedFileReadInPartAndNeverRewritten();
    void pipeNamedLikeTheFileDoesNotBlock();
    void readsSeeEveryChangeOfTheFile();
};

void TestPrivateProfile::readString_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << QByteArray("[GENERAL]\r\nKey=Value\r\n") << "Key"
                           << "Value";
    QTest::newRow("case of section and key") << QByteArray("[general]\r\nkEY=v\r\n") << "Key"
                                             << "v";
    // Blanks go around the brackets, inside them, and around key and value; the one between a and
    // b stays.
    QTest::newRow("blanks trimmed")
        << QByteArray("  [ GENERAL ]  \r\n \t Key  =  a b \t \r\n") << "Key"
        << "a b";
    QTest::newRow("LF only") << QByteArray("[GENERAL]\nA=1\nKey=v\n") << "Key"
                             << "v";
    QTest::newRow("no last line end") << QByteArray("[GENERAL]\r\nKey=v") << "Key"
                                      << "v";
    // The quotes go after trimming, and just one pair, so blanks inside them survive.
    QTest::newRow("quotes dropped") << QByteArray("[GENERAL]\r\nKey=\"  x  \"\r\n") << "Key"
                                    << "  x  ";
    QTest::newRow("single quotes dropped") << QByteArray("[GENERAL]\r\nKey='y'\r\n") << "Key"
                                           << "y";
    QTest::newRow("unbalanced quote kept") << QByteArray("[GENERAL]\r\nKey=\"z\r\n") << "Key"
                                           << "\"z";
    QTest::newRow("equals inside value") << QByteArray("[GENERAL]\r\nKey=a=b\r\n") << "Key"
                                         << "a=b";
    // The key exists, so the result is empty text and not the default.
    QTest::newRow("empty value") << QByteArray("[GENERAL]\r\nKey=\r\n") << "Key"
                                 << "";
    QTest::newRow("missing key") << QByteArray("[GENERAL]\r\nOther=1\r\n") << "Key" << kMissing;
    QTest::newRow("key without equals") << QByteArray("[GENERAL]\r\nKey\r\n") << "Key" << kMissing;
    QTest::newRow("key of another section")
        << QByteArray("[A]\r\nKey=1\r\n[GENERAL]\r\nOther=2\r\n") << "Key" << kMissing;
    // A line above the first header belongs to no section, even though its key matches.
    QTest::newRow("key before any section")
        << QByteArray("Key=0\r\n[GENERAL]\r\nOther=2\r\n") << "Key" << kMissing;
    QTest::newRow("first of two keys") << QByteArray("[GENERAL]\r\nKey=1\r\nkey=2\r\n") << "Key"
                                       << "1";
    // A null array, unlike an empty one, makes readString skip creating the file.
    QTest::newRow("no file") << QByteArray() << "Key" << kMissing;
    // The length is given because the array would otherwise end at the NUL: 11 bytes of header, 6
    // of "Key=ab", the NUL, "cd" and the line end make 22.
    QTest::newRow("cut at NUL") << QByteArray("[GENERAL]\r\nKey=ab\0cd\r\n", 22) << "Key"
                                << "ab";
    // Taken as text, these three bytes would stand before the bracket and hide the section header.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[GENERAL]\r\nKey=v\r\n") << "Key"
                                     << "v";
    QTest::newRow("UTF-8 Japanese")
        << QByteArray("[GENERAL]\r\nMsgFont=ＭＳ Ｐゴシック\r\n") << "MsgFont"
        << "ＭＳ Ｐゴシック";
    // The same text as the row above in other bytes. The call names no encoding, so it has to be
    // found from the contents.
    QTest::newRow("CP932 file") << QByteArray("[GENERAL]\r\nMsgFont=" + cp932("ＭＳ Ｐゴシック") +
                                              "\r\n")
                                << "MsgFont"
                                << "ＭＳ Ｐゴシック";
    // ソ is 83 5C and ゾ 83 5D in CP932: trail bytes that look like "\" and "]".
    QTest::newRow("CP932 trail byte like ]")
        << QByteArray("[" + cp932("ゾ") + "]\r\nKey=1\r\n[GENERAL]\r\nKey=" + cp932("ソ") + "\r\n")
        << "Key"
        << "ソ";
    // 0x83 opens a two-byte character and the line end follows it. Taking that as the second half
    // must not cost the next line its key.
    QTest::newRow("CP932 stray lead byte stays on its line")
        << QByteArray("[GENERAL]\r\nA=\x83\r\nKey=v\r\n") << "Key"
        << "v";
    QTest::newRow("cut to 255 bytes")
        << QByteArray("[GENERAL]\r\nKey=" + QByteArray(300, 'a') + "\r\n") << "Key"
        << QString(255, QLatin1Char('a'));
    // The cut counts CP932 bytes, as Windows does: two per kana, one per half-width kana.
    QTest::newRow("cut never splits a character")
        << QByteArray("[GENERAL]\r\nKey=a" + QString(200, QChar(0x3042)).toUtf8() + "\r\n") << "Key"
        << QLatin1Char('a') + QString(127, QChar(0x3042));
    // Each of these is three bytes in UTF-8 but one in CP932, so 255 characters fit and not 85.
    QTest::newRow("cut counts half-width kana as one byte")
        << QByteArray("[GENERAL]\r\nKey=" + QString(300, QChar(0xFF76)).toUtf8() + "\r\n") << "Key"
        << QString(255, QChar(0xFF76));
    // This character has no CP932 form and counts with its three UTF-8 bytes: 255 / 3 = 85.
    QTest::newRow("cut counts what CP932 lacks in UTF-8")
        << QByteArray("[GENERAL]\r\nKey=" + QString(100, QChar(0xAC00)).toUtf8() + "\r\n") << "Key"
        << QString(85, QChar(0xAC00));
}

void TestPrivateProfile::readString() {
    QFETCH(QByteArray, file);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("krl.ini");
    if (!file.isNull())
        QVERIFY(WriteAll(path, file));
    // A size of 256 leaves room for 255 bytes, as one is kept for the closing NUL of the Windows
    // call. In the kana row that is 1 for the "a" plus 127 times 2.
    QCOMPARE(GetPrivateProfileString("GENERAL", key, kMissing, 256, path), expected);
}

void TestPrivateProfile::readInt_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("expected");
    QTest::newRow("number") << QByteArray("Key=16777215") << 16777215;
    QTest::newRow("negative") << QByteArray("Key=-1") << -1;
    QTest::newRow("plus") << QByteArray("Key=+7") << 7;
    // Leading blanks are skipped, and reading stops at the first character that is not a digit.
    QTest::newRow("trailing text") << QByteArray("Key= 42abc") << 42;
    QTest::newRow("fraction stops") << QByteArray("Key=500.7") << 500;
    // A value that is there but holds no digits gives 0; the default is for an empty or missing
    // one.
    QTest::newRow("not a number") << QByteArray("Key=abc") << 0;
    QTest::newRow("sign alone") << QByteArray("Key=-") << 0;
    // Reading stops at the x, after the zero.
    QTest::newRow("hex is not read") << QByteArray("Key=0x10") << 0;
    // 4294967297 is 2^32 + 1, and what is left in 32 bits is 1.
    QTest::newRow("wraps at 32 bits") << QByteArray("Key=4294967297") << 1;
    QTest::newRow("empty gives default") << QByteArray("Key=") << 99;
    QTest::newRow("missing gives default") << QByteArray("Other=5") << 99;
}

void TestPrivateProfile::readInt() {
    QFETCH(QByteArray, line);
    QFETCH(int, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("krl.ini");
    QVERIFY(WriteAll(path, "[GENERAL]\r\n" + line + "\r\n"));
    QCOMPARE(GetPrivateProfileInt("GENERAL", "Key", 99, path), expected);
}

void TestPrivateProfile::write_data() {
    QTest::addColumn<QByteArray>("before"); // null: no file
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("first write creates file and section")
        << QByteArray() << "Key"
        << "v" << QByteArray("[GENERAL]\r\nKey=v\r\n");
    // The section and the key keep the file's spelling, although the caller writes them
    // differently. The blanks around the old key and value go, as the line is built anew.
    QTest::newRow("replace in place, other lines kept")
        << QByteArray("; note\r\n[General]\r\nA=1\r\n  key = old \r\nB=2\r\n") << "Key"
        << "new" << QByteArray("; note\r\n[General]\r\nA=1\r\nkey=new\r\nB=2\r\n");
    // The new line goes before the empty line that separates the sections, not directly above the
    // next header.
    QTest::newRow("new key at end of its section")
        << QByteArray("[GENERAL]\r\nA=1\r\n\r\n[OTHER]\r\nX=1\r\n") << "B"
        << "2" << QByteArray("[GENERAL]\r\nA=1\r\nB=2\r\n\r\n[OTHER]\r\nX=1\r\n");
    // An added line ends in CRLF even among LF lines, which stay as they are.
    QTest::newRow("LF file keeps its lines") << QByteArray("[GENERAL]\nA=1\n") << "B"
                                             << "2" << QByteArray("[GENERAL]\nA=1\nB=2\r\n");
    // A replaced line keeps its own ending, in contrast to an added one.
    QTest::newRow("LF line replaced keeps LF") << QByteArray("[GENERAL]\nA=1\nB=2\n") << "a"
                                               << "9" << QByteArray("[GENERAL]\nA=9\nB=2\n");
    // The old last line must get an ending first, or the result would be "A=1B=2".
    QTest::newRow("last line without end") << QByteArray("[GENERAL]\r\nA=1") << "B"
                                           << "2" << QByteArray("[GENERAL]\r\nA=1\r\nB=2\r\n");
    QTest::newRow("missing section appended")
        << QByteArray("[OTHER]\r\nX=1") << "Key"
        << "v" << QByteArray("[OTHER]\r\nX=1\r\n[GENERAL]\r\nKey=v\r\n");
    // Blanks and brackets in a value are written unchanged. The blanks are lost again on reading,
    // which is why write() compares with the trimmed value.
    QTest::newRow("value written as given")
        << QByteArray() << "MsgStyle"
        << " [%GROUP_CAPTION%] " << QByteArray("[GENERAL]\r\nMsgStyle= [%GROUP_CAPTION%] \r\n");
    QTest::newRow("CP932 file stays CP932")
        << QByteArray("[GENERAL]\r\nF=" + cp932("ゴシック") + "\r\n") << "G"
        << "明朝"
        << QByteArray("[GENERAL]\r\nF=" + cp932("ゴシック") + "\r\nG=" + cp932("明朝") + "\r\n");
    // The emoji has no CP932 form, so the whole file is converted, the old line F included. A mix
    // of both encodings could not be read back.
    QTest::newRow("CP932 file turns UTF-8 for text it cannot hold")
        << QByteArray("[GENERAL]\r\nF=" + cp932("ゴシック") + "\r\n") << "G"
        << "😀" << QByteArray("[GENERAL]\r\nF=ゴシック\r\nG=😀\r\n");
}

void TestPrivateProfile::write() {
    QFETCH(QByteArray, before);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = dir.filePath("krl.ini");
    if (!before.isNull())
        QVERIFY(WriteAll(path, before));
    QVERIFY(WritePrivateProfileString("GENERAL", key, value, path));
    // Compares the raw file, so line ends and encoding count as well as the text.
    QCOMPARE(ReadAll(path), after);
    QCOMPARE(GetPrivateProfileString("GENERAL", key, kMissing, 256, path), value.trimmed());
}

// A line break in a value (a file name may hold one) would add keys of its own to the file.
void TestPrivateProfile::refusesWritesThatWouldChangeStructure() {
    QTemporaryDir dir;
    const QString path = dir.filePath("krl.ini");
    const QByteArray before("[GENERAL]\r\nSEHor=hor.wav\r\n");
    QVERIFY(WriteAll(path, before));
    // Accepted, this would add a HotKeyCode line that later reads take for a setting. A lone LF
    // does the same, as the next call shows.
    QVERIFY(!WritePrivateProfileString("GENERAL", "SEHor", "x.wav\r\nHotKeyCode=0", path));
    QVERIFY(!WritePrivateProfileString("GENERAL", "SEHor", "x.wav\nA=1", path));
    // The line would be "A=B=1", which reads back as key A with the value "B=1".
    QVERIFY(!WritePrivateProfileString("GENERAL", "A=B", "1", path));
    // A key that starts with a bracket could be taken for a section header.
    QVERIFY(!WritePrivateProfileString("GENERAL", "[X]", "1", path));
    QVERIFY(!WritePrivateProfileString("GEN]ERAL", "A", "1", path));
    QVERIFY(!WritePrivateProfileString("GENERAL", "", "1", path));
    // Refusal is not enough: the file must also be unchanged to the byte.
    QCOMPARE(ReadAll(path), before);
}

void TestPrivateProfile::writeLeavesNoTemporaryFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("krl.ini");
    // The first round creates the file and the other two change an existing one.
    for (int i = 0; i < 3; ++i)
        QVERIFY(WritePrivateProfileString("GENERAL", QString("K%1").arg(i), "v", path));
    // Hidden files are listed too, since a leftover might have a name starting with a dot.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"krl.ini"});
}

void TestPrivateProfile::oversizedFileReadInPartAndNeverRewritten() {
    QTemporaryDir dir;
    const QString path = dir.filePath("krl.ini");
    QByteArray bytes("[GENERAL]\r\nEarly=1\r\n");
    // The filler alone is as long as the limit, so Early lies inside the part that is read and
    // Late beyond it.
    bytes += QByteArray(kProfileMaxBytes, 'x') + "\r\nLate=2\r\n";
    QVERIFY(WriteAll(path, bytes));
    QCOMPARE(GetPrivateProfileInt("GENERAL", "Early", 0, path), 1);
    QCOMPARE(GetPrivateProfileInt("GENERAL", "Late", 0, path), 0);
    // A write built from the part that was read would drop Late from the file, so it has to fail.
    QVERIFY(!WritePrivateProfileString("GENERAL", "Early", "3", path));
    QCOMPARE(ReadAll(path), bytes);
}

void TestPrivateProfile::pipeNamedLikeTheFileDoesNotBlock() {
    QTemporaryDir dir;
    const QString path = dir.filePath("krl.ini");
    // Opening a pipe for reading normally waits until someone writes to it. No one does here, so a
    // plain open would hang the test.
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    QCOMPARE(GetPrivateProfileString("GENERAL", "Key", kMissing, 256, path), kMissing);
    QCOMPARE(GetPrivateProfileInt("GENERAL", "Key", 5, path), 5);
}

void TestPrivateProfile::readsSeeEveryChangeOfTheFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("krl.ini");
    const QByteArray native = QFile::encodeName(path);
    // An old file, as one that was there before the program started.
    auto age = [&] {
        // Access and modification time are both set to the same fixed moment, a billion seconds
        // after the epoch.
        const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, native.constData(), old, 0), 0);
    };
    QVERIFY(WriteAll(path, "[GENERAL]\r\nA=1\r\n"));
    age();
    QCOMPARE(GetPrivateProfileInt("GENERAL", "A", 0, path), 1);
    // Read twice, so that an answer kept from the first read would be in use before the file
    // changes.
    QCOMPARE(GetPrivateProfileInt("GENERAL", "A", 0, path), 1);
    // The size cannot give this change away: one digit replaces another in the same file.
    QVERIFY(WriteAll(path, "[GENERAL]\r\nA=2\r\n")); // in place, same size
    QCOMPARE(GetPrivateProfileInt("GENERAL", "A", 0, path), 2);
    // Now time and size equal those of the first version, but the contents differ. The old value 1
    // must not come back.
    age();
    QCOMPARE(GetPrivateProfileInt("GENERAL", "A", 0, path), 2);
    QVERIFY(WritePrivateProfileString("GENERAL", "A", "3", path));
    QCOMPARE(GetPrivateProfileString("GENERAL", "A", kMissing, 256, path), QString("3"));
    // With the file gone the default counts, not the last value read.
    QVERIFY(QFile::remove(path));
    QCOMPARE(GetPrivateProfileInt("GENERAL", "A", 7, path), 7);
}

QTEST_GUILESS_MAIN(TestPrivateProfile)
#include "tst_privateprofile.moc"
