#pragma once

#include <QLoggingCategory>

namespace ormelin {

// One logging category per part of the program. Every failure the window shows is also
// written in full to its part's category, so it reaches standard error, and the session's
// journal when the program was started from the desktop. QT_LOGGING_RULES chooses what is
// written ("ormelin.*.info=false" keeps only warnings and errors).
Q_DECLARE_LOGGING_CATEGORY(platformLog)  // "ormelin.platform": the Linux layer
Q_DECLARE_LOGGING_CATEGORY(cleanupLog)   // "ormelin.cleanup": junk scans and cleaning
Q_DECLARE_LOGGING_CATEGORY(systemLog)    // "ormelin.system": readings, startup items, maintenance, Toolkit
Q_DECLARE_LOGGING_CATEGORY(appsLog)      // "ormelin.apps": applications and their removal
Q_DECLARE_LOGGING_CATEGORY(storageLog)   // "ormelin.storage": Stash and Disk Map
Q_DECLARE_LOGGING_CATEGORY(advisorLog)   // "ormelin.advisor": the AI advisor
Q_DECLARE_LOGGING_CATEGORY(appLog)       // "ormelin.app": start-up, the window, its single instance

}  // namespace ormelin
