#pragma once

#include <QCoreApplication>

namespace mossleaf {

// Before the application object exists: no screen, and a web engine that may run without its
// sandbox, as in containers and CI, unless the caller asked for the sandbox.
inline void prepareHeadlessProcess()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

} // namespace mossleaf
