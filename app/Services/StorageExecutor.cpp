#include "Services/StorageExecutor.h"

#include "Foundation/MossleafError.h"

#include <QThreadPool>

namespace mossleaf {

QThreadPool *StorageExecutor::pool()
{
    // Destroyed at exit, which waits for every queued write to finish.
    static QThreadPool serial;
    static const bool configured = [] {
        serial.setMaxThreadCount(1);
        // Keeps the thread, so a burst of saves does not pay for a new thread each time.
        serial.setExpiryTimeout(-1);
        return true;
    }();
    Q_UNUSED(configured);
    return &serial;
}

QString StorageExecutor::messageFor(const std::exception &error)
{
    return MossleafError::messageOf(error);
}

QString StorageExecutor::messageFor(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &typed) {
        return messageFor(typed);
    } catch (...) {
        return unknownErrorMessage();
    }
}

std::optional<AppError::Kind> StorageExecutor::appErrorKind(const std::exception_ptr &error)
{
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const AppError &appError) {
        return appError.kind();
    } catch (...) {
        return std::nullopt;
    }
}

QString StorageExecutor::unknownErrorMessage()
{
    return QStringLiteral("알 수 없는 오류가 발생했습니다.");
}

} // namespace mossleaf
