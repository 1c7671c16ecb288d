#pragma once

#include "Storage/AppError.h"

#include <QFuture>
#include <QString>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

class QThreadPool;

namespace mossleaf {

template <typename T> struct StorageOutcome;

// Runs storage work off the GUI thread on one shared worker thread, so calls keep the order in
// which they were made: a save queued after another always sees the other's write.
class StorageExecutor
{
public:
    StorageExecutor() = delete;

    static QThreadPool *pool();

    // The text shown for a failure: the Korean message of the application's own errors,
    // otherwise the error's description.
    static QString messageFor(const std::exception &error);
    // The same for whatever was thrown, with a Korean text of its own for what is no exception.
    static QString messageFor(const std::exception_ptr &error);
    static std::optional<AppError::Kind> appErrorKind(const std::exception_ptr &error);

    // Runs the job on the storage thread; an exception becomes the outcome's message. A job
    // returning nothing yields std::monostate.
    template <typename Job> static auto attempt(Job job)
    {
        using Result = std::invoke_result_t<Job &>;
        using Value = std::conditional_t<std::is_void_v<Result>, std::monostate, Result>;
        return QtConcurrent::run(pool(), [job = std::move(job)]() mutable {
            StorageOutcome<Value> outcome;
            try {
                if constexpr (std::is_void_v<Result>) {
                    job();
                    outcome.value = std::monostate();
                } else {
                    outcome.value = job();
                }
            } catch (const std::exception &error) {
                outcome.errorMessage = messageFor(error);
                outcome.error = std::current_exception();
            } catch (...) {
                outcome.errorMessage = unknownErrorMessage();
                outcome.error = std::current_exception();
            }
            return outcome;
        });
    }

private:
    static QString unknownErrorMessage();
};

// What a storage call produced: its value, or what it threw with its user-facing message, so a
// caller can tell one kind of failure from another without reading the text.
template <typename T> struct StorageOutcome
{
    std::optional<T> value;
    QString errorMessage;
    std::exception_ptr error;

    bool succeeded() const { return value.has_value(); }
    // The kind of the AppError thrown, if that is what was thrown.
    std::optional<AppError::Kind> appErrorKind() const
    {
        return StorageExecutor::appErrorKind(error);
    }
};

} // namespace mossleaf
