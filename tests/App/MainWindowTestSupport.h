#pragma once

#include "App/AppEnvironment.h"
#include "App/ContentView.h"
#include "App/EditorPaneFactory.h"
#include "App/MenuActionRegistry.h"
#include "App/WidgetDeepLinkRouter.h"
#include "RecordingRichEditor.h"
#include "ServiceDatabase.h"
#include "Services/StorageExecutor.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QThreadPool>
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

// One main window's content over a real database in a temporary folder, with recording editor
// pages and panes.
struct ContentFixture
{
    ContentFixture()
        : environment(std::make_shared<AppEnvironment>(
              database.db, database.notes, database.folders, database.tags, database.search,
              database.revisions,
              AttachmentStorage([path = database.directory.path()] { return path; }),
              KeychainService(QStringLiteral("org.mossleaf.test"))))
    {
    }

    ContentView &make()
    {
        ContentView::Seams seams;
        seams.makeRichEditor = [this] {
            pages.append(std::make_shared<RecordingRichEditor::Calls>());
            return std::make_unique<RecordingRichEditor>(pages.last());
        };
        seams.paneFactory = panes;
        view = std::make_unique<ContentView>(environment, &router, &registry, seams);
        view->resize(1100, 700);
        // The columns load their models when they come on screen.
        view->show();
        settle();
        return *view;
    }

    ServiceDatabase database;
    std::shared_ptr<AppEnvironment> environment;
    WidgetDeepLinkRouter router;
    MenuActionRegistry registry;
    std::shared_ptr<RecordingPaneFactory> panes = std::make_shared<RecordingPaneFactory>();
    QList<std::shared_ptr<RecordingRichEditor::Calls>> pages;
    std::unique_ptr<ContentView> view;
};

} // namespace mossleaf
