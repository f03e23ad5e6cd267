/*
 * Carries play and stop requests from calling threads to one worker thread that runs a PulseAudio
 * main loop. post() puts the request in a one-place slot under the mutex and writes to an eventfd;
 * the loop watches that descriptor and calls OnWakeup(), which empties the slot and drives the
 * PulseOutput. Quitting takes the same path, so the destructor ends the loop from within the
 * worker's own callback and then joins.
 */
#include "platform/sound/PulseSoundPlayer.h"

#include "formats/WaveFile.h"
#include "platform/core/Log.h"
#include "platform/sound/PulseOutput.h"

#include <pulse/mainloop.h>

#include <cerrno>
#include <memory>
#include <pthread.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform {

PulseSoundPlayer::PulseSoundPlayer(const QByteArray& server) : m_server(server) {
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_loop = pa_mainloop_new();
    if (m_wakeFd < 0 || !m_loop) {
        qCWarning(lcPlatform) << "sound: cannot set up the player; sounds stay silent";
        return;
    }
    // Started last, since run() uses the loop and the descriptor at once. After a failed setup the
    // thread is not joinable, and post() then drops each request.
    m_thread = std::thread([this] { run(); });
}

PulseSoundPlayer::~PulseSoundPlayer() {
    if (m_thread.joinable()) {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        const quint64 one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
        // run() destroys its PulseOutput before it returns, so after the join the worker no longer
        // uses the loop or the descriptor.
        m_thread.join();
    }
    if (m_loop)
        pa_mainloop_free(m_loop);
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void PulseSoundPlayer::play(const QString& file) {
    post({false, file});
}

void PulseSoundPlayer::stop() {
    post({true, {}});
}

void PulseSoundPlayer::post(Request request) {
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_request = std::move(request);
    }
    // An eventfd counter never blocks the writer; the worker drains it before it looks at the
    // request, so a request posted meanwhile wakes it again.
    const quint64 one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
}

void PulseSoundPlayer::OnWakeup(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t,
                                void* userdata) {
    auto* self = static_cast<PulseSoundPlayer*>(userdata);
    quint64 count = 0;
    while (::read(fd, &count, sizeof count) < 0 && errno == EINTR) {
    }
    std::optional<Request> request;
    bool quit = false;
    {
        std::lock_guard lock(self->m_mutex);
        request.swap(self->m_request);
        quit = self->m_quit;
    }
    if (quit) {
        pa_mainloop_quit(self->m_loop, 0);
        return;
    }
    // The slot can be empty: when the worker takes a request between the unlock and the write in
    // post(), that write wakes it once more for nothing.
    if (!request)
        return;
    if (request->stop) {
        self->m_output->play(nullptr);
        return;
    }
    WaveResult read = ReadWaveFile(request->file);
    if (!read.ok())
        qCDebug(lcPlatform) << "sound: cannot play" << request->file << int(read.status);
    self->m_output->play(read.ok() ? std::make_shared<const WaveFile>(std::move(read.wave))
                                   : nullptr);
}

void PulseSoundPlayer::run() {
    // Waking up for a request must not take the processor from the caller, which is in the
    // middle of an animation frame; a batch thread does not preempt on wake-up.
    sched_param param{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);
    pa_mainloop_api* api = pa_mainloop_get_api(m_loop);
    PulseOutput output(api, m_server);
    // Set before the event source exists, because OnWakeup() uses the pointer unchecked.
    m_output = &output;
    pa_io_event* wake = api->io_new(api, m_wakeFd, PA_IO_EVENT_INPUT, &OnWakeup, this);
    int retval = 0;
    pa_mainloop_run(m_loop, &retval);
    api->io_free(wake);
    m_output = nullptr;
}

} // namespace platform
