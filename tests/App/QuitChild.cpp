// A Mossleaf process with one editor pane over its real database: it types the text given as
// its first argument into the pane and says "staged <note id>" while the edit waits for its
// autosave pause. With "--conflict", another writer stores the note first, so the pane's edit
// can no longer be stored over it. The quit test then sends it a termination signal.
#include "App/AppEnvironment.h"
#include "App/MainWindow.h"
#include "App/MossleafApp.h"
#include "App/RootView.h"
#include "App/SingleInstanceServer.h"
#include "Document/EditorDocument.h"
#include "Features/Editor/State/EditorViewModel.h"
#include "Foundation/UuidText.h"
#include "RecordingRichEditor.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QTextStream>

using namespace mossleaf;

int main(int argc, char **argv)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Mossleaf"));
    QCoreApplication::setApplicationName(QStringLiteral("Mossleaf"));
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    const QString text = app.arguments().value(1);
    const bool conflict = app.arguments().contains(QStringLiteral("--conflict"));

    MossleafApp mossleaf(nullptr);
    mossleaf.launch(std::nullopt);
    RootView *root = mossleaf.mainWindow()->rootView();
    QObject::connect(root, &RootView::stateChanged, root, [&] {
        if (root->state() != RootView::State::ready)
            return;
        const std::shared_ptr<AppEnvironment> environment = root->environment();
        const Note note = environment->noteUseCase().createNote(std::nullopt);
        // Owned by the window, as the main window's panes are.
        auto *pane = new EditorViewModel(
            environment->noteUseCase(), environment->tagUseCase(), environment->revisionUseCase(),
            std::make_unique<RecordingRichEditor>(std::make_shared<RecordingRichEditor::Calls>()),
            environment->attachmentStorage(), mossleaf.mainWindow());
        pane->editorBridgeDidBecomeReady(nullptr);
        auto *loaded = new QFutureWatcher<void>(pane);
        QObject::connect(loaded, &QFutureWatcher<void>::finished, pane, [=] {
            if (conflict) {
                const QString other = QStringLiteral("다른 창에서 쓴 글");
                environment->noteUseCase().save(NoteUseCase::updatedNote(
                    note, QString(), EditorDocument::fromPlainText(other), other));
            }
            pane->editorBridgeDidChangeDocument(nullptr, EditorDocument::fromPlainText(text), text);
            QTextStream(stdout) << "staged " << UuidText::toText(note.id) << Qt::endl;
        });
        loaded->setFuture(pane->load(note.id));
    });
    return mossleaf.exec();
}
