#pragma once

#include "Services/StorageExecutor.h"
#include "WaitFor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFuture>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <memory>

namespace mossleaf {

inline QString dataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// Runs the event loop until the storage thread has nothing left and its results are delivered.
inline void settleStorage()
{
    StorageExecutor::pool()->waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// A user-only runtime folder of the test's own, where instances keep their lock and socket.
class RuntimeDirectory
{
public:
    RuntimeDirectory()
    {
        QFile::setPermissions(m_directory.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString path() const { return m_directory.path(); }

private:
    QTemporaryDir m_directory;
};

// The built mossleaf program, started offscreen in the test's data, config and runtime folders.
// Its log lines (start-up milestones, deep links) are read from its merged output.
class AppProcess
{
public:
    explicit AppProcess(const QString &runtimeDirectory) : m_process(std::make_unique<QProcess>())
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_RUNTIME_DIR", runtimeDirectory);
        environment.insert("XDG_DATA_HOME", qEnvironmentVariable("XDG_DATA_HOME"));
        environment.insert("XDG_CONFIG_HOME", qEnvironmentVariable("XDG_CONFIG_HOME"));
        m_process->setProcessEnvironment(environment);
        m_process->setProcessChannelMode(QProcess::MergedChannels);
    }

    ~AppProcess()
    {
        if (m_process->state() != QProcess::NotRunning) {
            m_process->kill();
            m_process->waitForFinished();
        }
    }

    void start(const QStringList &arguments = {})
    {
        m_process->start(QStringLiteral(MOSSLEAF_BINARY), arguments);
        ASSERT_TRUE(m_process->waitForStarted());
    }

    bool waitForOutput(const QString &text, int timeoutMs = 15000)
    {
        return waitFor(
            [&] {
                m_output += QString::fromUtf8(m_process->readAll());
                return m_output.contains(text);
            },
            timeoutMs);
    }

    // Waits for the end and returns the exit code; -1 when it crashed or is still running.
    int waitForExit(int timeoutMs = 15000)
    {
        if (!waitFor([&] { return m_process->state() == QProcess::NotRunning; }, timeoutMs))
            return -1;
        m_output += QString::fromUtf8(m_process->readAll());
        return m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1;
    }

    bool isRunning() const { return m_process->state() != QProcess::NotRunning; }
    qint64 processId() const { return m_process->processId(); }
    QString output()
    {
        m_output += QString::fromUtf8(m_process->readAll());
        return m_output;
    }

private:
    std::unique_ptr<QProcess> m_process;
    QString m_output;
};

} // namespace mossleaf
