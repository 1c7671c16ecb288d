/*
 * Builds an editor pane that holds only the rich editor's web view, with no margins. Loading is
 * kept apart from building: configure loads the note the arguments name, but only when that
 * differs from the note the pane last loaded.
 */
#include "App/WebEditorPaneFactory.h"

#include "Features/Editor/State/EditorViewModel.h"
#include "Features/Editor/WebView/RichEditorController.h"
#include "Features/Editor/WebView/RichEditorWebView.h"

#include <QVBoxLayout>

namespace mossleaf {

QWidget *WebEditorPaneFactory::makePane(EditorViewModel &viewModel, QWidget *parent)
{
    auto *pane = new QWidget(parent);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    // When the view model's rich editor is no RichEditorController, the pane stays empty.
    if (auto *controller = dynamic_cast<RichEditorController *>(&viewModel.richEditor()))
        layout->addWidget(controller->webView());
    return pane;
}

void WebEditorPaneFactory::configure(QWidget *pane, const EditorPaneArguments &arguments)
{
    // Loads only when the named note changes, not on every other change of the arguments.
    const QString noteID = arguments.noteID ? arguments.noteID->toString() : QString();
    const char *const loadedKey = "loadedNoteID";
    // The validity check tells a pane that has never loaded from one that loaded no note, which is
    // stored as an empty string; a second call with no note therefore does nothing.
    if (pane->property(loadedKey).isValid() && pane->property(loadedKey).toString() == noteID)
        return;
    pane->setProperty(loadedKey, noteID);
    arguments.viewModel->load(arguments.noteID);
}

} // namespace mossleaf
