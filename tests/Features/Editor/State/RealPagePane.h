#pragma once

#include "Features/Editor/State/EditorViewModel.h"
#include "Features/Editor/WebView/RichEditorController.h"
#include "ServiceDatabase.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace mossleaf {

// A pane over the database driving the real editor page in Qt WebEngine, once the page is ready.
inline std::unique_ptr<EditorViewModel> makeRealPagePane(ServiceDatabase &database)
{
    auto pane = std::make_unique<EditorViewModel>(
        database.notes, database.tags, database.revisions, std::make_unique<RichEditorController>(),
        AttachmentStorage([&database] { return database.directory.filePath("Attachments"); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane->isEditorReady(); }, 30000))
        << "the editor page never posted ready";
    return pane;
}

} // namespace mossleaf
