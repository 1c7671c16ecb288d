#pragma once

#include "App/AppEnvironment.h"
#include "App/ContentView.h"
#include "App/EditorPaneFactory.h"
#include "App/MenuActionRegistry.h"
#include "App/WidgetDeepLinkRouter.h"
#include "Features/Editor/State/EditorViewModel.h"
#include "Features/Sync/FolderAccessService.h"
#include "Features/Sync/OneDriveSyncUseCase.h"
#include "Features/Sync/OneDriveViewModel.h"
#include "RecordingRichEditor.h"
#include "ScriptedFolderPicker.h"
#include "ServiceDatabase.h"
#include "Services/StorageExecutor.h"
#include "Storage/SQLiteSyncStateRepository.h"
#include "WaitFor.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <memory>

namespace mossleaf {

// Runs the event loop until the storage thread has nothing left and its results are delivered.
inline void settle()
{
    for (int round = 0; round < 4; ++round) {
        StorageExecutor::pool()->waitForDone();
        QCoreApplication::processEvents();
    }
}

// Records every pane it makes and the arguments each pane was last given.
class RecordingPaneFactory : public EditorPaneFactory
{
public:
    QWidget *makePane(EditorViewModel &viewModel, QWidget *parent) override
    {
        auto *pane = new QWidget(parent);
        made.append({&viewModel, pane});
        return pane;
    }
    void configure(QWidget *pane, const EditorPaneArguments &arguments) override
    {
        latest.insert(pane, arguments);
    }

    struct Made
    {
        EditorViewModel *viewModel;
        QWidget *pane;
    };
    QList<Made> made;
    QHash<QWidget *, EditorPaneArguments> latest;
};

// The environment the bootstrap builds, over a test database, a keyring service of the test's
// own and a scripted folder panel.
inline std::shared_ptr<AppEnvironment> makeEnvironment(const ServiceDatabase &database,
                                                       std::shared_ptr<ScriptedFolderPicker> picker)
{
    const KeychainService keychain(QStringLiteral("org.mossleaf.test.") +
                                   QUuid::createUuid().toString(QUuid::WithoutBraces));
    // The tests run as root, to whom every folder is writable.
    auto folderAccess = std::make_unique<FolderAccessService>(keychain, std::move(picker),
                                                              [](const QString &) { return true; });
    const QString deviceID = QStringLiteral("test-device");
    auto oneDrive = std::make_unique<OneDriveViewModel>(
        folderAccess.get(),
        OneDriveSyncUseCase(database.noteRepository,
                            std::make_shared<SQLiteSyncStateRepository>(database.db),
                            database.index, deviceID),
        database.notes, deviceID);
    return std::make_shared<AppEnvironment>(
        database.db, database.notes, database.folders, database.tags, database.search,
        database.revisions, AttachmentStorage([path = database.directory.path()] { return path; }),
        keychain, std::move(folderAccess), std::move(oneDrive));
}

// One main window's content over a real database in a temporary folder, with recording editor
// pages and panes.
struct ContentFixture
{
    ContentFixture() : environment(makeEnvironment(database, folderPicker)) {}

    ContentView &make()
    {
        ContentView::Seams seams;
        seams.makeRichEditor = [this] {
            pages.append(std::make_shared<RecordingRichEditor::Calls>());
            return std::make_unique<RecordingRichEditor>(pages.last());
        };
        seams.paneFactory = panes;
        seams.openPDFPanel = [this](QWidget *window,
                                    std::function<void(const QString &)> onChosen) {
            openPDFPanelWindows.append(window);
            pdfPanelAnswers.append(std::move(onChosen));
        };
        view = std::make_unique<ContentView>(environment, &router, &registry, seams);
        view->resize(1100, 700);
        // The columns load their models when they come on screen.
        view->show();
        settle();
        return *view;
    }

    // Loads the note into the pane and types the text into its page.
    void typeInto(EditorViewModel &pane, const std::shared_ptr<RecordingRichEditor::Calls> &page,
                  const Note &note, const QString &text)
    {
        page->delegate->editorBridgeDidBecomeReady(nullptr);
        bool loaded = false;
        pane.load(note.id).then(view.get(), [&] { loaded = true; });
        ASSERT_TRUE(waitFor([&] {
            settle();
            return loaded;
        }));
        page->delegate->editorBridgeDidChangeDocument(nullptr, EditorDocument::fromPlainText(text),
                                                      text);
    }

    ServiceDatabase database;
    std::shared_ptr<ScriptedFolderPicker> folderPicker = std::make_shared<ScriptedFolderPicker>();
    std::shared_ptr<AppEnvironment> environment;
    WidgetDeepLinkRouter router;
    MenuActionRegistry registry;
    std::shared_ptr<RecordingPaneFactory> panes = std::make_shared<RecordingPaneFactory>();
    QList<std::shared_ptr<RecordingRichEditor::Calls>> pages;
    // Each Open PDF panel's window and its answer; an answer never called is a cancelled panel.
    QList<QWidget *> openPDFPanelWindows;
    QList<std::function<void(const QString &)>> pdfPanelAnswers;
    std::unique_ptr<ContentView> view;
};

} // namespace mossleaf
