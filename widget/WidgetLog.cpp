/*
 * Defines the widget's logging category, declared in the matching header.
 */
#include "WidgetLog.h"

namespace mossleaf {

Q_LOGGING_CATEGORY(widgetLog, "com.mossleaf.app.widget")

} // namespace mossleaf
