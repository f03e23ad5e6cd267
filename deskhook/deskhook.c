/* Placeholder until the detector lands: both exports report failure. */
#define DESKHOOK_EXPORT __attribute__((visibility("default")))

DESKHOOK_EXPORT long HookDeskTop(unsigned long window) { (void)window; return 0; }
DESKHOOK_EXPORT long UnHookDeskTop(void) { return 0; }
