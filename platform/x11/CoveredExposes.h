#pragma once

#include <QAbstractNativeEventFilter>

#include <cstdint>

namespace platform {

// Keeps from Qt the expose events of a window that a picture sent after them already answers.
// A shaped window that grows gets an expose for every part that comes into its shape, and the
// ring's next picture is on its way before the expose arrives: painted again on the expose, every
// frame of an animation went to the server twice. An expose tells the last request of ours the
// server had done when it made the event; one made before the first request of a picture that
// covers all the window shows needs nothing more.
class CoveredExposes final : public QAbstractNativeEventFilter {
public:
    CoveredExposes() = default;
    ~CoveredExposes() override;
    CoveredExposes(const CoveredExposes&) = delete;
    CoveredExposes& operator=(const CoveredExposes&) = delete;

    // A picture of everything the window shows went out from request firstRequest on.
    void Covered(uint32_t window, unsigned int firstRequest);
    // Every expose goes to Qt again (the window hidden, or its pictures no longer whole).
    void Forget();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override;

private:
    bool m_installed = false;
    uint32_t m_window = 0;
    unsigned int m_firstRequest = 0;
};

} // namespace platform
