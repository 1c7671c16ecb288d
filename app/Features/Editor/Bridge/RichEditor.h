#pragma once

#include <QVariantMap>
#include <QtGlobal>
#include <functional>
#include <optional>

class QString;

namespace mossleaf {

class EditorBridgeDelegate;
struct EditorDocument;

// The editor page as the editor state drives it. Calls reach the page in the order made and
// return at once; a page that has not posted "ready" yet ignores them.
class RichEditor
{
public:
    virtual ~RichEditor() = default;

    // Not owned; the page's messages reach this delegate from then on.
    virtual void setDelegate(EditorBridgeDelegate *delegate) = 0;

    // Replaces the page's document and its undo history. A document that cannot be encoded,
    // or that the page cannot show, is reported to the delegate as an error, and the page is
    // emptied and read-only until the next document loads, so the previous note is never
    // edited in its place. Returns the document's load number: every change the page reports
    // carries it, so a change of a document replaced since reaches the delegate as such.
    virtual quint64 load(const EditorDocument &document) = 0;
    // Runs one editor command; absent arguments, or arguments without a JSON form, reach the
    // page as null.
    virtual void applyCommand(const QString &name,
                              const std::optional<QVariantMap> &args = std::nullopt) = 0;
    virtual void setTheme(bool isDark) = 0;
    virtual void setEditable(bool editable) = 0;
    virtual void focusEditor() = 0;
    // Loads the page again after its process ended; it posts ready once it can take calls.
    virtual void reload() = 0;
    // Applied as given; keeping it within bounds is the caller's business.
    virtual void setPageZoom(double zoom) = 0;

    // Searches the rendered page, wrapping around. An empty text does nothing and never calls
    // the completion; otherwise it later receives whether a match was found.
    virtual void find(const QString &text, bool backwards, bool caseSensitive,
                      std::function<void(bool matchFound)> completion) = 0;
    // Both later receive the number of replacements the page made (0 when it made none or
    // could not run the command).
    virtual void replaceCurrentMatch(const QString &query, const QString &replacement,
                                     bool caseSensitive,
                                     std::function<void(int replacements)> completion) = 0;
    virtual void replaceAll(const QString &query, const QString &replacement, bool caseSensitive,
                            std::function<void(int replacements)> completion) = 0;

    // The page reports edits a little later than they happen. Any edit it has not reported yet
    // reaches the delegate's document operation before the completion runs; with nothing
    // pending, or no page ready, the completion runs without one.
    virtual void flushPendingChanges(std::function<void()> completion) = 0;
};

} // namespace mossleaf
