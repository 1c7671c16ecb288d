#pragma once

#include <QWebEngineView>

namespace mossleaf {

// The widget that shows the editor page. Its context menu keeps the editing actions and drops
// those that would leave or reload the page; the user's clicks and key presses are passed to
// the page's navigation policy.
class RichEditorWebView : public QWebEngineView
{
    Q_OBJECT

public:
    explicit RichEditorWebView(QWidget *parent = nullptr);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace mossleaf
