/*
 * Runs attachment storage work through StorageExecutor and reports back on this object's thread
 * through signals. `save` writes the file and strips its execute permissions. `open` resolves the
 * stored path and picks a PDF preview, a refusal from AttachmentOpenPolicy, or a desktop open.
 */
#include "Features/Editor/State/PaneAttachments.h"

#include "Features/Editor/Bridge/OpenAttachmentPayload.h"
#include "Features/Editor/Bridge/SaveAttachmentPayload.h"
#include "Features/Editor/State/AttachmentOpenPolicy.h"
#include "Services/StorageExecutor.h"

#include <QFileInfo>
#include <optional>

namespace mossleaf {

PaneAttachments::PaneAttachments(AttachmentStorage storage, QObject *parent)
    : QObject(parent), m_storage(std::move(storage))
{
}

void PaneAttachments::save(const SaveAttachmentPayload &attachment)
{
    // The worker lambda captures copies of the storage and payload and never touches this object;
    // the continuation is bound to `this` as its context.
    StorageExecutor::attempt([storage = m_storage, attachment] {
        const QString path =
            storage.save(attachment.attachmentId, attachment.fileName, attachment.base64Data);
        // Permissions are stripped in the same attempt, so a failure there is reported through
        // `failed` just like a failed write.
        AttachmentOpenPolicy::removeExecutePermissions(path);
    }).then(this, [this](const StorageOutcome<std::monostate> &outcome) {
        if (!outcome.succeeded())
            Q_EMIT failed(outcome.errorMessage, outcome.error);
    });
}

void PaneAttachments::open(const OpenAttachmentPayload &attachment)
{
    // Carries the worker's findings back to the continuation; `refusal` is only ever set for files
    // that are not PDFs.
    struct Located
    {
        QString path;
        bool isPDF = false;
        std::optional<QString> refusal;
    };
    StorageExecutor::attempt([storage = m_storage, attachment] {
        Located located;
        located.path = storage.url(attachment.attachmentId, attachment.fileName);
        // The suffix is lowered first, so "Report.PDF" also goes to the preview.
        located.isPDF = QFileInfo(located.path).suffix().toLower() == QStringLiteral("pdf");
        if (!located.isPDF)
            located.refusal = AttachmentOpenPolicy::refusal(located.path);
        return located;
    }).then(this, [this](const StorageOutcome<Located> &outcome) {
        if (!outcome.succeeded()) {
            Q_EMIT failed(outcome.errorMessage, outcome.error);
            return;
        }
        const Located &located = *outcome.value;
        if (located.isPDF)
            Q_EMIT pdfPreviewRequested(located.path);
        else if (located.refusal)
            Q_EMIT failed(*located.refusal, nullptr);
        else
            Q_EMIT openRequested(QUrl::fromLocalFile(located.path));
    });
}

} // namespace mossleaf
