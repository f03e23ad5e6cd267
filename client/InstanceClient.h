#pragma once

#include <cstddef>

namespace client {

// The abstract socket name (without its leading NUL) on which the launcher that runs from
// programFolder takes requests: "kurolo-<uid>-<first 32 hex digits of the folder's SHA-256>".
// programFolder is canonical, as the kernel gives an executable's folder. Returns the name's
// length, or 0 when it does not fit in size bytes.
size_t InstanceName(const char* programFolder, char* name, size_t size);

// Hands one request line to the launcher that runs from programFolder. False when none listens
// there or the line did not go out whole.
bool SendToInstance(const char* programFolder, const char* request);

} // namespace client
