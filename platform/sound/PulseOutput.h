#pragma once

#include "formats/WaveFile.h"

#include <QByteArray>

#include <pulse/context.h>
#include <pulse/stream.h>

#include <memory>

namespace platform {

// The PulseAudio side of the sound player: one context, at most one playback stream, one sound
// at a time. Lives on the thread that runs its main loop and is used only from there.
//
// A sound is written to the stream, drained, and the stream is closed only once the sink reports
// that the last sample has been heard, so the whole clip plays. A new sound with the same sample
// layout flushes the stream and reuses it; another layout gets a new stream. When the server is
// not there the sound is dropped and the next one tries again (at most once a second).
class PulseOutput {
public:
    PulseOutput(pa_mainloop_api* api, const QByteArray& server);
    ~PulseOutput();
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    // Cuts off the sound playing and starts this one; nullptr only cuts off.
    void play(std::shared_ptr<const WaveFile> wave);

private:
    void sync();
    void connect();
    void dropContext();
    void openStream();
    void closeStream();
    void cancelEnding();
    void pump();
    bool streamFits() const;

    static void OnContextState(pa_context* c, void* self);
    static void OnConnectTimeout(pa_mainloop_api*, pa_time_event*, const struct timeval*,
                                 void* self);
    static void OnStreamState(pa_stream* s, void* self);
    static void OnWritable(pa_stream* s, size_t, void* self);
    static void OnDrained(pa_stream* s, int success, void* self);
    static void OnTiming(pa_stream* s, int success, void* self);
    static void OnPlayedOut(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self);

    pa_mainloop_api* m_api;
    QByteArray m_server;
    pa_context* m_context = nullptr;
    pa_time_event* m_connectTimer = nullptr;
    pa_usec_t m_retryAt = 0; // no new connection before this (monotonic clock)

    pa_stream* m_stream = nullptr;
    pa_sample_spec m_streamSpec{};
    pa_channel_map m_streamMap{};

    std::shared_ptr<const WaveFile> m_wave; // the sound being played
    qint64 m_written = 0;                   // bytes of m_wave handed to the stream
    bool m_flush = false;                   // the stream still holds the previous sound
    bool m_drainIssued = false;
    pa_operation* m_drain = nullptr;
    pa_operation* m_timing = nullptr;
    pa_time_event* m_endTimer = nullptr; // closes the stream when the tail has been heard
};

} // namespace platform
