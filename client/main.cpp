// The command users run. "kurolo --show" hands the summons to the running launcher through its
// single-instance channel, without loading the full program's libraries; anything else, and a
// --show that no launcher of this user answers, becomes the full program beside it with the
// same arguments. A launcher that does not take the summons in time is an error.
#include "client/InstanceClient.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

const char kProgramName[] = "Kurolo";

// The folder part of a path ("/" for a file in the root).
void CutToFolder(char* path) {
    char* slash = strrchr(path, '/');
    if (slash == path)
        slash[1] = '\0';
    else if (slash)
        *slash = '\0';
}

} // namespace

int main(int argc, char** argv) {
    char self[PATH_MAX];
    const ssize_t selfLength = readlink("/proc/self/exe", self, sizeof self);
    if (selfLength <= 0 || size_t(selfLength) >= sizeof self) {
        fprintf(stderr, "kurolo: cannot find the program folder (/proc/self/exe): %s\n",
                selfLength < 0 ? strerror(errno) : "name too long");
        return 127;
    }
    self[selfLength] = '\0';
    CutToFolder(self);
    char program[PATH_MAX];
    const int programLength =
        snprintf(program, sizeof program, "%s%s%s", self, self[1] == '\0' ? "" : "/", kProgramName);
    if (programLength <= 0 || size_t(programLength) >= sizeof program) {
        fprintf(stderr, "kurolo: the program folder's name is too long: %s\n", self);
        return 127;
    }

    if (argc == 2 && strcmp(argv[1], "--show") == 0) {
        // The launcher names its channel after the folder of its own resolved executable.
        char folder[PATH_MAX];
        if (!realpath(program, folder))
            strcpy(folder, program);
        CutToFolder(folder);
        switch (client::SendToInstance(folder, "show")) {
        case client::SendResult::Sent:
            return 0;
        case client::SendResult::NoInstance:
            break;
        case client::SendResult::OtherUser:
            // Never a summons for someone else; the program starts as if none ran.
            fputs("kurolo: the launcher's channel is held by another user; nothing was handed "
                  "over\n",
                  stderr);
            break;
        case client::SendResult::TimedOut:
            fprintf(stderr,
                    "kurolo: the running launcher did not take the request within %d s; "
                    "nothing was handed over\n",
                    client::kSendTimeoutMs / 1000);
            return 1;
        }
    }

    execv(program, argv);
    const int err = errno;
    fprintf(stderr, "kurolo: cannot start %s: %s\n", program, strerror(err));
    return err == ENOENT ? 127 : 126;
}
