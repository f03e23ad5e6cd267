/*
 * Defines the logging categories, each with a default threshold of warning: debug and info
 * messages stay silent until a logging rule enables them.
 */
#include "platform/core/Log.h"

Q_LOGGING_CATEGORY(lcApp, "kurolo.app", QtWarningMsg)
Q_LOGGING_CATEGORY(lcModel, "kurolo.model", QtWarningMsg)
Q_LOGGING_CATEGORY(lcRing, "kurolo.ring", QtWarningMsg)
Q_LOGGING_CATEGORY(lcLaunch, "kurolo.launch", QtWarningMsg)
Q_LOGGING_CATEGORY(lcEditors, "kurolo.editors", QtWarningMsg)
Q_LOGGING_CATEGORY(lcOptions, "kurolo.options", QtWarningMsg)
Q_LOGGING_CATEGORY(lcPlatform, "kurolo.platform", QtWarningMsg)
