/*
 * These test doubles support NoteListViewModel. FakeNoteListStore records each storage request as
 * a Call that holds its arguments and an unfinished QPromise, then returns that promise's future,
 * so a test decides when, in what order and with what outcome each request ends.
 * ManualDebounceTimer replaces real time with a clock that moves only through advance.
 * FakeBackedNoteList builds a view model that owns both doubles while keeping raw pointers to them
 * for the test. The usual sequence is: call a model method, inspect calls, then release one call
 * by index with a value of that call's outcome type.
 */
#pragma once

#include "Features/NoteList/DebounceTimer.h"
#include "Features/NoteList/NoteListStore.h"
#include "Features/NoteList/NoteListViewModel.h"

#include <QCoreApplication>
#include <QPromise>
#include <memory>

namespace mossleaf {

// A store whose every call waits until the test releases it, in any order.
class FakeNoteListStore : public NoteListStore
{
public:
    // One recorded request. Fields a request does not use stay default, and promise is type-erased
    // so requests with different result types share one list.
    struct Call
    {
        QString operation;
        QList<QUuid> ids;
        std::optional<NoteListFilter> filter;
        std::optional<QUuid> folderID;
        QString query;
        SearchFilters filters;
        // Holds a QPromise<T> of the request's own result type, set by record.
        std::shared_ptr<void> promise;
    };

    QList<Call> calls;

    // Counts recorded calls by operation name; for example, one debounced query gives
    // count("search") == 1.
    qsizetype count(const QString &operation) const
    {
        return std::count_if(calls.cbegin(), calls.cend(),
                             [&](const Call &call) { return call.operation == operation; });
    }

    // Finishes the call with the value and runs the model's continuation.
    template <typename T> void release(qsizetype index, const T &value)
    {
        // Precondition: T is the type record used for this call, e.g. NoteBatchOutcome for "trash"
        // and StorageOutcome<std::monostate> for "favorite", because static_pointer_cast does not
        // check it.
        auto promise = std::static_pointer_cast<QPromise<T>>(calls.at(index).promise);
        promise->addResult(value);
        promise->finish();
        // Finishing the promise does not by itself run what the model attached to the future.
        // settle delivers posted events so that continuation has run before release returns, and
        // the test can check the model at once.
        settle();
    }

    static void settle()
    {
        // Several rounds let events posted while handling earlier posted events also run, up to
        // five levels of chaining.
        for (int round = 0; round < 5; ++round)
            QCoreApplication::sendPostedEvents();
    }

    QFuture<StorageOutcome<QList<NoteSummary>>> notes(const NoteListFilter &filter) override
    {
        // The braced Call fills fields by position: operation, ids, filter, then folderID.
        return record<StorageOutcome<QList<NoteSummary>>>({QStringLiteral("notes"), {}, filter});
    }
    QFuture<StorageOutcome<NoteSummary>> createNote(const std::optional<QUuid> &folderID,
                                                    NoteKind kind) override
    {
        // Diagram notes are recorded as "createDiagram" and others as "create", so a test can tell
        // which kind was requested.
        return record<StorageOutcome<NoteSummary>>(
            {kind == NoteKind::diagram ? QStringLiteral("createDiagram") : QStringLiteral("create"),
             {},
             std::nullopt,
             folderID});
    }
    QFuture<StorageOutcome<std::monostate>> setFavorite(const QUuid &id, bool isFavorite) override
    {
        // Only the note id is kept; the flag is carried by the operation name.
        return record<StorageOutcome<std::monostate>>(
            {isFavorite ? QStringLiteral("favorite") : QStringLiteral("unfavorite"), {id}});
    }
    QFuture<NoteBatchOutcome> move(const QList<QUuid> &ids,
                                   const std::optional<QUuid> &folderID) override
    {
        return record<NoteBatchOutcome>({QStringLiteral("move"), ids, std::nullopt, folderID});
    }
    QFuture<NoteBatchOutcome> moveToTrash(const QList<QUuid> &ids) override
    {
        return record<NoteBatchOutcome>({QStringLiteral("trash"), ids});
    }
    QFuture<NoteBatchOutcome> restoreFromTrash(const QList<QUuid> &ids) override
    {
        return record<NoteBatchOutcome>({QStringLiteral("restore"), ids});
    }
    QFuture<NoteBatchOutcome> deletePermanently(const QList<QUuid> &ids) override
    {
        return record<NoteBatchOutcome>({QStringLiteral("delete"), ids});
    }
    QFuture<StorageOutcome<QList<SearchHit>>> search(const QString &query,
                                                     const SearchFilters &filters) override
    {
        // query and filters are set by name because they come after fields that search leaves
        // empty.
        Call call{QStringLiteral("search")};
        call.query = query;
        call.filters = filters;
        return record<StorageOutcome<QList<SearchHit>>>(call);
    }

private:
    template <typename T> QFuture<T> record(Call call)
    {
        auto promise = std::make_shared<QPromise<T>>();
        // Starting puts the future in the running state, so the model sees a pending result until
        // release finishes it.
        promise->start();
        QFuture<T> future = promise->future();
        // The shared_ptr kept in calls holds the promise alive after record returns; a call that
        // is never released leaves its future unfinished.
        call.promise = promise;
        calls.append(call);
        return future;
    }
};

// A wait that ends only when the test moves the time past it.
class ManualDebounceTimer : public DebounceTimer
{
public:
    void start(std::chrono::milliseconds delay, std::function<void()> onTimeout) override
    {
        // A new start replaces the earlier deadline and callback, so only the last scheduled
        // callback can fire. Example: with the clock at 100 ms, a 200 ms delay sets the deadline
        // to 300 ms.
        m_deadline = m_now + delay;
        m_onTimeout = std::move(onTimeout);
    }
    // Clearing the callback is what stops the wait; the old deadline stays but has nothing left to
    // fire.
    void stop() override { m_onTimeout = nullptr; }

    void advance(std::chrono::milliseconds step)
    {
        // The callback is moved out before it is called, so it fires at most once and may call
        // start to schedule the next one. The deadline counts as reached when equal: a 200 ms
        // start followed by advances of 199 ms and 1 ms fires on the second advance.
        m_now += step;
        if (m_onTimeout && m_now >= m_deadline)
            std::exchange(m_onTimeout, nullptr)();
    }
    // True while a callback is scheduled and has not yet fired or been stopped.
    bool isWaiting() const { return bool(m_onTimeout); }

private:
    std::chrono::milliseconds m_now{0};
    std::chrono::milliseconds m_deadline{0};
    std::function<void()> m_onTimeout;
};

// A list model over a fake store and a manual timer that the test still reaches.
struct FakeBackedNoteList
{
    FakeBackedNoteList()
    {
        auto ownedStore = std::make_unique<FakeNoteListStore>();
        auto ownedTimer = std::make_unique<ManualDebounceTimer>();
        // Raw pointers are taken before ownership moves into the model, so they stay valid only as
        // long as model lives.
        store = ownedStore.get();
        timer = ownedTimer.get();
        model = std::make_unique<NoteListViewModel>(std::move(ownedStore), std::move(ownedTimer));
    }

    // Not owned: they point into the model's store and timer.
    FakeNoteListStore *store;
    ManualDebounceTimer *timer;
    std::unique_ptr<NoteListViewModel> model;
};

} // namespace mossleaf
