#pragma once

#include "WaitFor.h"

#include <QString>
#include <QVariant>
#include <QWebEnginePage>

#include <optional>

namespace mossleaf {

// Runs a script in the page after every script sent to it before, and waits for its result;
// nullopt when none came in time.
inline std::optional<QVariant> runScript(QWebEnginePage *page, const QString &script)
{
    std::optional<QVariant> result;
    page->runJavaScript(script, [&](const QVariant &value) { result = value; });
    waitFor([&] { return result.has_value(); });
    return result;
}

} // namespace mossleaf
