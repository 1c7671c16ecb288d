/*
 * Records what the bridge tells its delegate. Every callback stores the calling bridge and appends
 * one Event: its kind names the callback, the field that matches carries the argument, and every
 * other field stays empty. Tests take the event count before acting and pass it to waitFor, so
 * only events that arrive afterwards can match. count and last read the list as it stands and do
 * not run the event loop.
 */
#include "RecordingDelegate.h"

#include "WaitFor.h"

namespace mossleaf {

void RecordingDelegate::editorBridgeDidBecomeReady(EditorBridge *bridge)
{
    lastBridge = bridge;
    // The braces follow Event's field order: kind, document, text, headings, selection, url,
    // saved, opened.
    events.append({Kind::ready, {}, {}, {}, {}, {}, {}, {}});
}

void RecordingDelegate::editorBridgeDidChangeDocument(EditorBridge *bridge,
                                                      const EditorDocument &document,
                                                      const QString &plainText)
{
    lastBridge = bridge;
    events.append({Kind::document, document, plainText, {}, {}, {}, {}, {}});
}

void RecordingDelegate::editorBridgeDidChangeHeadings(EditorBridge *bridge,
                                                      const QList<HeadingOutlineItem> &headings)
{
    lastBridge = bridge;
    events.append({Kind::headings, {}, {}, headings, {}, {}, {}, {}});
}

void RecordingDelegate::editorBridgeDidChangeSelection(EditorBridge *bridge,
                                                       const EditorSelectionState &selection)
{
    lastBridge = bridge;
    events.append({Kind::selection, {}, {}, {}, selection, {}, {}, {}});
}

void RecordingDelegate::editorBridgeOpenExternalLink(EditorBridge *bridge, const QUrl &url)
{
    lastBridge = bridge;
    events.append({Kind::externalLink, {}, {}, {}, {}, url, {}, {}});
}

void RecordingDelegate::editorBridgeSaveAttachment(EditorBridge *bridge,
                                                   const SaveAttachmentPayload &attachment)
{
    lastBridge = bridge;
    events.append({Kind::saveAttachment, {}, {}, {}, {}, {}, attachment, {}});
}

void RecordingDelegate::editorBridgeOpenAttachment(EditorBridge *bridge,
                                                   const OpenAttachmentPayload &attachment)
{
    lastBridge = bridge;
    events.append({Kind::openAttachment, {}, {}, {}, {}, {}, {}, attachment});
}

void RecordingDelegate::editorBridgeDidReportError(EditorBridge *bridge, const QString &message)
{
    lastBridge = bridge;
    // Error messages share the text field with the plain text of document events, so only the kind
    // tells the two apart.
    events.append({Kind::error, {}, message, {}, {}, {}, {}, {}});
}

int RecordingDelegate::count(Kind kind) const
{
    // Counts over every event recorded so far, including those that arrived before the current
    // test step.
    return int(std::count_if(events.cbegin(), events.cend(),
                             [kind](const Event &event) { return event.kind == kind; }));
}

const RecordingDelegate::Event *RecordingDelegate::last(Kind kind) const
{
    // Walks backwards, so the first hit is the newest event of the kind.
    for (auto it = events.crbegin(); it != events.crend(); ++it) {
        if (it->kind == kind)
            return &*it;
    }
    return nullptr;
}

const RecordingDelegate::Event *RecordingDelegate::waitFor(Kind kind, qsizetype after,
                                                           int timeoutMs)
{
    // Accepts any event of the kind.
    return waitFor(
        kind, [](const Event &) { return true; }, after, timeoutMs);
}

const RecordingDelegate::Event *
RecordingDelegate::waitFor(Kind kind, const std::function<bool(const Event &)> &predicate,
                           qsizetype after, int timeoutMs)
{
    const Event *found = nullptr;
    // Each poll rescans from index `after` and does not stop at the first hit, so when several
    // events qualify the latest is returned. If the timeout passes with none, found stays null and
    // null is returned.
    mossleaf::waitFor(
        [&] {
            for (qsizetype i = after; i < events.size(); ++i) {
                if (events.at(i).kind == kind && predicate(events.at(i)))
                    found = &events.at(i);
            }
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

} // namespace mossleaf
