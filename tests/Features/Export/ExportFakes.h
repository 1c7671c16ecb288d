#pragma once

#include "Document/EditorDocument.h"
#include "Features/Export/BodyHTMLRenderer.h"
#include "Features/Export/ExportSavePrompt.h"
#include "Features/Export/ExportUseCase.h"
#include "Storage/AppError.h"
#include "WaitFor.h"

#include <QFuture>
#include <QTimer>

#include <memory>
#include <optional>

namespace mossleaf {

// What the fake renderers of one test were asked and how many are still alive.
struct RendererLog
{
    QList<bool> darkFlags;
    QList<EditorDocument> documents;
    int alive = 0;
};

// Answers with a fixed body on the next turn of the event loop, or fails.
class FakeRenderer : public BodyHTMLRenderer
{
public:
    FakeRenderer(std::shared_ptr<RendererLog> log, std::optional<QString> body)
        : m_log(std::move(log)), m_body(std::move(body))
    {
        ++m_log->alive;
    }
    ~FakeRenderer() override { --m_log->alive; }

    QFuture<QString> renderBodyHTML(const EditorDocument &document, bool isDark) override
    {
        m_log->documents.append(document);
        m_log->darkFlags.append(isDark);
        m_promise.start();
        QTimer::singleShot(0, this, [this] {
            if (m_body)
                m_promise.addResult(*m_body);
            else
                m_promise.setException(
                    std::make_exception_ptr(AppError::exportFailed(QStringLiteral("HTML"))));
            m_promise.finish();
        });
        return m_promise.future();
    }

private:
    std::shared_ptr<RendererLog> m_log;
    std::optional<QString> m_body;
    QPromise<QString> m_promise;
};

inline ExportUseCase::RendererFactory fakeRenderers(std::shared_ptr<RendererLog> log,
                                                    std::optional<QString> body)
{
    return [log, body] { return new FakeRenderer(log, body); };
}

// Answers the save question with a fixed path (or a cancel), at once or when told.
class FakeSavePrompt : public ExportSavePrompt
{
public:
    void ask(const QString &suggestedName, const QString &contentType, Answer answer) override
    {
        suggestedNames.append(suggestedName);
        contentTypes.append(contentType);
        if (deferred)
            pending = std::move(answer);
        else
            answer(path);
    }

    std::optional<QString> path;
    bool deferred = false;
    Answer pending;
    QStringList suggestedNames;
    QStringList contentTypes;
};

template <typename T> QFuture<T> finished(QFuture<T> future)
{
    waitFor([&] { return future.isFinished(); }, 20000);
    return future;
}

// The AppError a future failed with, if any.
template <typename T> std::optional<AppError> failureOf(QFuture<T> future)
{
    finished(future);
    try {
        future.waitForFinished();
    } catch (const AppError &error) {
        return error;
    }
    return std::nullopt;
}

} // namespace mossleaf
