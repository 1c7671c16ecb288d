/*
 * Installs a global Qt message handler for its lifetime and keeps messages whose category name
 * equals the one given. Every other message goes to the handler it replaced, which the destructor
 * restores.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace mossleaf {

// Collects the messages of one logging category while it lives.
class LogCapture
{
public:
    explicit LogCapture(const char *category) : m_category(category)
    {
        current() = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }

    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }

    QStringList messages() const { return m_messages; }
    qsizetype count(const QString &text) const { return m_messages.filter(text).size(); }

private:
    // A single static slot holds the active capture, so a newer LogCapture displaces an older one
    // while both live.
    static LogCapture *&current()
    {
        static LogCapture *capture = nullptr;
        return capture;
    }

    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        LogCapture *capture = current();
        // Categories are compared by string content, and messages without a category are always
        // passed on.
        if (capture && context.category && qstrcmp(context.category, capture->m_category) == 0)
            capture->m_messages.append(message);
        else if (capture && capture->m_previous)
            capture->m_previous(type, context, message);
    }

    const char *m_category;
    QtMessageHandler m_previous = nullptr;
    QStringList m_messages;
};

} // namespace mossleaf
