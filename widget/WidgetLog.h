/*
 * Declares the logging category that widget code writes its messages to.
 */
#pragma once

#include <QLoggingCategory>

namespace mossleaf {

Q_DECLARE_LOGGING_CATEGORY(widgetLog)

} // namespace mossleaf
