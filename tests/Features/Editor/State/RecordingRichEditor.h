#pragma once

#include "Document/EditorDocument.h"
#include "Features/Editor/Bridge/EditorBridgeDelegate.h"
#include "Features/Editor/Bridge/RichEditor.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <utility>

namespace mossleaf {

// Stands in for the editor page: records every call and keeps the completions, so a test can
// answer them as the page would.
class RecordingRichEditor : public RichEditor
{
public:
    struct Command
    {
        QString name;
        std::optional<QVariantMap> args;
    };
    struct Search
    {
        QString text;
        bool backwards = false;
        bool caseSensitive = false;
        std::function<void(bool)> completion;
    };
    struct Replacement
    {
        QString query;
        QString replacement;
        bool caseSensitive = false;
        std::function<void(int)> completion;
    };
    struct Calls
    {
        EditorBridgeDelegate *delegate = nullptr;
        QList<EditorDocument> loads;
        QList<Command> commands;
        QList<double> zooms;
        QList<bool> editable;
        QList<bool> themes;
        QList<Search> searches;
        QList<Replacement> currentReplacements;
        QList<Replacement> allReplacements;
        int flushes = 0;
        // Text the user typed that the page has not reported yet; a flush reports it.
        std::optional<QString> unreportedText;
    };

    // The calls outlive the editor, which its pane owns.
    explicit RecordingRichEditor(std::shared_ptr<Calls> calls) : m_calls(std::move(calls)) {}

    void setDelegate(EditorBridgeDelegate *delegate) override { m_calls->delegate = delegate; }
    void load(const EditorDocument &document) override { m_calls->loads.append(document); }
    void applyCommand(const QString &name, const std::optional<QVariantMap> &args) override
    {
        m_calls->commands.append({name, args});
    }
    void setTheme(bool isDark) override { m_calls->themes.append(isDark); }
    void setEditable(bool editable) override { m_calls->editable.append(editable); }
    void focusEditor() override {}
    void setPageZoom(double zoom) override { m_calls->zooms.append(zoom); }
    void find(const QString &text, bool backwards, bool caseSensitive,
              std::function<void(bool)> completion) override
    {
        m_calls->searches.append({text, backwards, caseSensitive, std::move(completion)});
    }
    void replaceCurrentMatch(const QString &query, const QString &replacement, bool caseSensitive,
                             std::function<void(int)> completion) override
    {
        m_calls->currentReplacements.append(
            {query, replacement, caseSensitive, std::move(completion)});
    }
    void replaceAll(const QString &query, const QString &replacement, bool caseSensitive,
                    std::function<void(int)> completion) override
    {
        m_calls->allReplacements.append({query, replacement, caseSensitive, std::move(completion)});
    }
    void flushPendingChanges(std::function<void()> completion) override
    {
        ++m_calls->flushes;
        if (const std::optional<QString> text = std::exchange(m_calls->unreportedText, {}))
            m_calls->delegate->editorBridgeDidChangeDocument(
                nullptr, EditorDocument::fromPlainText(*text), *text);
        if (completion)
            completion();
    }

private:
    std::shared_ptr<Calls> m_calls;
};

} // namespace mossleaf
