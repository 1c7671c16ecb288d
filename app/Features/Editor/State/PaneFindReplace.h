#pragma once

#include <QObject>
#include <QString>
#include <optional>

namespace mossleaf {

class RichEditor;

// The find bar, its replace row and the go-to-line sheet of an editor pane, which search,
// replace and move the caret in the pane's editor page.
class PaneFindReplace : public QObject
{
    Q_OBJECT

public:
    // The page is not owned and must outlive this object.
    explicit PaneFindReplace(RichEditor &page, QObject *parent = nullptr);

    bool isShowingFind() const { return m_isShowingFind; }
    void setShowingFind(bool showing);
    const QString &findQuery() const { return m_findQuery; }
    void setFindQuery(const QString &query);
    bool findHasNoMatch() const { return m_findHasNoMatch; }
    bool isShowingReplace() const { return m_isShowingReplace; }
    void setShowingReplace(bool showing);
    const QString &replaceText() const { return m_replaceText; }
    void setReplaceText(const QString &text);
    bool findCaseSensitive() const { return m_findCaseSensitive; }
    void setFindCaseSensitive(bool caseSensitive);
    const std::optional<QString> &findStatusMessage() const { return m_findStatusMessage; }
    bool isShowingGoToLine() const { return m_isShowingGoToLine; }
    void setShowingGoToLine(bool showing);
    const QString &goToLineInput() const { return m_goToLineInput; }
    void setGoToLineInput(const QString &input);

    // Closes the bar and the sheet and forgets their texts, as opening another note does; the
    // not-found state and case sensitivity stay.
    void reset();

    void toggleFind();
    void toggleReplace();
    void findNext(bool backwards = false);
    // Searches for the given text with the page's defaults (forward, ignoring case).
    void find(const QString &text);
    void replaceCurrent();
    // The count shown when nothing matches comes from the plain text the page last reported.
    void replaceAll(const QString &plainText);
    void toggleGoToLine();
    void goToLine();

    static qsizetype countMatches(const QString &query, const QString &text, bool caseSensitive);

Q_SIGNALS:
    void changed();

private:
    template <typename Field, typename Value> void assign(Field &field, Value &&value);
    void searchPage(const QString &text, bool backwards, bool caseSensitive);

    RichEditor &m_page;
    bool m_isShowingFind = false;
    QString m_findQuery;
    bool m_findHasNoMatch = false;
    bool m_isShowingReplace = false;
    QString m_replaceText;
    bool m_findCaseSensitive = false;
    std::optional<QString> m_findStatusMessage;
    bool m_isShowingGoToLine = false;
    QString m_goToLineInput;
};

} // namespace mossleaf
