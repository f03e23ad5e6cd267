/*
 * Feeds hand-built RIFF byte strings and small files on disk to ParseWave and ReadWaveFile, then
 * compares the returned status and wave fields with what each case expects. The parser cases form
 * a table: parse_data assembles the bytes with the chunk helpers in namespace wave, and parse runs
 * once per row. keepsSampleBytes compares the sample payload itself, which the table only measures
 * by size. The readFile pair uses the same table pattern for the file system and builds its files
 * anew in a temporary folder for every row.
 */
#include "TestSupport.h"
#include "WaveBuilder.h"

#include "formats/WaveFile.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using platform::WaveSampleFormat;
using platform::WaveStatus;

// QTest keeps table cells by meta type, so both enums are declared as such before addColumn and
// QFETCH name them.
Q_DECLARE_METATYPE(platform::WaveStatus)
Q_DECLARE_METATYPE(platform::WaveSampleFormat)

class TstWaveFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void keepsSampleBytes();
    void readFile_data();
    void readFile();
};

void TstWaveFile::parse_data() {
    using namespace wave;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<WaveStatus>("status");
    QTest::addColumn<WaveSampleFormat>("format");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<qint64>("frames");

    // Two channels of 16 bits make a frame of 4 bytes, so the 16 data bytes below are four frames.
    // Rows that reuse this pair expect 4 for that reason.
    const QByteArray pcm16 = Chunk("fmt ", Fmt(1, 2, 44100, 16));
    const QByteArray fourFrames = Chunk("data", QByteArray(16, '\1'));
    // QTest takes the cells by position, so the order streamed here has to match the addColumn
    // calls above.
    auto ok = [](const char* name, const QByteArray& bytes, WaveSampleFormat format, int channels,
                 int rate, qint64 frames) {
        QTest::newRow(name) << bytes << WaveStatus::Ok << format << channels << rate << frames;
    };
    // The format cells are only fillers that keep the row complete; parse returns before fetching
    // them when the status is not Ok.
    auto bad = [](const char* name, const QByteArray& bytes, WaveStatus status) {
        QTest::newRow(name) << bytes << status << WaveSampleFormat::S16 << 0 << 0 << qint64(0);
    };

    // Every layout we play.
    ok("u8 mono", Riff(Chunk("fmt ", Fmt(1, 1, 8000, 8)) + Chunk("data", QByteArray(5, '\x80'))),
       WaveSampleFormat::U8, 1, 8000, 5);
    ok("s16 stereo", Riff(pcm16 + fourFrames), WaveSampleFormat::S16, 2, 44100, 4);
    // A 24-bit sample takes 3 bytes, so a stereo frame takes 6 and the 12 bytes hold 2 frames.
    ok("s24 stereo", Riff(Chunk("fmt ", Fmt(1, 2, 48000, 24)) + Chunk("data", QByteArray(12, 0))),
       WaveSampleFormat::S24, 2, 48000, 2);
    ok("s32 mono", Riff(Chunk("fmt ", Fmt(1, 1, 96000, 32)) + Chunk("data", QByteArray(8, 0))),
       WaveSampleFormat::S32, 1, 96000, 2);
    ok("float32 stereo",
       Riff(Chunk("fmt ", Fmt(3, 2, 22050, 32)) + Chunk("data", QByteArray(16, 0))),
       WaveSampleFormat::F32, 2, 22050, 2);
    // The container size decides the format, not the valid bits: 24 bits in 32 come out as S32. A
    // frame is 2 x 4 = 8 bytes, and 24 / 8 gives 3 frames.
    ok("extensible pcm 24 in 32",
       Riff(Chunk("fmt ", FmtExtensible(1, 2, 44100, 32, 24)) + Chunk("data", QByteArray(24, 0))),
       WaveSampleFormat::S32, 2, 44100, 3);
    ok("extensible float",
       Riff(Chunk("fmt ", FmtExtensible(3, 2, 44100, 32, 32)) + Chunk("data", QByteArray(8, 0))),
       WaveSampleFormat::F32, 2, 44100, 1);
    ok("six channels", Riff(Chunk("fmt ", Fmt(1, 6, 48000, 16)) + Chunk("data", QByteArray(24, 0))),
       WaveSampleFormat::S16, 6, 48000, 2);
    ok("fmt with extra bytes",
       Riff(Chunk("fmt ", Fmt(1, 2, 44100, 16) + QByteArray(2, 0)) + fourFrames),
       WaveSampleFormat::S16, 2, 44100, 4);

    // Layouts of real files around the two chunks that matter.
    ok("odd chunk padded before fmt", Riff(Chunk("LIST", "abc") + pcm16 + fourFrames),
       WaveSampleFormat::S16, 2, 44100, 4);
    ok("data before fmt", Riff(fourFrames + pcm16), WaveSampleFormat::S16, 2, 44100, 4);
    ok("trailing chunk after data", Riff(pcm16 + fourFrames + Chunk("id3 ", "tag!")),
       WaveSampleFormat::S16, 2, 44100, 4);
    // The third argument of Chunk is the size written into the header, whatever the body holds.
    // Here 4000 is announced and 16 bytes follow, so the parser has to count what is there: 16 / 4
    // = 4 frames.
    ok("data cut short plays what is there", Riff(pcm16 + Chunk("data", QByteArray(16, 0), 4000)),
       WaveSampleFormat::S16, 2, 44100, 4);
    ok("streamed sizes 0xFFFFFFFF", Riff(pcm16 + Chunk("data", QByteArray(16, 0), 0xFFFFFFFFLL)),
       WaveSampleFormat::S16, 2, 44100, 4);
    // 18 bytes are four frames of 4 and 2 bytes over; the rest must not reach samples, which parse
    // checks through its size.
    ok("partial last frame dropped", Riff(pcm16 + Chunk("data", QByteArray(18, 0))),
       WaveSampleFormat::S16, 2, 44100, 4);
    // Bytes 4 to 7 hold the RIFF size, lowest byte first. The value 4 covers just the WAVE tag, so
    // a parser that trusted it would find no chunks at all.
    QByteArray wrongRiffSize = Riff(pcm16 + fourFrames);
    wrongRiffSize[4] = '\x04';
    wrongRiffSize[5] = wrongRiffSize[6] = wrongRiffSize[7] = '\0';
    ok("riff size too small", wrongRiffSize, WaveSampleFormat::S16, 2, 44100, 4);

    // Not a wave file at all.
    bad("empty", QByteArray(), WaveStatus::NotWave);
    // The explicit length is needed because the literal contains zero bytes, at which a plain
    // conversion from a C string would stop.
    bad("header only", QByteArray("RIFF\x04\0\0\0", 8), WaveStatus::NotWave);
    bad("not WAVE", QByteArray("RIFF\x04\0\0\0AVI ", 12), WaveStatus::NotWave);
    bad("big-endian RIFX", "RIFX" + Riff(pcm16 + fourFrames).mid(4), WaveStatus::NotWave);
    bad("text", "hello, this is not a sound file at all", WaveStatus::NotWave);

    // Broken chunk structure.
    bad("no chunks", Riff({}), WaveStatus::NoFormat);
    bad("no fmt", Riff(fourFrames), WaveStatus::NoFormat);
    // 14 bytes end right before the bits-per-sample field, so the format can't be known.
    bad("fmt too short", Riff(Chunk("fmt ", Fmt(1, 2, 44100, 16).left(14)) + fourFrames),
        WaveStatus::NoFormat);
    // Unlike a data chunk, a fmt chunk that announces more than is present is refused, even though
    // its 16 bytes are all there.
    bad("fmt runs past the end", Riff(Chunk("fmt ", Fmt(1, 2, 44100, 16), 1000)),
        WaveStatus::NoFormat);
    // Added to an offset in 32 bits this size would wrap round: 20 + 0xFFFFFFF0 becomes 4. The
    // walk must end here instead and never reach the valid chunks behind it.
    bad("huge chunk before fmt", Riff(Chunk("junk", "xx", 0xFFFFFFF0LL) + pcm16 + fourFrames),
        WaveStatus::NoFormat);
    bad("truncated chunk header", Riff(QByteArray("fmt \x10\0", 6)), WaveStatus::NoFormat);
    bad("no data", Riff(pcm16), WaveStatus::NoData);
    bad("empty data", Riff(pcm16 + Chunk("data", {})), WaveStatus::NoData);
    bad("less than a frame", Riff(pcm16 + Chunk("data", QByteArray(3, 0))), WaveStatus::NoData);

    // Inconsistent or unsupported formats.
    bad("zero channels", Riff(Chunk("fmt ", Fmt(1, 0, 44100, 16, 4)) + fourFrames),
        WaveStatus::BadFormat);
    bad("33 channels", Riff(Chunk("fmt ", Fmt(1, 33, 44100, 16)) + fourFrames),
        WaveStatus::BadFormat);
    bad("zero rate", Riff(Chunk("fmt ", Fmt(1, 2, 0, 16)) + fourFrames), WaveStatus::BadFormat);
    bad("absurd rate", Riff(Chunk("fmt ", Fmt(1, 2, 2000000000, 16)) + fourFrames),
        WaveStatus::BadFormat);
    // Two 16-bit channels need a block of 4 bytes, but the last argument puts 2 into the header.
    bad("block align mismatch", Riff(Chunk("fmt ", Fmt(1, 2, 44100, 16, 2)) + fourFrames),
        WaveStatus::BadFormat);
    bad("block align zero", Riff(Chunk("fmt ", Fmt(1, 2, 44100, 16, 0)) + fourFrames),
        WaveStatus::BadFormat);
    // 4 bits and a block of 2048 would also fail the block check for PCM, so expecting Unsupported
    // means the format tag is judged first.
    bad("adpcm", Riff(Chunk("fmt ", Fmt(2, 2, 44100, 4, 2048)) + fourFrames),
        WaveStatus::Unsupported);
    bad("mp3 tag", Riff(Chunk("fmt ", Fmt(0x55, 2, 44100, 0, 1)) + fourFrames),
        WaveStatus::Unsupported);
    bad("12-bit pcm", Riff(Chunk("fmt ", Fmt(1, 2, 44100, 12, 4)) + fourFrames),
        WaveStatus::Unsupported);
    bad("64-bit float", Riff(Chunk("fmt ", Fmt(3, 1, 44100, 64)) + fourFrames),
        WaveStatus::Unsupported);
    bad("16-bit float", Riff(Chunk("fmt ", Fmt(3, 2, 44100, 16)) + fourFrames),
        WaveStatus::Unsupported);
    bad("extensible ADPCM sub-format",
        Riff(Chunk("fmt ", FmtExtensible(2, 2, 44100, 16, 16)) + fourFrames),
        WaveStatus::Unsupported);
    // The sub-format GUID fills bytes 24 to 39 of the extensible body. Changing its last byte
    // leaves the PCM code at its start intact, so the parser has to compare the whole GUID.
    QByteArray foreignGuid = FmtExtensible(1, 2, 44100, 16, 16);
    foreignGuid[39] = '\x72';
    bad("extensible foreign GUID", Riff(Chunk("fmt ", foreignGuid) + fourFrames),
        WaveStatus::Unsupported);
    // 24 bytes stop just before the sub-format GUID.
    bad("extensible fmt too short",
        Riff(Chunk("fmt ", FmtExtensible(1, 2, 44100, 16, 16).left(24)) + fourFrames),
        WaveStatus::BadFormat);
    bad("extensible cbSize too small",
        Riff(Chunk("fmt ", FmtExtensible(1, 2, 44100, 16, 16, 10)) + fourFrames),
        WaveStatus::BadFormat);
    bad("extensible more valid bits than the container",
        Riff(Chunk("fmt ", FmtExtensible(1, 2, 44100, 16, 24)) + fourFrames),
        WaveStatus::BadFormat);
}

// Compares the status first, then the decoded fields for rows that parsed.
void TstWaveFile::parse() {
    QFETCH(QByteArray, bytes);
    QFETCH(WaveStatus, status);
    const platform::WaveResult result = platform::ParseWave(bytes);
    QCOMPARE(result.status, status);
    if (!result.ok())
        return;
    QFETCH(WaveSampleFormat, format);
    QFETCH(int, channels);
    QFETCH(int, rate);
    QFETCH(qint64, frames);
    QCOMPARE(result.wave.format, format);
    QCOMPARE(result.wave.channels, channels);
    QCOMPARE(result.wave.sampleRate, rate);
    QCOMPARE(result.wave.frames(), frames);
    QCOMPARE(result.wave.samples.size(), frames * result.wave.bytesPerFrame());
}

// The LIST body has 3 bytes, so a reader that forgot the pad byte would look for the next chunk
// one byte early. Comparing the payload also shows that 24-bit samples pass through unconverted.
void TstWaveFile::keepsSampleBytes() {
    const QByteArray samples =
        wave::Samples(WaveSampleFormat::S24, 2, {{1000, 3}, {-2000, 2}, {32767, 1}});
    const platform::WaveResult result = platform::ParseWave(
        wave::Riff(wave::Chunk("LIST", "odd") + wave::Chunk("fmt ", wave::Fmt(1, 2, 44100, 24)) +
                   wave::Chunk("data", samples)));
    QVERIFY(result.ok());
    QCOMPARE(result.wave.samples, samples);
    // The runs of 3, 2 and 1 frames add up to 6; 6000000 / 44100 is cut to 136 microseconds by
    // integer division.
    QCOMPARE(result.wave.durationUsec(), 6 * 1000000LL / 44100);
}

void TstWaveFile::readFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<WaveStatus>("status");
    QTest::newRow("wave file") << "good.wav" << WaveStatus::Ok;
    QTest::newRow("missing") << "missing.wav" << WaveStatus::Unreadable;
    QTest::newRow("empty path") << "" << WaveStatus::Unreadable;
    QTest::newRow("folder") << "folder.wav" << WaveStatus::Unreadable;
    // A FIFO would block a plain open(); it must be refused at once.
    QTest::newRow("fifo") << "fifo.wav" << WaveStatus::Unreadable;
    QTest::newRow("too large") << "huge.wav" << WaveStatus::TooLarge;
    QTest::newRow("garbage") << "garbage.wav" << WaveStatus::NotWave;
    QTest::newRow("日本語の名前") << "効果音.wav" << WaveStatus::Ok;
}

void TstWaveFile::readFile() {
    QFETCH(QString, name);
    QFETCH(WaveStatus, status);
    QTemporaryDir dir;
    const QByteArray good = wave::File(WaveSampleFormat::S16, 1, 44100, {{5000, 441}});
    QVERIFY(WriteAll(dir.filePath("good.wav"), good));
    QVERIFY(WriteAll(dir.filePath("効果音.wav"), good));
    QVERIFY(WriteAll(dir.filePath("garbage.wav"), QByteArray(1000, 'x')));
    QVERIFY(QDir(dir.path()).mkdir("folder.wav"));
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("fifo.wav")).constData(), 0600) == 0);
    // Sparse: the size check comes before any reading.
    QFile huge(dir.filePath("huge.wav"));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    QVERIFY(huge.write(good) == good.size());
    // One byte over the limit. The file starts with a valid wave, so without the size check this
    // row would not end in TooLarge.
    QVERIFY(huge.resize(platform::kMaxWaveFileBytes + 1));
    huge.close();

    // An empty name is passed on as an empty path; joined to the folder it would name the folder
    // itself and repeat that row.
    const platform::WaveResult result =
        platform::ReadWaveFile(name.isEmpty() ? QString() : dir.filePath(name));
    QCOMPARE(result.status, status);
    if (result.ok())
        QCOMPARE(result.wave.frames(), 441);
}

QTEST_GUILESS_MAIN(TstWaveFile)
#include "tst_wavefile.moc"
