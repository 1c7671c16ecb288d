#pragma once

#include "Features/AI/AIPanelEditor.h"

#include <QList>
#include <QPromise>
#include <memory>

namespace mossleaf {

// An editor pane for the AI panel's tests: fixed texts, and every write recorded. Snapshots and
// new notes finish when the test releases them.
class RecordingPanelEditor : public AIPanelEditor
{
public:
    struct Command
    {
        QString name;
        QVariantMap args;
    };

    QString title() const override { return noteTitle; }
    QString selectedText() const override { return selection; }
    std::optional<QString> codeBlockLanguage() const override { return language; }
    QString documentPlainText() const override { return document; }

    void applyCommand(const QString &name, const QVariantMap &args) override
    {
        commands.append({name, args});
    }
    QFuture<bool> snapshotBeforeAIApply() override { return pending(); }
    QFuture<bool> createNote(const QString &title, const QString &text) override
    {
        createdNotes.append({title, text});
        return pending();
    }

    // Finishes the oldest waiting snapshot or note creation.
    void release(bool stored)
    {
        std::shared_ptr<QPromise<bool>> promise = waiting.takeFirst();
        promise->addResult(stored);
        promise->finish();
    }

    QString noteTitle = QStringLiteral("회의록");
    QString selection;
    std::optional<QString> language;
    QString document;
    QList<Command> commands;
    QList<std::pair<QString, QString>> createdNotes;
    QList<std::shared_ptr<QPromise<bool>>> waiting;

private:
    QFuture<bool> pending()
    {
        auto promise = std::make_shared<QPromise<bool>>();
        promise->start();
        waiting.append(promise);
        return promise->future();
    }
};

} // namespace mossleaf
