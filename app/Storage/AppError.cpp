/*
 * Gives each AppError kind its user-facing text. The text is composed once in the constructor from
 * the kind and its payload and passed to MossleafError as the message. Each factory fills only the
 * payload its kind uses. apiRateLimited screens the retry time first, so describe never converts a
 * value too large for a 64-bit integer. Equality compares kind and payload only, since the message
 * is derived from them.
 */
#include "Storage/AppError.h"

#include <cmath>

namespace mossleaf {

namespace {

std::optional<double> usableRetryAfter(std::optional<double> seconds)
{
    if (!seconds || !std::isfinite(*seconds))
        return std::nullopt;
    // The original value is returned with its fraction, not the truncated one. For example, 2.9
    // stays 2.9 and describe later shows 2.
    const double whole = std::trunc(*seconds);
    // 2^63 is exactly representable; anything at or beyond it would overflow the conversion.
    constexpr double limit = 9223372036854775808.0;
    // -2^63 itself fits qint64, hence the strict comparison on the negative side. For example,
    // 1e19 truncates to itself and is dropped.
    if (whole >= limit || whole < -limit)
        return std::nullopt;
    return seconds;
}

QString describe(AppError::Kind kind, const QString &text, const std::optional<QString> &path,
                 const std::optional<double> &retryAfter)
{
    // Every enumerator has a case that returns, so the line after the switch is reached only by a
    // value outside the enum.
    switch (kind) {
    case AppError::Kind::databaseFailure:
        return QStringLiteral("데이터베이스 작업에 실패했습니다 (") + text +
               QStringLiteral("). 데이터는 마지막 저장 시점까지 보존됩니다.");
    case AppError::Kind::saveFailed:
        // Without a path the parentheses are left out entirely rather than printed empty.
        return QStringLiteral("저장에 실패했습니다") +
               (path ? QStringLiteral(" (") + *path + QStringLiteral(")") : QString()) +
               QStringLiteral(". 변경 내용은 편집기에 남아 있으니 다시 저장해 보세요.");
    case AppError::Kind::apiRateLimited:
        // Only the whole seconds are shown: 2.9 appears as 2. Without a retry time, a general wait
        // message is used instead.
        if (retryAfter) {
            return QStringLiteral("요청이 너무 많습니다. ") +
                   QString::number(static_cast<qint64>(std::trunc(*retryAfter))) +
                   QStringLiteral("초 후 다시 시도해 주세요.");
        }
        return QStringLiteral("요청이 너무 많습니다. 잠시 후 다시 시도해 주세요.");
    case AppError::Kind::exportFailed:
        // The format name opens the sentence, so exportFailed("PDF") yields a message beginning
        // with PDF.
        return text +
               QStringLiteral(" 형식으로 내보내지 못했습니다. 원본 노트는 변경되지 않았습니다.");
    case AppError::Kind::documentCorrupted:
        return QStringLiteral(
            "문서 데이터를 읽을 수 없습니다. 최근 버전 기록에서 복원을 시도해 보세요.");
    case AppError::Kind::permissionDenied:
        return QStringLiteral(
            "이 위치에 접근할 권한이 없습니다. 설정에서 폴더 접근 권한을 다시 부여해 주세요.");
    case AppError::Kind::securityBookmarkExpired:
        return QStringLiteral("저장된 폴더 접근 권한이 만료되었습니다. 폴더를 다시 선택해 주세요.");
    case AppError::Kind::cloudUnavailable:
        return QStringLiteral("지금은 클라우드 저장소에 연결할 수 없습니다. 변경 내용은 로컬에 "
                              "저장되며 연결이 복구되면 동기화됩니다.");
    case AppError::Kind::syncConflict:
        return QStringLiteral("같은 노트가 로컬과 클라우드에서 모두 수정되었습니다. 어떤 버전을 "
                              "유지할지 선택해 주세요.");
    case AppError::Kind::authenticationRequired:
        return QStringLiteral("다시 로그인해야 합니다.");
    }
    Q_UNREACHABLE();
}

} // namespace

AppError::AppError(Kind kind, QString text, std::optional<QString> path,
                   std::optional<double> retryAfter)
    : MossleafError(describe(kind, text, path, retryAfter)), m_kind(kind), m_text(std::move(text)),
      m_path(std::move(path)), m_retryAfter(retryAfter)
{
}

AppError AppError::databaseFailure(const QString &what)
{
    return AppError(Kind::databaseFailure, what);
}

AppError AppError::saveFailed(const std::optional<QString> &path)
{
    return AppError(Kind::saveFailed, QString(), path);
}

AppError AppError::apiRateLimited(std::optional<double> retryAfter)
{
    // This is the only factory that screens its value; the constructor stores whatever it is
    // given.
    return AppError(Kind::apiRateLimited, QString(), {}, usableRetryAfter(retryAfter));
}

AppError AppError::exportFailed(const QString &format)
{
    return AppError(Kind::exportFailed, format);
}

AppError AppError::documentCorrupted()
{
    return AppError(Kind::documentCorrupted);
}

AppError AppError::permissionDenied()
{
    return AppError(Kind::permissionDenied);
}

AppError AppError::securityBookmarkExpired()
{
    return AppError(Kind::securityBookmarkExpired);
}

AppError AppError::cloudUnavailable()
{
    return AppError(Kind::cloudUnavailable);
}

AppError AppError::syncConflict()
{
    return AppError(Kind::syncConflict);
}

AppError AppError::authenticationRequired()
{
    return AppError(Kind::authenticationRequired);
}

bool AppError::operator==(const AppError &other) const
{
    // retryAfter compares as a double, so errors made from 2.9 and 2.0 differ even though their
    // messages match.
    return m_kind == other.m_kind && m_text == other.m_text && m_path == other.m_path &&
           m_retryAfter == other.m_retryAfter;
}

} // namespace mossleaf
