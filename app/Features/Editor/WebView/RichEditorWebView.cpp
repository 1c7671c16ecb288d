/*
 * A web view for the editor page that trims the right-click menu to editing and copying actions.
 * It also tells the page about every click, key press and touch start in its child widgets, so the
 * navigation policy can tell the user's link clicks from the page's own.
 */
#include "Features/Editor/WebView/RichEditorWebView.h"

#include "Features/Editor/WebView/EditorWebPage.h"

#include <QChildEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QWebEnginePage>

namespace mossleaf {

RichEditorWebView::RichEditorWebView(QWidget *parent) : QWebEngineView(parent) {}

void RichEditorWebView::contextMenuEvent(QContextMenuEvent *event)
{
    static const QWebEnginePage::WebAction editingActions[] = {
        QWebEnginePage::Undo,
        QWebEnginePage::Redo,
        QWebEnginePage::Cut,
        QWebEnginePage::Copy,
        QWebEnginePage::Paste,
        QWebEnginePage::PasteAndMatchStyle,
        QWebEnginePage::SelectAll,
        QWebEnginePage::CopyLinkToClipboard,
        QWebEnginePage::CopyImageToClipboard,
    };
    QMenu *menu = createStandardContextMenu();
    // Actions are matched by pointer against the page's own action objects; separators stay
    // wherever they fall.
    for (QAction *action : menu->actions()) {
        bool keep = action->isSeparator();
        for (const QWebEnginePage::WebAction webAction : editingActions)
            keep = keep || action == page()->action(webAction);
        if (!keep)
            menu->removeAction(action);
    }
    // A menu with no actions left is deleted instead of shown empty.
    if (menu->actions().isEmpty()) {
        delete menu;
        return;
    }
    // popup returns at once, so the menu frees itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose, true);
    menu->popup(event->globalPos());
}

bool RichEditorWebView::event(QEvent *event)
{
    // The engine draws and takes input in a child widget that it may replace at any time.
    if (event->type() == QEvent::ChildAdded) {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        // The filter goes on each widget child as it is added, so a replacement child is watched
        // too.
        if (child->isWidgetType())
            child->installEventFilter(this);
    }
    return QWebEngineView::event(event);
}

bool RichEditorWebView::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::TouchBegin:
        // The cast yields null for a page of any other type, and the input is then not noted.
        if (auto *editorPage = qobject_cast<EditorWebPage *>(page()))
            editorPage->noteUserInput();
        break;
    default:
        break;
    }
    // The event always passes on; the filter only observes it.
    return QWebEngineView::eventFilter(watched, event);
}

} // namespace mossleaf
