#include "Features/Sidebar/FolderTreeNode.h"
#include "Features/Sidebar/SidebarViewModel.h"
#include "Features/Sidebar/Views/SidebarView.h"
#include "ServiceDatabase.h"
#include "WaitFor.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTreeView>
#include <benchmark/benchmark.h>

#include <array>
#include <functional>

using namespace mossleaf;

namespace {

constexpr int folderCount = 5000;
constexpr int maximumDepth = 10;

// Folders nested up to ten levels, each under a random folder one level up, with colliding sort
// indexes so the sibling sort has ties to keep stable.
QList<Folder> nestedFolders()
{
    QRandomGenerator random(42);
    std::array<QList<QUuid>, maximumDepth> byDepth;
    QList<Folder> folders;
    folders.reserve(folderCount);
    for (int index = 0; index < folderCount; ++index) {
        const int depth = index < maximumDepth ? index : int(random.bounded(maximumDepth));
        Folder folder;
        folder.name = QStringLiteral("폴더 %1").arg(index);
        folder.sortIndex = random.bounded(4);
        if (depth > 0) {
            const QList<QUuid> &parents = byDepth[depth - 1];
            folder.parentID = parents.at(random.bounded(int(parents.size())));
        }
        byDepth[depth].append(folder.id);
        folders.append(folder);
    }
    return folders;
}

void BM_FolderTree(benchmark::State &state)
{
    const QList<Folder> folders = nestedFolders();
    for (auto _ : state)
        benchmark::DoNotOptimize(FolderTreeNode::tree(folders));
}
BENCHMARK(BM_FolderTree)->Unit(benchmark::kMillisecond);

// The column's rebuild after a reload: rows anew, every folder with children expanded again,
// and a folder at depth ten selected again.
void BM_SidebarRebuild(benchmark::State &state)
{
    ServiceDatabase database;
    const QList<Folder> folders = nestedFolders();
    for (const Folder &folder : folders)
        database.folderRepository->insert(folder);
    SidebarViewModel model(database.folders, database.tags);
    SidebarView view(&model);
    view.resize(260, 800);
    view.show();
    waitFor([&model] { return model.folders().size() == folderCount; });
    auto *tree = view.findChild<QTreeView *>();
    // Expanding through the list's own rows, as a user would.
    std::function<void(const QModelIndex &)> expandAll = [&](const QModelIndex &parent) {
        for (int row = 0; row < tree->model()->rowCount(parent); ++row) {
            const QModelIndex index = tree->model()->index(row, 0, parent);
            tree->expand(index);
            expandAll(index);
        }
    };
    expandAll(QModelIndex());
    model.setSelection(SidebarSelection::folder(folders.at(maximumDepth - 1).id));

    for (auto _ : state) {
        Q_EMIT model.foldersChanged();
        QCoreApplication::processEvents();
    }
    if (tree->selectionModel()->selectedRows().size() != 1)
        state.SkipWithError("the selection was not restored");
}
BENCHMARK(BM_SidebarRebuild)->Unit(benchmark::kMillisecond);

} // namespace
