#include "Document/EditorDocument.h"
#include "Features/Editor/Pane/Views/DocumentOutlineView.h"
#include "Features/Editor/Pane/Views/EditorPaneView.h"
#include "Features/Editor/Pane/Views/HeadingOutlineModel.h"
#include "Features/Editor/State/EditorViewModel.h"
#include "RecordingRichEditor.h"
#include "ServiceDatabase.h"
#include "Storage/AttachmentStorage.h"

#include <QCoreApplication>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <array>

using namespace mossleaf;

namespace {

// The whole pane view over a pane state with a note of about the given size open.
struct ShownPane
{
    explicit ShownPane(qsizetype bytes)
        : pane(
              services.notes, services.tags, services.revisions,
              std::make_unique<RecordingRichEditor>(std::make_shared<RecordingRichEditor::Calls>()),
              AttachmentStorage([this] { return services.directory.filePath("Attachments"); })),
          view(pane, LLMUseCase(KeychainService(QStringLiteral("mossleaf-bench"))))
    {
        const QString line = QStringLiteral(
            "오늘 회의에서 결정한 내용을 정리하면 release/2.1 API 일정은 다음과 같다.\n");
        QString text;
        while (text.toUtf8().size() < bytes)
            text += line;
        Note note = services.notes.createNote(std::nullopt);
        services.notes.save(NoteUseCase::updatedNote(note, QStringLiteral("bench"),
                                                     EditorDocument::fromPlainText(text), text));
        pane.editorBridgeDidBecomeReady(nullptr);
        EditorPaneArguments arguments;
        arguments.viewModel = &pane;
        arguments.noteID = note.id;
        view.resize(1000, 700);
        view.show();
        view.configure(arguments);
        while (!pane.note())
            QCoreApplication::processEvents();
    }

    ServiceDatabase services;
    EditorViewModel pane;
    EditorPaneView view;
};

// Every view of the pane redrawing for one caret move in a note of about 1 MB.
void BM_PaneSelectionChange(benchmark::State &state)
{
    ShownPane shown(state.range(0));
    std::array<EditorSelectionState, 2> carets;
    carets[1].line = 2;
    carets[1].column = 5;
    qsizetype moves = 0;
    for (auto _ : state)
        shown.pane.editorBridgeDidChangeSelection(nullptr, carets[moves++ % 2]);
}
BENCHMARK(BM_PaneSelectionChange)->Arg(1024 * 1024)->Unit(benchmark::kMicrosecond);

// A new heading report of the given size, with every tenth heading expanded, drawn; the
// reports alternate, so each one rebuilds the tree and opens the expanded headings again.
void BM_OutlineReport(benchmark::State &state)
{
    ShownPane shown(1024);
    shown.pane.setShowingOutline(true);
    std::array<QList<HeadingOutlineItem>, 2> reports;
    for (qint64 i = 0; i < state.range(0); ++i) {
        const HeadingOutlineItem item{i * 40, 1 + i % 6, QStringLiteral("제목 %1").arg(i)};
        reports[0].append(item);
        reports[1].append({item.pos, item.level, item.text + u'!'});
    }
    shown.pane.editorBridgeDidChangeHeadings(nullptr, reports[0]);
    DocumentOutlineView *outline = shown.view.outline();
    for (qint64 i = 0; i < state.range(0); i += 10)
        outline->tree()->setExpanded(outline->model()->indexForPos(i * 40), true);
    qsizetype reportsSent = 1;
    for (auto _ : state) {
        shown.pane.editorBridgeDidChangeHeadings(nullptr, reports[reportsSent++ % 2]);
        // The tree lays out and draws its rows too.
        outline->tree()->viewport()->repaint();
    }
}
BENCHMARK(BM_OutlineReport)->Arg(5000)->Unit(benchmark::kMillisecond);

// The same report again: nothing is rebuilt.
void BM_OutlineUnchangedReport(benchmark::State &state)
{
    ShownPane shown(1024);
    shown.pane.setShowingOutline(true);
    QList<HeadingOutlineItem> report;
    for (qint64 i = 0; i < state.range(0); ++i)
        report.append({i * 40, 1 + i % 6, QStringLiteral("제목 %1").arg(i)});
    shown.pane.editorBridgeDidChangeHeadings(nullptr, report);
    for (auto _ : state)
        shown.pane.editorBridgeDidChangeHeadings(nullptr, report);
}
BENCHMARK(BM_OutlineUnchangedReport)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
