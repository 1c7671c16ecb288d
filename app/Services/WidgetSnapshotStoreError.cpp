/*
 * Builds the three store errors, each carrying its kind and a Korean user message. The given path
 * and reason are spliced into the text, so the message names the folder or file concerned.
 */
#include "Services/WidgetSnapshotStoreError.h"

namespace mossleaf {

WidgetSnapshotStoreError::WidgetSnapshotStoreError(Kind kind, const QString &message)
    : MossleafError(message), m_kind(kind)
{
}

WidgetSnapshotStoreError WidgetSnapshotStoreError::folderUnavailable(const QString &path)
{
    // An empty path selects the message for an unknown data location instead of quoting an empty
    // path in parentheses.
    if (path.isEmpty()) {
        return WidgetSnapshotStoreError(
            Kind::folderUnavailable, QStringLiteral("위젯 데이터 폴더의 위치를 찾을 수 없습니다."));
    }
    return WidgetSnapshotStoreError(Kind::folderUnavailable,
                                    QStringLiteral("위젯 데이터 폴더를 만들 수 없습니다 (") + path +
                                        QStringLiteral(")."));
}

WidgetSnapshotStoreError WidgetSnapshotStoreError::encodingFailed()
{
    return WidgetSnapshotStoreError(
        Kind::encodingFailed,
        QStringLiteral("위젯에 보낼 노트 목록을 만들 수 없습니다: 날짜가 올바르지 않습니다."));
}

WidgetSnapshotStoreError WidgetSnapshotStoreError::fileNotWritten(const QString &path,
                                                                  const QString &reason)
{
    return WidgetSnapshotStoreError(Kind::fileNotWritten,
                                    QStringLiteral("위젯 데이터 파일을 저장할 수 없습니다 (") +
                                        path + QStringLiteral("): ") + reason);
}

} // namespace mossleaf
