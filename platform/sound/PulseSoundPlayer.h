#pragma once

#include <QByteArray>
#include <QString>

#include <pulse/mainloop-api.h>

#include <mutex>
#include <optional>
#include <thread>

struct pa_mainloop;

namespace platform {

class PulseOutput;

// Plays wave files on a PulseAudio server from one worker thread of its own. play() and stop()
// only hand the request over and return at once; reading the file, connecting and writing to the
// server all happen on the worker. A request replaces any that the worker has not taken yet.
class PulseSoundPlayer {
public:
    // server: a PulseAudio server string; empty for the session's default server.
    explicit PulseSoundPlayer(const QByteArray& server = {});
    ~PulseSoundPlayer(); // cuts off the sound and joins the worker
    PulseSoundPlayer(const PulseSoundPlayer&) = delete;
    PulseSoundPlayer& operator=(const PulseSoundPlayer&) = delete;

    // Cuts off what is playing and plays the file; silence when it is missing or unplayable.
    void play(const QString& file);
    void stop();

private:
    struct Request {
        bool stop = false;
        QString file;
    };
    void post(Request request);
    void run();
    static void OnWakeup(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* self);

    QByteArray m_server;
    int m_wakeFd = -1;
    pa_mainloop* m_loop = nullptr;
    std::mutex m_mutex;
    std::optional<Request> m_request; // guarded by m_mutex
    bool m_quit = false;              // guarded by m_mutex
    std::thread m_thread;
    PulseOutput* m_output = nullptr; // the worker's, while it runs
};

} // namespace platform
