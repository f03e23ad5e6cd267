#include "platform/sound/PulseOutput.h"

#include "platform/core/Log.h"

#include <pulse/error.h>
#include <pulse/proplist.h>
#include <pulse/rtclock.h>
#include <pulse/timeval.h>

namespace platform {

namespace {

constexpr pa_usec_t kConnectTimeout = PA_USEC_PER_SEC;
constexpr pa_usec_t kRetryDelay = PA_USEC_PER_SEC;
// Waited beyond the latency the sink reports before the stream is closed.
constexpr pa_usec_t kTailMargin = 30 * PA_USEC_PER_MSEC;
constexpr pa_usec_t kMaxTailWait = 5 * PA_USEC_PER_SEC;
// Waited when the sink cannot tell its latency.
constexpr pa_usec_t kUnknownLatency = 500 * PA_USEC_PER_MSEC;

pa_sample_format_t PulseFormat(WaveSampleFormat format) {
    switch (format) {
    case WaveSampleFormat::U8:
        return PA_SAMPLE_U8;
    case WaveSampleFormat::S16:
        return PA_SAMPLE_S16LE;
    case WaveSampleFormat::S24:
        return PA_SAMPLE_S24LE;
    case WaveSampleFormat::S32:
        return PA_SAMPLE_S32LE;
    case WaveSampleFormat::F32:
        return PA_SAMPLE_FLOAT32LE;
    }
    return PA_SAMPLE_INVALID;
}

void SampleFormatOf(const WaveFile& wave, pa_sample_spec& sample, pa_channel_map& map) {
    sample.format = PulseFormat(wave.format);
    sample.rate = quint32(wave.sampleRate);
    sample.channels = quint8(wave.channels);
    // Wave files order their channels as WAVEFORMATEXTENSIBLE does.
    if (!pa_channel_map_init_extend(&map, sample.channels, PA_CHANNEL_MAP_WAVEEX))
        pa_channel_map_init(&map);
}

void Cancel(pa_operation*& op) {
    if (!op)
        return;
    pa_operation_cancel(op);
    pa_operation_unref(op);
    op = nullptr;
}

} // namespace

PulseOutput::PulseOutput(pa_mainloop_api* api, const QByteArray& server)
    : m_api(api), m_server(server) {}

PulseOutput::~PulseOutput() {
    m_wave.reset();
    dropContext();
}

void PulseOutput::play(std::shared_ptr<const WaveFile> wave) {
    cancelEnding();
    m_wave = std::move(wave);
    m_written = 0;
    m_drainIssued = false;
    m_flush = true;
    sync();
}

// Brings the connection and the stream in line with m_wave. Called again whenever the context
// or the stream changes state.
void PulseOutput::sync() {
    if (!m_wave) {
        // A stream still being created is closed once it is ready.
        if (m_stream && pa_stream_get_state(m_stream) == PA_STREAM_CREATING)
            return;
        closeStream();
        return;
    }
    if (!m_context || pa_context_get_state(m_context) != PA_CONTEXT_READY) {
        connect();
        return;
    }
    if (m_stream) {
        const pa_stream_state_t state = pa_stream_get_state(m_stream);
        if (state == PA_STREAM_CREATING)
            return;
        if (state == PA_STREAM_READY && streamFits()) {
            if (m_flush) {
                // Drops what the server still holds of the previous sound; writes that follow
                // are kept.
                m_flush = false;
                if (pa_operation* op = pa_stream_flush(m_stream, nullptr, nullptr))
                    pa_operation_unref(op);
            }
            pump();
            return;
        }
        closeStream();
    }
    openStream();
}

void PulseOutput::connect() {
    if (m_context)
        return; // connecting; OnContextState continues
    const pa_usec_t now = pa_rtclock_now();
    if (now < m_retryAt) {
        m_wave.reset();
        return;
    }
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Kurolo");
    pa_proplist_sets(props, PA_PROP_APPLICATION_ID, "kurolo");
    m_context = pa_context_new_with_proplist(m_api, "Kurolo", props);
    pa_proplist_free(props);
    if (!m_context) {
        m_retryAt = now + kRetryDelay;
        m_wave.reset();
        return;
    }
    pa_context_set_state_callback(m_context, &OnContextState, this);
    // Never start a server of our own: without one the launcher is silent.
    const int rc =
        pa_context_connect(m_context, m_server.isEmpty() ? nullptr : m_server.constData(),
                           PA_CONTEXT_NOAUTOSPAWN, nullptr);
    if (rc < 0 && m_context) {
        qCDebug(lcPlatform) << "sound: no server:" << pa_strerror(pa_context_errno(m_context));
        dropContext();
        m_retryAt = now + kRetryDelay;
        m_wave.reset();
        return;
    }
    // The state callback may already have given up on the server.
    if (m_context && !m_connectTimer)
        m_connectTimer =
            pa_context_rttime_new(m_context, now + kConnectTimeout, &OnConnectTimeout, this);
}

void PulseOutput::dropContext() {
    closeStream();
    if (m_connectTimer) {
        m_api->time_free(m_connectTimer);
        m_connectTimer = nullptr;
    }
    if (!m_context)
        return;
    pa_context_set_state_callback(m_context, nullptr, nullptr);
    pa_context_disconnect(m_context);
    pa_context_unref(m_context);
    m_context = nullptr;
}

void PulseOutput::openStream() {
    pa_sample_spec sample{};
    pa_channel_map map{};
    SampleFormatOf(*m_wave, sample, map);
    if (!pa_sample_spec_valid(&sample) || !pa_channel_map_valid(&map)) {
        m_wave.reset();
        return;
    }
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "event");
    m_stream = pa_stream_new_with_proplist(m_context, "Kurolo sound", &sample, &map, props);
    pa_proplist_free(props);
    if (!m_stream) {
        m_wave.reset();
        return;
    }
    m_streamSpec = sample;
    m_streamMap = map;
    m_flush = false;
    pa_stream_set_state_callback(m_stream, &OnStreamState, this);
    pa_stream_set_write_callback(m_stream, &OnWritable, this);
    // Start with the first frame written instead of waiting for the server's pre-buffer: the
    // sound is all there, so it cannot run dry.
    pa_buffer_attr attr{};
    attr.maxlength = uint32_t(-1);
    attr.tlength = uint32_t(-1);
    attr.prebuf = uint32_t(pa_frame_size(&sample));
    attr.minreq = uint32_t(-1);
    attr.fragsize = uint32_t(-1);
    if (pa_stream_connect_playback(m_stream, nullptr, &attr, PA_STREAM_NOFLAGS, nullptr, nullptr) <
        0) {
        closeStream();
        m_wave.reset();
    }
}

void PulseOutput::closeStream() {
    cancelEnding();
    if (!m_stream)
        return;
    pa_stream_set_state_callback(m_stream, nullptr, nullptr);
    pa_stream_set_write_callback(m_stream, nullptr, nullptr);
    // Removing the stream from the sink also takes back what the sink has not played yet.
    if (pa_stream_get_state(m_stream) == PA_STREAM_READY)
        pa_stream_disconnect(m_stream);
    pa_stream_unref(m_stream);
    m_stream = nullptr;
}

void PulseOutput::cancelEnding() {
    Cancel(m_drain);
    Cancel(m_timing);
    if (m_endTimer) {
        m_api->time_free(m_endTimer);
        m_endTimer = nullptr;
    }
}

bool PulseOutput::streamFits() const {
    pa_sample_spec sample{};
    pa_channel_map map{};
    SampleFormatOf(*m_wave, sample, map);
    return pa_sample_spec_equal(&sample, &m_streamSpec) && pa_channel_map_equal(&map, &m_streamMap);
}

// Writes as much of the sound as the server asks for; once all is written, drains.
void PulseOutput::pump() {
    if (!m_wave || !m_stream || m_flush || pa_stream_get_state(m_stream) != PA_STREAM_READY)
        return;
    const QByteArray& samples = m_wave->samples;
    const qint64 total = samples.size();
    if (m_written < total) {
        const size_t room = pa_stream_writable_size(m_stream);
        if (room == size_t(-1))
            return;
        qint64 n = qMin<qint64>(qint64(room), total - m_written);
        n -= n % m_wave->bytesPerFrame();
        if (n > 0) {
            if (pa_stream_write(m_stream, samples.constData() + m_written, size_t(n), nullptr, 0,
                                PA_SEEK_RELATIVE) < 0) {
                m_wave.reset();
                closeStream();
                return;
            }
            m_written += n;
        }
    }
    if (m_written == total && !m_drainIssued) {
        // Draining also starts a sound shorter than the server's pre-buffer.
        m_drainIssued = true;
        m_drain = pa_stream_drain(m_stream, &OnDrained, this);
    }
}

void PulseOutput::OnContextState(pa_context* c, void* userdata) {
    auto* self = static_cast<PulseOutput*>(userdata);
    switch (pa_context_get_state(c)) {
    case PA_CONTEXT_READY:
        if (self->m_connectTimer) {
            self->m_api->time_free(self->m_connectTimer);
            self->m_connectTimer = nullptr;
        }
        self->sync();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        qCDebug(lcPlatform) << "sound: connection lost:" << pa_strerror(pa_context_errno(c));
        self->dropContext();
        self->m_retryAt = pa_rtclock_now() + kRetryDelay;
        self->m_wave.reset();
        break;
    default:
        break;
    }
}

void PulseOutput::OnConnectTimeout(pa_mainloop_api*, pa_time_event*, const struct timeval*,
                                   void* userdata) {
    auto* self = static_cast<PulseOutput*>(userdata);
    self->m_api->time_free(self->m_connectTimer);
    self->m_connectTimer = nullptr;
    qCDebug(lcPlatform) << "sound: the server does not answer";
    self->dropContext();
    self->m_retryAt = pa_rtclock_now() + kRetryDelay;
    self->m_wave.reset();
}

void PulseOutput::OnStreamState(pa_stream* s, void* userdata) {
    auto* self = static_cast<PulseOutput*>(userdata);
    if (s != self->m_stream)
        return;
    switch (pa_stream_get_state(s)) {
    case PA_STREAM_READY:
        self->sync();
        break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        self->m_wave.reset();
        self->closeStream();
        break;
    default:
        break;
    }
}

void PulseOutput::OnWritable(pa_stream*, size_t, void* userdata) {
    static_cast<PulseOutput*>(userdata)->pump();
}

// Drained means the sink has taken every sample, not that they have been heard: the sink may
// still hold them in its buffer. Closing the stream now would take them back, so wait out the
// latency the sink reports.
void PulseOutput::OnDrained(pa_stream* s, int success, void* userdata) {
    auto* self = static_cast<PulseOutput*>(userdata);
    pa_operation_unref(self->m_drain);
    self->m_drain = nullptr;
    if (!success || s != self->m_stream) {
        self->m_wave.reset();
        self->closeStream();
        return;
    }
    self->m_timing = pa_stream_update_timing_info(s, &OnTiming, self);
    if (!self->m_timing)
        OnTiming(s, 0, self);
}

void PulseOutput::OnTiming(pa_stream* s, int success, void* userdata) {
    auto* self = static_cast<PulseOutput*>(userdata);
    if (self->m_timing) {
        pa_operation_unref(self->m_timing);
        self->m_timing = nullptr;
    }
    pa_usec_t latency = 0;
    int negative = 0;
    if (!success || pa_stream_get_latency(s, &latency, &negative) < 0)
        latency = kUnknownLatency;
    else if (negative)
        latency = 0;
    latency = qMin(latency, kMaxTailWait);
    self->m_endTimer = pa_context_rttime_new(
        self->m_context, pa_rtclock_now() + latency + kTailMargin, &OnPlayedOut, self);
}

void PulseOutput::OnPlayedOut(pa_mainloop_api*, pa_time_event*, const struct timeval*,
                              void* userdata) {
    auto* self = static_cast<PulseOutput*>(userdata);
    self->m_api->time_free(self->m_endTimer);
    self->m_endTimer = nullptr;
    self->m_wave.reset();
    self->closeStream();
}

} // namespace platform
