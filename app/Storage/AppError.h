#pragma once

#include "Foundation/MossleafError.h"

#include <optional>

namespace mossleaf {

// The failures the user is told about in words; message() is the text the views show.
class AppError : public MossleafError
{
public:
    enum class Kind {
        databaseFailure,
        saveFailed,
        apiRateLimited,
        exportFailed,
        documentCorrupted,
        permissionDenied,
        securityBookmarkExpired,
        cloudUnavailable,
        syncConflict,
        authenticationRequired,
    };

    static AppError databaseFailure(const QString &what);
    static AppError saveFailed(const std::optional<QString> &path = std::nullopt);
    // A retry time that is not finite or whose whole seconds do not fit a signed 64-bit
    // integer comes from a broken header and is kept as absent.
    static AppError apiRateLimited(std::optional<double> retryAfter = std::nullopt);
    static AppError exportFailed(const QString &format);
    static AppError documentCorrupted();
    static AppError permissionDenied();
    static AppError securityBookmarkExpired();
    static AppError cloudUnavailable();
    static AppError syncConflict();
    static AppError authenticationRequired();

    Kind kind() const { return m_kind; }
    // The payload text of databaseFailure (what failed) and exportFailed (the format name).
    const QString &text() const { return m_text; }
    const std::optional<QString> &path() const { return m_path; }
    const std::optional<double> &retryAfter() const { return m_retryAfter; }

    bool operator==(const AppError &other) const;

private:
    explicit AppError(Kind kind, QString text = QString(), std::optional<QString> path = {},
                      std::optional<double> retryAfter = {});

    Kind m_kind;
    QString m_text;
    std::optional<QString> m_path;
    std::optional<double> m_retryAfter;
};

} // namespace mossleaf
