#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace mossleaf {

// Debian's interpreter, which the python3-* packages of the setup script extend (another one
// may come first on PATH).
inline const QString debianPython = QStringLiteral("/usr/bin/python3");

// What an outside program made of a file: its exit code and output.
struct ToolResult
{
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

inline ToolResult runTool(const QString &program, const QStringList &arguments,
                          const QByteArray &input = QByteArray(), int timeoutMs = 120000)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted())
        return {};
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

} // namespace mossleaf
