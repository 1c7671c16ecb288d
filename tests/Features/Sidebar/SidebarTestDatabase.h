#pragma once

#include "Features/Sidebar/SidebarViewModel.h"
#include "ServiceDatabase.h"
#include "WaitFor.h"

#include <QFuture>
#include <gtest/gtest.h>
#include <memory>

namespace mossleaf {

// A sidebar model over the use cases of a real database file.
class SidebarTestDatabase : public testing::Test, protected ServiceDatabase
{
protected:
    SidebarTestDatabase() : model(std::make_unique<SidebarViewModel>(folders, tags)) {}

    // Runs the event loop until the model's operation has finished, continuations included.
    static void finish(QFuture<void> future)
    {
        ASSERT_TRUE(waitFor([&future] { return future.isFinished(); }));
    }

    Folder storedFolder(const QString &name, const std::optional<QUuid> &parentID = std::nullopt,
                        qint64 sortIndex = 0)
    {
        Folder folder;
        folder.name = name;
        folder.parentID = parentID;
        folder.sortIndex = sortIndex;
        folderRepository->insert(folder);
        return folder;
    }

    std::unique_ptr<SidebarViewModel> model;
};

} // namespace mossleaf
