/*
 * Runs xdotool as a child process with DISPLAY replaced in the child's environment alone, so the
 * test's own display stays as it was; key presses are one more command through the same path.
 */
#include "WaylandInput.h"

#include <QProcess>
#include <QtTest>

bool WaylandInput(const QString& xdotoolCommands) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("KUROLO_WAYLAND_INPUT"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"), QProcess::splitCommand(xdotoolCommands));
    const bool ok =
        p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    QTest::qWait(150);
    return ok;
}

bool WaylandKeys(const QString& keys) {
    return WaylandInput(QStringLiteral("key --delay 60 ") + keys);
}
