#pragma once

#include "Document/EditorDocument.h"
#include "Features/Editor/Bridge/EditorBridgeDelegate.h"
#include "Features/Editor/Bridge/RichEditor.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QTimer>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace mossleaf {

// Stands in for the editor page: records every call and keeps the completions, so a test can
// answer them as the page would.
class RecordingRichEditor : public RichEditor
{
public:
    // How the stand-in answers a flush.
    enum class Answers {
        // At once, inside the call.
        synchronously,
        // As the real page does: later, after the change it held was reported; and a change
        // still held when another document is loaded is posted first, as a change of the
        // document it was made in.
        likeThePage,
        // Never, as a page that hangs.
        never,
    };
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
        int reloads = 0;
        Answers answers = Answers::synchronously;
        // Text the user typed that the page has not reported yet; a flush reports it.
        std::optional<QString> unreportedText;
        // Runs once, right after the page answered a flush, as the user types on.
        std::function<void()> afterAnswer;

        // The load number of the document shown: the number of documents loaded so far.
        quint64 shownLoad() const { return quint64(loads.size()); }

        // Reports the unreported text as a change of the document shown, as the page's bridge
        // delivers it.
        void reportUnreported()
        {
            const std::optional<QString> text = std::exchange(unreportedText, {});
            if (!text || !delegate)
                return;
            delegate->editorBridgeDidChangeDocument(nullptr, EditorDocument::fromPlainText(*text),
                                                    *text);
        }
    };

    // The calls outlive the editor, which its pane owns.
    explicit RecordingRichEditor(std::shared_ptr<Calls> calls) : m_calls(std::move(calls)) {}
    ~RecordingRichEditor() override { *m_alive = false; }

    void setDelegate(EditorBridgeDelegate *delegate) override { m_calls->delegate = delegate; }
    quint64 load(const EditorDocument &document) override
    {
        const quint64 replaced = m_calls->shownLoad();
        if (m_calls->answers == Answers::likeThePage && m_calls->delegate) {
            if (const std::optional<QString> text = std::exchange(m_calls->unreportedText, {}))
                m_calls->delegate->editorBridgeDidChangeReplacedDocument(
                    nullptr, replaced, EditorDocument::fromPlainText(*text), *text);
        }
        m_calls->loads.append(document);
        return m_calls->shownLoad();
    }
    void applyCommand(const QString &name, const std::optional<QVariantMap> &args) override
    {
        m_calls->commands.append({name, args});
    }
    void setTheme(bool isDark) override { m_calls->themes.append(isDark); }
    void setEditable(bool editable) override { m_calls->editable.append(editable); }
    void focusEditor() override {}
    void reload() override { ++m_calls->reloads; }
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
        switch (m_calls->answers) {
        case Answers::synchronously:
            m_calls->reportUnreported();
            if (completion)
                completion();
            return;
        case Answers::likeThePage:
            // The answer travels back a moment later; the page takes what was typed until then.
            QTimer::singleShot(0, QCoreApplication::instance(),
                               [calls = m_calls, alive = std::weak_ptr<bool>(m_alive),
                                completion = std::move(completion)] {
                                   const std::shared_ptr<bool> living = alive.lock();
                                   if (!living || !*living)
                                       return;
                                   calls->reportUnreported();
                                   if (completion)
                                       completion();
                                   if (const auto typing = std::exchange(calls->afterAnswer, {}))
                                       typing();
                               });
            return;
        case Answers::never:
            return;
        }
    }

private:
    std::shared_ptr<Calls> m_calls;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace mossleaf
