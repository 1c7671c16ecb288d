/*
 * Holds a pane's find, replace and go-to-line bar state and drives the editor page's search
 * commands. Every change goes through `assign`, which emits `changed` only when a field really
 * differs. As a result, `reset` and the toggles notify once per field that moved. Page calls
 * answer later through callbacks that hold a QPointer and do nothing once this object is gone.
 * Replace-all first counts matches locally in the plain text, but the count shown to the user
 * comes from the page.
 */
#include "Features/Editor/State/PaneFindReplace.h"

#include "Features/Editor/Bridge/RichEditor.h"

#include <QPointer>
#include <QRegularExpression>
#include <QVariantMap>

namespace mossleaf {

PaneFindReplace::PaneFindReplace(RichEditor &page, QObject *parent) : QObject(parent), m_page(page)
{
}

template <typename Field, typename Value> void PaneFindReplace::assign(Field &field, Value &&value)
{
    // Comparing before writing keeps `changed` from firing on sets that change nothing.
    if (field == value)
        return;
    field = std::forward<Value>(value);
    Q_EMIT changed();
}

void PaneFindReplace::setShowingFind(bool showing)
{
    assign(m_isShowingFind, showing);
}

void PaneFindReplace::setFindQuery(const QString &query)
{
    assign(m_findQuery, query);
}

void PaneFindReplace::setShowingReplace(bool showing)
{
    assign(m_isShowingReplace, showing);
}

void PaneFindReplace::setReplaceText(const QString &text)
{
    assign(m_replaceText, text);
}

void PaneFindReplace::setFindCaseSensitive(bool caseSensitive)
{
    assign(m_findCaseSensitive, caseSensitive);
}

void PaneFindReplace::setShowingGoToLine(bool showing)
{
    assign(m_isShowingGoToLine, showing);
}

void PaneFindReplace::setGoToLineInput(const QString &input)
{
    assign(m_goToLineInput, input);
}

void PaneFindReplace::reset()
{
    assign(m_isShowingFind, false);
    assign(m_findQuery, QString());
    assign(m_isShowingReplace, false);
    assign(m_replaceText, QString());
    assign(m_findStatusMessage, std::nullopt);
    assign(m_isShowingGoToLine, false);
    assign(m_goToLineInput, QString());
}

void PaneFindReplace::toggleFind()
{
    // Closing the find bar also clears the query, hides replace and drops the status; opening
    // keeps whatever query was set.
    assign(m_isShowingFind, !m_isShowingFind);
    if (m_isShowingFind)
        return;
    assign(m_findQuery, QString());
    assign(m_isShowingReplace, false);
    assign(m_findStatusMessage, std::nullopt);
}

void PaneFindReplace::toggleReplace()
{
    // Replace lives inside the find bar, so toggling it always opens find.
    assign(m_isShowingFind, true);
    assign(m_isShowingReplace, !m_isShowingReplace);
    assign(m_findStatusMessage, std::nullopt);
}

void PaneFindReplace::findNext(bool backwards)
{
    if (m_findQuery.isEmpty())
        return;
    assign(m_findStatusMessage, std::nullopt);
    searchPage(m_findQuery, backwards, m_findCaseSensitive);
}

void PaneFindReplace::find(const QString &text)
{
    // Seeds the query from outside and always searches forward, ignoring the case-sensitivity
    // setting.
    if (text.isEmpty())
        return;
    assign(m_findQuery, text);
    searchPage(text, false, false);
}

void PaneFindReplace::searchPage(const QString &text, bool backwards, bool caseSensitive)
{
    m_page.find(text, backwards, caseSensitive,
                [self = QPointer<PaneFindReplace>(this)](bool matchFound) {
                    if (self)
                        self->assign(self->m_findHasNoMatch, !matchFound);
                });
}

void PaneFindReplace::replaceCurrent()
{
    if (m_findQuery.isEmpty())
        return;
    m_page.replaceCurrentMatch(m_findQuery, m_replaceText, m_findCaseSensitive,
                               [self = QPointer<PaneFindReplace>(this)](int) {
                                   // After a replacement, the next match forward is selected; the
                                   // replaced count is ignored.
                                   if (self)
                                       self->findNext(false);
                               });
}

void PaneFindReplace::replaceAll(const QString &plainText)
{
    if (m_findQuery.isEmpty())
        return;
    const QString noMatch = QStringLiteral("일치하는 항목이 없습니다.");
    // The local count only decides whether to call the page; with zero matches, the no-match
    // message appears without a page call.
    if (countMatches(m_findQuery, plainText, m_findCaseSensitive) < 1) {
        assign(m_findStatusMessage, noMatch);
        return;
    }
    assign(m_findStatusMessage, std::nullopt);
    // The page reports how many it replaced; that count, not a guess from the last plain
    // text, is what the user is told.
    m_page.replaceAll(m_findQuery, m_replaceText, m_findCaseSensitive,
                      [self = QPointer<PaneFindReplace>(this), noMatch](int replaced) {
                          if (!self)
                              return;
                          // A count of 3 yields "3" followed by the replaced-count suffix; 0 falls
                          // back to the no-match message.
                          self->assign(self->m_findStatusMessage,
                                       replaced > 0 ? QString::number(replaced) +
                                                          QStringLiteral("건 바꿨습니다.")
                                                    : noMatch);
                      });
}

void PaneFindReplace::toggleGoToLine()
{
    assign(m_isShowingGoToLine, !m_isShowingGoToLine);
    if (!m_isShowingGoToLine)
        assign(m_goToLineInput, QString());
}

void PaneFindReplace::goToLine()
{
    // Anchored at the very end: "$" alone would let a trailing line break through.
    static const QRegularExpression wholeNumber(
        QRegularExpression::anchoredPattern(QStringLiteral("[ \\t]*([+-]?[0-9]+)[ \\t]*")));
    // " 12 " and "+7" match; "12\n", "1.5" and "abc" do not; "-3" matches but is rejected below as
    // under 1.
    const QRegularExpressionMatch match = wholeNumber.match(m_goToLineInput);
    if (!match.hasMatch())
        return;
    bool ok = false;
    // `toLongLong` clears `ok` for digit strings beyond qint64, so an overlong number is ignored.
    const qint64 line = match.captured(1).toLongLong(&ok);
    if (!ok || line < 1)
        return;
    // The bar closes only after a command is sent; rejected input leaves it open with its text.
    m_page.applyCommand(QStringLiteral("goToLine"), QVariantMap{{QStringLiteral("line"), line}});
    assign(m_isShowingGoToLine, false);
    assign(m_goToLineInput, QString());
}

qsizetype PaneFindReplace::countMatches(const QString &query, const QString &text,
                                        bool caseSensitive)
{
    if (query.isEmpty())
        return 0;
    // Composed and decomposed spellings of a letter count as the same text.
    QString needle = query.normalized(QString::NormalizationForm_C);
    QString haystack = text.normalized(QString::NormalizationForm_C);
    if (!caseSensitive) {
        // Both sides are lowered after normalizing, so `indexOf` can compare exactly.
        needle = needle.toLower();
        haystack = haystack.toLower();
    }
    qsizetype count = 0;
    qsizetype from = 0;
    // Matches never overlap, because the search resumes after each whole match: "aa" in "aaaa"
    // counts 2, not 3.
    while ((from = haystack.indexOf(needle, from)) != -1) {
        ++count;
        from += needle.size();
    }
    return count;
}

} // namespace mossleaf
