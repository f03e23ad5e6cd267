// Plays through a private PulseAudio server (tests/sound/pulse-session.sh) and records the null
// sink's monitor, so the test hears exactly what reached the sink.
#include "TestSupport.h"
#include "WaveBuilder.h"

#include "formats/WaveFile.h"
#include "platform/sound/PulseSoundPlayer.h"
#include "platform/sound/Sound.h"

#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <pulse/pulseaudio.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

using platform::WaveSampleFormat;
using Clock = std::chrono::steady_clock;

// Checks playback by counting frames: a case writes a clip whose samples sit at known levels,
// plays it, sleeps while it sounds, and counts how many recorded frames lie at each level.
// MonitorRecorder fills a Recording on its own thread under a mutex; a case clears it before
// playing and takes a copy afterwards, which Listen sorts into a Heard. Most cases go through
// platform::PlaySound, while those about absent or late servers build a PulseSoundPlayer with an
// address of their own. The cases share one recorder, so initTestCase must bring the sink to a
// settled state first.
Q_DECLARE_METATYPE(platform::WaveSampleFormat)

namespace {

constexpr int kRate = 44100; // the null sink's rate
// Integer division gives 44, not 44.1, so a 400 ms clip of 17640 frames is checked against 17600.
// The gap of 40 is well within kTolerance, which is 440 frames.
constexpr int kFramesPerMs = kRate / 1000;
constexpr int kTolerance = 10 * kFramesPerMs;
// B is twice A, so two copies of A mixed together show up as B, and A mixed with B gives 24576,
// which is neither. Changing one level alone breaks the overlap checks.
constexpr int kLevelA = 8192;
constexpr int kLevelB = 16384;

// Only the left channel is kept. The frame counts in marks rise from chunk to chunk, which
// ArrivalOf relies on.
struct Recording {
    std::vector<qint16> left;
    // Frame count after each chunk, and when the chunk arrived.
    std::vector<std::pair<qint64, Clock::time_point>> marks;
};

// Records the default sink's monitor (16-bit stereo at the sink's rate) on a thread of its own.
// The null sink renders only while some stream plays, so silence between sounds records nothing.
class MonitorRecorder {
public:
    // Joins even when a case failed early; destroying a std::thread that is still joinable ends
    // the program.
    ~MonitorRecorder() { stop(); }

    // Waits up to 500 × 10 ms = 5 s for the thread to report. False means either a failure or no
    // answer in that time; in the second case the thread runs on until stop().
    bool start() {
        m_thread = std::thread([this] { run(); });
        for (int i = 0; i < 500 && m_state == 0; ++i)
            QThread::msleep(10);
        return m_state == 1;
    }
    // Can be called twice, as cleanupTestCase and the destructor do: the second call finds nothing
    // to join.
    void stop() {
        m_quit = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    // Frame numbers start again at 0 from here. Audio still on its way from an earlier sound lands
    // in the new recording, so a case should let the last sound end first.
    void clear() {
        std::lock_guard lock(m_mutex);
        m_rec = {};
    }
    // Gives a copy and leaves the recording in place, so it can be taken again for the same sound.
    Recording take() {
        std::lock_guard lock(m_mutex);
        return m_rec;
    }

private:
    // All libpulse objects are made, used and freed on this thread, so they need no lock; only
    // m_rec and the two atomics are shared with the test.
    void run() {
        pa_mainloop* loop = pa_mainloop_new();
        pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "kurolo test recorder");
        pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr);
        pa_stream* stream = nullptr;
        while (!m_quit) {
            // The timeout is in microseconds: after at most 10 ms without events the loop comes
            // round to look at m_quit again.
            pa_mainloop_prepare(loop, 10000);
            pa_mainloop_poll(loop);
            pa_mainloop_dispatch(loop);
            const pa_context_state_t cs = pa_context_get_state(context);
            if (!PA_CONTEXT_IS_GOOD(cs))
                break;
            // The states are polled after each round instead of through callbacks; the null check
            // makes sure the stream is created just once.
            if (cs == PA_CONTEXT_READY && !stream) {
                const pa_sample_spec sample{PA_SAMPLE_S16LE, kRate, 2};
                stream = pa_stream_new(context, "monitor", &sample, nullptr);
                pa_stream_set_read_callback(stream, &OnRead, this);
                pa_buffer_attr attr{};
                // The sizes are in bytes. uint32_t(-1) leaves the maximum to the server, and the
                // fragment is 5 × 44 × 4 = 880 bytes, since a 16-bit stereo frame takes 4.
                attr.maxlength = uint32_t(-1);
                // Short fragments: the sink then renders only a few milliseconds ahead, so the
                // monitor shows what is played to within that.
                attr.fragsize = 5 * kFramesPerMs * 4;
                // PA_STREAM_ADJUST_LATENCY makes the server fit the device's latency to the
                // fragment size; without it the size would only govern how the data is handed
                // over.
                pa_stream_connect_record(stream, "@DEFAULT_MONITOR@", &attr,
                                         PA_STREAM_ADJUST_LATENCY);
            }
            if (stream) {
                const pa_stream_state_t ss = pa_stream_get_state(stream);
                if (!PA_STREAM_IS_GOOD(ss))
                    break;
                // Set only once the stream records, not when the context connects, so no sound
                // played after start() is missed.
                if (ss == PA_STREAM_READY)
                    m_state = 1;
            }
        }
        // Lets start() give up at once instead of waiting out its 5 s. A failure after recording
        // began leaves the state at 1.
        if (m_state == 0)
            m_state = -1;
        // Freed in the reverse order of creation: the stream needs its context, and the context
        // needs the loop.
        if (stream) {
            pa_stream_disconnect(stream);
            pa_stream_unref(stream);
        }
        pa_context_disconnect(context);
        pa_context_unref(context);
        pa_mainloop_free(loop);
    }

    // Called from pa_mainloop_dispatch, so it runs on the recorder's thread; the lock is against
    // clear() and take() on the test's thread.
    static void OnRead(pa_stream* s, size_t, void* userdata) {
        auto* self = static_cast<MonitorRecorder*>(userdata);
        const void* data = nullptr;
        size_t n = 0;
        // Reads until the buffer is empty, which peek reports as n == 0. Null data with n > 0 is a
        // hole in the stream: it adds no frames but must still be dropped, or the loop would meet
        // it again and again.
        while (pa_stream_readable_size(s) > 0 && pa_stream_peek(s, &data, &n) == 0 && n > 0) {
            std::lock_guard lock(self->m_mutex);
            const auto* frames = static_cast<const qint16*>(data);
            // n counts bytes, so n / 2 is the number of samples, and every second one is the left
            // channel: 880 bytes hold 440 samples, or 220 frames.
            for (size_t i = 0; data && i + 1 < n / 2; i += 2)
                self->m_rec.left.push_back(frames[i]);
            // Added under the same lock as the frames, so a copy never holds frames without their
            // mark. The drop comes last because it invalidates data.
            self->m_rec.marks.emplace_back(qint64(self->m_rec.left.size()), Clock::now());
            pa_stream_drop(s);
        }
    }

    std::thread m_thread;
    // Written on one thread and read on the other, hence atomic.
    std::atomic<bool> m_quit = false;
    std::atomic<int> m_state = 0; // 1 recording, -1 failed
    std::mutex m_mutex;
    Recording m_rec;
};

// What the recording holds, sorted by level.
struct Heard {
    qint64 a = 0, b = 0, other = 0;
    qint64 first = -1, last = -1; // first and last frame that is not silent
    // Indices into Recording::left, or -1 when the level was not heard.
    qint64 lastA = -1, firstB = -1, lastB = -1;
    qint64 nonSilent() const { return a + b + other; }
};

// A single pass over the frames. Zero samples are skipped, so the counts measure sound alone, and
// pauses do not lengthen them.
Heard Listen(const Recording& rec) {
    Heard h;
    // The bands are 7892 to 8492 for A and 16084 to 16684 for B; they leave room for rounding and
    // do not overlap.
    auto near = [](int v, int level) { return qAbs(v - level) <= 300; };
    for (qint64 i = 0; i < qint64(rec.left.size()); ++i) {
        const int v = rec.left[size_t(i)];
        if (v == 0)
            continue;
        if (h.first < 0)
            h.first = i;
        h.last = i;
        if (near(v, kLevelA)) {
            ++h.a;
            h.lastA = i;
        } else if (near(v, kLevelB)) {
            ++h.b;
            if (h.firstB < 0)
                h.firstB = i;
            h.lastB = i;
        } else {
            ++h.other;
        }
    }
    return h;
}

// When the chunk holding the frame arrived here: an upper bound of when the sink rendered it.
Clock::time_point ArrivalOf(const Recording& rec, qint64 frame) {
    // Each mark holds the count up to its chunk's end, so the first count above the index is the
    // right chunk: with ends 220 and 440, frame 220 belongs to the second. A frame beyond the
    // recording gets the present time.
    for (const auto& [end, at] : rec.marks) {
        if (end > frame)
            return at;
    }
    return Clock::now();
}

QString Describe(const Heard& h) {
    return QStringLiteral("A %1 ms, B %2 ms, other %3 frames")
        .arg(double(h.a) / kFramesPerMs)
        .arg(double(h.b) / kFramesPerMs)
        .arg(h.other);
}

} // namespace

class TstSoundPlayback : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void wholeClipReachesTheSink_data();
    void wholeClipReachesTheSink();
    void newSoundCutsOffThePlayingOne_data();
    void newSoundCutsOffThePlayingOne();
    void repeatedPlayRestartsInsteadOfOverlapping();
    void badFileIsSilentAndCutsOff_data();
    void badFileIsSilentAndCutsOff();
    void stopSoundCutsOff();
    void relativePathCountsFromTheCurrentFolder();
    void shippedSoundsPlayWhole_data();
    void shippedSoundsPlayWhole();
    void noServerIsSilent();
    void serverThatNeverAnswersIsSilent();
    void serverIsTriedAgainLater();

private:
    QString clip(const QString& name, const QByteArray& bytes);
    // 1500 ms is long enough that a clip cut off after 300 or 400 ms stays clearly below the 1000
    // ms the cases allow, while an uncut one exceeds it.
    QString longA() {
        return clip("longA.wav",
                    wave::File(WaveSampleFormat::S16, 2, kRate, {{kLevelA, 1500 * kFramesPerMs}}));
    }
    // Calls PlaySound, timing the call.
    void play(const QString& file);
    // Sleeps first, then sorts everything recorded since the last clear(). The time must cover
    // what is left of the clip plus the delay to the sink, or the count comes out short.
    Heard listenFor(int ms) {
        QThread::msleep(ulong(ms));
        return Listen(m_recorder.take());
    }

    MonitorRecorder m_recorder;
    QTemporaryDir m_dir;
    // Filled by each play() after the warm-up, whereas m_latencies gets one value per row of
    // wholeClipReachesTheSink.
    QList<double> m_callUsec;
    QList<double> m_latencies;
};

void TstSoundPlayback::initTestCase() {
    QVERIFY2(
        m_recorder.start(),
        "no PulseAudio server to record from: run this test under tests/sound/pulse-session.sh");
    // A null sink holds back the streams of its first seconds after a recorder joins its monitor
    // (paplay shows it too); play until a sound comes through so that the cases meet a settled
    // sink.
    const QString warmUp = clip(
        "warmup.wav", wave::File(WaveSampleFormat::S16, 2, kRate, {{kLevelA, 50 * kFramesPerMs}}));
    // Up to ten tries; one counts as heard when at least 40 of its 50 ms arrive, that is 1760
    // frames.
    bool heard = false;
    for (int i = 0; i < 10 && !heard; ++i) {
        m_recorder.clear();
        play(warmUp);
        QThread::msleep(600);
        heard = Listen(m_recorder.take()).a >= 40 * kFramesPerMs;
    }
    QVERIFY2(heard, "the sink never played the warm-up sound");
    QThread::msleep(1500);
    // Keeps the warm-up calls out of the timings printed at the end.
    m_callUsec.clear();
}

void TstSoundPlayback::cleanupTestCase() {
    platform::ShutdownSound();
    m_recorder.stop();
    // Takes its list by value, since sorting would reorder the member. For an even count it gives
    // the upper of the two middle values.
    auto median = [](QList<double> v) {
        std::sort(v.begin(), v.end());
        return v.isEmpty() ? 0.0 : v[v.size() / 2];
    };
    auto worst = [](const QList<double>& v) {
        return v.isEmpty() ? 0.0 : *std::max_element(v.begin(), v.end());
    };
    qInfo("PlaySound call: median %.0f us, worst %.0f us over %lld calls; PlaySound to first "
          "sample at the sink within: median %.1f ms, worst %.1f ms",
          median(m_callUsec), worst(m_callUsec), qlonglong(m_callUsec.size()), median(m_latencies),
          worst(m_latencies));
}

// A file of the same name is overwritten. qFatal stands in for QVERIFY, which cannot be used in a
// function that returns a value.
QString TstSoundPlayback::clip(const QString& name, const QByteArray& bytes) {
    const QString path = m_dir.filePath(name);
    if (!WriteAll(path, bytes))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Times only how long PlaySound keeps its caller, not how long the sound lasts.
void TstSoundPlayback::play(const QString& file) {
    const auto start = Clock::now();
    platform::PlaySound(file);
    const auto usec = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    m_callUsec.append(double(usec.count()));
}

void TstSoundPlayback::wholeClipReachesTheSink_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("rate");
    // 400 ms at level A, then a 200 ms tail at level B: the tail shows the end arrived.
    auto add = [](const char* name, WaveSampleFormat format, int channels, int rate) {
        // Lengths are in frames of the clip's own rate: at 22050 Hz these are 8820 and 4410, which
        // the sink plays as 17640 and 8820, so one check fits all rates.
        const QList<wave::Segment> segments{{kLevelA, rate * 4 / 10}, {kLevelB, rate * 2 / 10}};
        QTest::newRow(name) << wave::File(format, channels, rate, segments) << rate;
    };
    add("s16 stereo", WaveSampleFormat::S16, 2, kRate);
    add("s16 mono", WaveSampleFormat::S16, 1, kRate);
    add("u8 mono", WaveSampleFormat::U8, 1, kRate);
    add("s24 stereo", WaveSampleFormat::S24, 2, kRate);
    add("s32 stereo", WaveSampleFormat::S32, 2, kRate);
    add("float stereo", WaveSampleFormat::F32, 2, kRate);
    add("s16 stereo 22050 Hz", WaveSampleFormat::S16, 2, 22050);
    add("s16 mono 48000 Hz", WaveSampleFormat::S16, 1, 48000);
    const QByteArray samples = wave::Samples(
        WaveSampleFormat::S32, 2, {{kLevelA, kRate * 4 / 10}, {kLevelB, kRate * 2 / 10}});
    // The header declares 24 valid bits in 32-bit containers, yet the samples have the same levels
    // as the other rows, so the same counts must come out.
    QTest::newRow("extensible 24 in 32")
        << wave::Riff(wave::Chunk("fmt ", wave::FmtExtensible(1, 2, kRate, 32, 24)) +
                      wave::Chunk("data", samples))
        << kRate;
}

void TstSoundPlayback::wholeClipReachesTheSink() {
    QFETCH(QByteArray, bytes);
    const QString file = clip(QStringLiteral("clip.wav"), bytes);
    m_recorder.clear();
    const auto called = Clock::now();
    play(file);
    const Heard h = listenFor(1200);
    qInfo("%s", qPrintable(Describe(h)));
    QVERIFY2(qAbs(h.a - 400 * kFramesPerMs) <= kTolerance, qPrintable(Describe(h)));
    QVERIFY2(qAbs(h.b - 200 * kFramesPerMs) <= kTolerance, qPrintable(Describe(h)));
    // Fails if the tail is missing, comes before the end of A, or is followed by anything else
    // audible.
    QVERIFY2(h.lastB > h.lastA && h.last == h.lastB, "the tail is not the end of what was heard");
    QVERIFY2(h.other <= kTolerance, qPrintable(Describe(h)));

    // A second, later copy of the same recording. h.first still fits it, because the recording
    // only grows until the next clear().
    const Recording rec = m_recorder.take();
    const double latencyMs =
        std::chrono::duration<double, std::milli>(ArrivalOf(rec, h.first) - called).count();
    m_latencies.append(latencyMs);
    qInfo("first sample at the sink within %.1f ms of PlaySound", latencyMs);
}

void TstSoundPlayback::newSoundCutsOffThePlayingOne_data() {
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    // The same layout reuses the stream; another one replaces it.
    QTest::newRow("same layout") << 2 << kRate;
    QTest::newRow("other layout") << 1 << 48000;
}

void TstSoundPlayback::newSoundCutsOffThePlayingOne() {
    QFETCH(int, channels);
    QFETCH(int, rate);
    const QString a = longA();
    const QString b = clip("shortB.wav", wave::File(WaveSampleFormat::S16, channels, rate,
                                                    {{kLevelB, rate * 3 / 10}}));
    m_recorder.clear();
    play(a);
    QThread::msleep(400);
    play(b);
    const Heard h = listenFor(1500);
    qInfo("%s", qPrintable(Describe(h)));
    // The lower bound shows that A was really playing when B came, the upper one that it did not
    // run on to its 1500 ms.
    QVERIFY2(h.a > 100 * kFramesPerMs && h.a < 1000 * kFramesPerMs, qPrintable(Describe(h)));
    // 300 ms at 48000 Hz are 14400 frames, which become 13230 at the sink, against 13200 expected.
    QVERIFY2(qAbs(h.b - 300 * kFramesPerMs) <= kTolerance, qPrintable(Describe(h)));
    QVERIFY2(h.firstB > h.lastA, "the first sound went on under the second");
    // Both at once would sum to a third level; resampling rings for a few frames at the edges.
    QVERIFY2(h.other <= kFramesPerMs, qPrintable(Describe(h)));
}

void TstSoundPlayback::repeatedPlayRestartsInsteadOfOverlapping() {
    const QString a = clip(
        "shortA.wav", wave::File(WaveSampleFormat::S16, 2, kRate, {{kLevelA, 300 * kFramesPerMs}}));
    m_recorder.clear();
    // No pause between the calls, so each one meets the sound before it. Played one after another,
    // ten clips would give 3000 ms; the limit of 400 leaves room only for short pieces of the
    // earlier starts.
    for (int i = 0; i < 10; ++i)
        play(a);
    const Heard h = listenFor(1000);
    qInfo("%s", qPrintable(Describe(h)));
    // Two copies at once would sum to level B.
    QCOMPARE(h.b, 0);
    // The clip already has the sink's rate, so no resampling excuses a stray frame.
    QCOMPARE(h.other, 0);
    QVERIFY2(h.a >= 290 * kFramesPerMs && h.a <= 400 * kFramesPerMs, qPrintable(Describe(h)));
}

void TstSoundPlayback::badFileIsSilentAndCutsOff_data() {
    QTest::addColumn<QString>("name");
    // Empty bytes mean that only the path counts: "missing.wav" is never created, and "." is the
    // temporary folder itself.
    QTest::addColumn<QByteArray>("bytes"); // written unless empty
    QTest::newRow("missing") << "missing.wav" << QByteArray();
    QTest::newRow("empty path") << "" << QByteArray();
    QTest::newRow("folder") << "." << QByteArray();
    QTest::newRow("not a wave") << "text.wav" << QByteArray(4000, 'x');
    // 30 bytes end before the samples begin, as a plain RIFF wave header alone takes 44.
    QTest::newRow("cut-off header")
        << "cut.wav" << wave::File(WaveSampleFormat::S16, 2, kRate, {{kLevelB, 4410}}).left(30);
    QTest::newRow("adpcm") << "adpcm.wav"
                           << wave::Riff(wave::Chunk("fmt ", wave::Fmt(2, 2, kRate, 4, 2048)) +
                                         wave::Chunk("data", QByteArray(8192, '\x55')));
}

void TstSoundPlayback::badFileIsSilentAndCutsOff() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString file = name.isEmpty()     ? QString()
                         : !bytes.isEmpty() ? clip(name, bytes)
                                            : m_dir.filePath(name);

    m_recorder.clear();
    play(file);
    Heard h = listenFor(400);
    // First half: the file on its own must make no sound. The second half plays it over a running
    // clip, which it must still end.
    QCOMPARE(h.nonSilent(), 0);

    const QString a = longA();
    m_recorder.clear();
    play(a);
    QThread::msleep(300);
    play(file);
    h = listenFor(1500);
    qInfo("%s", qPrintable(Describe(h)));
    QVERIFY2(h.a > 0 && h.a < 1000 * kFramesPerMs, qPrintable(Describe(h)));
    // All that was heard is A, so the bad file added no noise of its own while cutting the clip
    // off.
    QCOMPARE(h.nonSilent(), h.a);
}

void TstSoundPlayback::stopSoundCutsOff() {
    const QString a = longA();
    m_recorder.clear();
    play(a);
    QThread::msleep(300);
    platform::StopSound();
    // Listens for the clip's full length, so that a clip that was not stopped would show all its
    // 1500 ms.
    const Heard h = listenFor(1500);
    qInfo("%s", qPrintable(Describe(h)));
    QVERIFY2(h.a > 0 && h.a < 1000 * kFramesPerMs, qPrintable(Describe(h)));
}

void TstSoundPlayback::relativePathCountsFromTheCurrentFolder() {
    clip("relative.wav",
         wave::File(WaveSampleFormat::S16, 1, kRate, {{kLevelA, 200 * kFramesPerMs}}));
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
    m_recorder.clear();
    play("relative.wav");
    const Heard h = listenFor(800);
    // The current folder belongs to the whole process. It is put back before the check on h.a,
    // since a failing QVERIFY returns at once and would leave later cases in the wrong folder.
    QVERIFY(QDir::setCurrent(before));
    QVERIFY2(qAbs(h.a - 200 * kFramesPerMs) <= kTolerance, qPrintable(Describe(h)));
}

void TstSoundPlayback::shippedSoundsPlayWhole_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("hor") << "hor.wav";
    QTest::newRow("up") << "up.wav";
    QTest::newRow("down") << "down.wav";
}

void TstSoundPlayback::shippedSoundsPlayWhole() {
    QFETCH(QString, name);
    const QString file = QDir(BuiltProgramFolder()).filePath(name);
    const platform::WaveResult wave = platform::ReadWaveFile(file);
    QVERIFY(wave.ok());
    // The span below is compared with the file's frame count directly, which holds only if no
    // resampling changes the number of frames.
    QCOMPARE(wave.wave.sampleRate, kRate);
    m_recorder.clear();
    play(file);
    const Heard h = listenFor(int(wave.wave.durationUsec() / 1000) + 700);
    QVERIFY(h.first >= 0);
    // Measured from the first to the last audible frame, so silent samples inside the sound count
    // too, unlike in nonSilent().
    const qint64 span = h.last - h.first + 1;
    // The sounds fade in and out from silence, so a few frames at each end may round to 0.
    QVERIFY2(qAbs(span - wave.wave.frames()) <= kTolerance,
             qPrintable(QStringLiteral("heard %1 of %2 frames").arg(span).arg(wave.wave.frames())));
}

void TstSoundPlayback::noServerIsSilent() {
    const QString a = longA();
    m_recorder.clear();
    {
        // Nothing listens at this path, so connecting fails. The second play() checks that a
        // player that has already failed stays quiet as well.
        platform::PulseSoundPlayer player("unix:" + QFile::encodeName(m_dir.filePath("no-server")));
        player.play(a);
        QThread::msleep(300);
        player.play(a);
        QThread::msleep(300);
    }
    QCOMPARE(Listen(m_recorder.take()).nonSilent(), 0);
}

// A socket that accepts connections into its backlog and never says a word.
void TstSoundPlayback::serverThatNeverAnswersIsSilent() {
    const QByteArray path = QFile::encodeName(m_dir.filePath("mute"));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Strictly smaller, so that at least one zero byte of the cleared struct ends the path.
    QVERIFY(size_t(path.size()) < sizeof addr.sun_path);
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    QVERIFY(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0);
    QVERIFY(::listen(fd, 4) == 0);

    const QString a = longA();
    m_recorder.clear();
    {
        platform::PulseSoundPlayer player("unix:" + path);
        player.play(a);
        QThread::msleep(1500); // beyond the connection timeout
        player.play(a);
        QThread::msleep(200);
    } // the player must not hang at its end while a connection is pending
    ::close(fd);
    QCOMPARE(Listen(m_recorder.take()).nonSilent(), 0);
}

void TstSoundPlayback::serverIsTriedAgainLater() {
    const QByteArray server = qgetenv("PULSE_SERVER");
    QVERIFY2(server.startsWith("unix:"), "needs the unix socket of pulse-session.sh");
    const QString link = m_dir.filePath("later");
    const QString a = clip(
        "shortA.wav", wave::File(WaveSampleFormat::S16, 2, kRate, {{kLevelA, 300 * kFramesPerMs}}));
    // The address is a link that does not exist yet, so the first play() finds no server.
    platform::PulseSoundPlayer player("unix:" + QFile::encodeName(link));
    m_recorder.clear();
    player.play(a);
    QCOMPARE(listenFor(300).nonSilent(), 0);

    // The server turns up; the next sound after the retry delay finds it.
    QVERIFY(QFile::link(QFile::decodeName(server.mid(5)), link));
    // Just over a second, to be past the retry delay.
    QThread::msleep(1100);
    m_recorder.clear();
    player.play(a);
    const Heard h = listenFor(900);
    // One whole clip and no more: the sound asked for while the server was away is not made up for
    // later.
    QVERIFY2(qAbs(h.a - 300 * kFramesPerMs) <= kTolerance, qPrintable(Describe(h)));
}

// Runs with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TstSoundPlayback)
#include "tst_soundplayback.moc"
