// The XSETTINGS reader of the desktop hook library with arbitrary property contents.
#include "deskhook/XSettings.c"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int value = 0;
    XSettingsFindInt(data, size, "Net/DoubleClickTime", &value);
    XSettingsFindInt(data, size, "Net/DoubleClickDistance", &value);
    return 0;
}
