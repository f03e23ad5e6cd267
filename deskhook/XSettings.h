/* Reading integer values out of an XSETTINGS property (the _XSETTINGS_SETTINGS blob a
 * settings manager publishes). Pure byte parsing, no X calls, so it can be checked alone. */
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Looks for the integer setting called name. Returns 1 and stores it in *value when found;
 * 0 when the blob is malformed, the setting is missing or is not an integer. */
int XSettingsFindInt(const unsigned char* data, size_t size, const char* name, int* value);

#ifdef __cplusplus
}
#endif
