/*
 * Loads the desktop hook library on demand and forwards the two calls to it. Both entry points
 * take one lock, make sure the library is loaded and call through the stored pointers, so loading,
 * calling and unloading cannot overlap between threads.
 */
#include "platform/x11/DeskHook.h"

#include "platform/core/Log.h"
#include "platform/core/ProgramFolder.h"

#include <QFile>
#include <dlfcn.h>
#include <mutex>

namespace platform {
namespace {

using HookFunction = int (*)(unsigned long);
using UnhookFunction = int (*)();

// Either all three are set or all are null: ensureLoaded fills them together once both exports are
// found, so a non-null handle vouches for the function pointers.
struct Library {
    void* handle = nullptr;
    HookFunction hook = nullptr;
    UnhookFunction unhook = nullptr;
};

std::mutex& libraryLock() {
    static std::mutex lock;
    return lock;
}

Library& library() {
    static Library lib;
    return lib;
}

// Called with the lock held.
bool ensureLoaded() {
    Library& lib = library();
    if (lib.handle)
        return true;
    const QByteArray path = QFile::encodeName(ProgramFile(QStringLiteral("libdeskhook.so")));
    // RTLD_NOW makes unresolved functions fail here instead of at a later call; RTLD_LOCAL keeps
    // the library's symbols from resolving those of others loaded later.
    void* handle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        qCWarning(lcPlatform) << "desktop hook library not loaded:" << dlerror();
        return false;
    }
    auto hook = reinterpret_cast<HookFunction>(dlsym(handle, "HookDeskTop"));
    auto unhook = reinterpret_cast<UnhookFunction>(dlsym(handle, "UnHookDeskTop"));
    if (!hook || !unhook) {
        qCWarning(lcPlatform) << "desktop hook library lacks its exports:" << path;
        // Nothing has been stored yet, so the next call tries the whole load again.
        dlclose(handle);
        return false;
    }
    lib = {handle, hook, unhook};
    return true;
}

} // namespace

qint32 HookDeskTop(unsigned long window) {
    std::lock_guard guard(libraryLock());
    if (!ensureLoaded())
        return 0;
    // Runs with the lock still held, so the library cannot be unloaded during the call. Its
    // result, -1 included, is passed on unchanged.
    return library().hook(window);
}

qint32 UnHookDeskTop() {
    std::lock_guard guard(libraryLock());
    if (!ensureLoaded())
        return 0;
    return library().unhook();
}

// Clearing the record after dlclose is what makes ensureLoaded load again; the old function
// pointers must not outlive the handle.
void ForgetDeskHookForTesting() {
    std::lock_guard guard(libraryLock());
    Library& lib = library();
    if (lib.handle)
        dlclose(lib.handle);
    lib = {};
}

} // namespace platform
