/*
 * Defines each category declared in the header under the dotted name that QT_LOGGING_RULES
 * patterns match.
 */
#include "platform/log_categories.h"

namespace ormelin {

Q_LOGGING_CATEGORY(platformLog, "ormelin.platform")
Q_LOGGING_CATEGORY(cleanupLog, "ormelin.cleanup")
Q_LOGGING_CATEGORY(systemLog, "ormelin.system")
Q_LOGGING_CATEGORY(appsLog, "ormelin.apps")
Q_LOGGING_CATEGORY(storageLog, "ormelin.storage")
Q_LOGGING_CATEGORY(advisorLog, "ormelin.advisor")
Q_LOGGING_CATEGORY(appLog, "ormelin.app")

}  // namespace ormelin
