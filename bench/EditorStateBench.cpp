#include "Document/EditorDocument.h"
#include "Features/Editor/Bridge/RichEditor.h"
#include "Features/Editor/State/EditorViewModel.h"
#include "ServiceDatabase.h"
#include "Storage/AttachmentStorage.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace mossleaf;

namespace {

// The page is not under test: the benchmark measures what the pane does with a message that
// the bridge has already decoded.
class SilentRichEditor : public RichEditor
{
public:
    void setDelegate(EditorBridgeDelegate *) override {}
    quint64 load(const EditorDocument &) override { return 0; }
    void applyCommand(const QString &, const std::optional<QVariantMap> &) override {}
    void setTheme(bool) override {}
    void setEditable(bool) override {}
    void focusEditor() override {}
    void reload() override {}
    void setPageZoom(double) override {}
    void find(const QString &, bool, bool, std::function<void(bool)>) override {}
    void replaceCurrentMatch(const QString &, const QString &, bool,
                             std::function<void(int)>) override
    {
    }
    void replaceAll(const QString &, const QString &, bool, std::function<void(int)>) override {}
    void flushPendingChanges(std::function<void()> completion) override { completion(); }
};

// Mixed Korean and English lines of about 80 characters up to the given UTF-8 size.
QString plainTextOfSize(qsizetype bytes)
{
    const QString line =
        QStringLiteral("오늘 회의에서 결정한 내용을 정리하면 release/2.1 API 일정은 다음과 같다.");
    QString text;
    while (text.toUtf8().size() < bytes)
        text += line + u'\n';
    return text;
}

// A pane with a note of the given size open, over a real database.
struct OpenPane
{
    explicit OpenPane(qsizetype bytes)
        : pane(services.notes, services.tags, services.revisions,
               std::make_unique<SilentRichEditor>(),
               AttachmentStorage([this] { return services.directory.filePath("Attachments"); }))
    {
        text = plainTextOfSize(bytes);
        document = EditorDocument::fromPlainText(text);
        Note note = services.notes.createNote(std::nullopt);
        services.notes.save(
            NoteUseCase::updatedNote(note, QStringLiteral("bench"), document, text));
        pane.editorBridgeDidBecomeReady(nullptr);
        const QFuture<void> loaded = pane.load(note.id);
        while (!loaded.isFinished())
            QCoreApplication::processEvents();
        // Two edits that differ from each other, as consecutive keystrokes do.
        typedText = {text + u'a', text + u"ab"};
        typed = {EditorDocument::fromPlainText(typedText[0]),
                 EditorDocument::fromPlainText(typedText[1])};
    }

    // Posts the next keystroke's docChanged message, as the bridge hands it over.
    void typeKeystroke()
    {
        const qsizetype which = keystrokes++ % 2;
        pane.editorBridgeDidChangeDocument(nullptr, typed[which], typedText[which]);
    }

    ServiceDatabase services;
    EditorViewModel pane;
    QString text;
    EditorDocument document;
    std::array<EditorDocument, 2> typed;
    std::array<QString, 2> typedText;
    qsizetype keystrokes = 0;
};

// The GUI-thread cost of one docChanged message: staging the edit and restarting the pause.
void BM_DocChangedOnGuiThread(benchmark::State &state)
{
    OpenPane open(state.range(0));
    for (auto _ : state)
        open.typeKeystroke();
    state.counters["noteKB"] = double(state.range(0)) / 1024;
}
BENCHMARK(BM_DocChangedOnGuiThread)
    ->Arg(100 * 1024)
    ->Arg(1024 * 1024)
    ->Unit(benchmark::kMicrosecond);

// For scale: what the bridge already spent decoding the same message's document.
void BM_DecodeDocumentForScale(benchmark::State &state)
{
    const EditorDocument document = EditorDocument::fromPlainText(plainTextOfSize(state.range(0)));
    const QByteArray json = document.jsonData();
    for (auto _ : state)
        benchmark::DoNotOptimize(EditorDocument::decode(json));
}
BENCHMARK(BM_DecodeDocumentForScale)
    ->Arg(100 * 1024)
    ->Arg(1024 * 1024)
    ->Unit(benchmark::kMicrosecond);

// The storage-thread work that a debounced save then does once: build the note and write it.
void BM_SaveOnStorageThread(benchmark::State &state)
{
    OpenPane open(state.range(0));
    for (auto _ : state) {
        open.typeKeystroke();
        const QFuture<void> saved = open.pane.saveNow();
        while (!saved.isFinished())
            QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_SaveOnStorageThread)->Arg(100 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond);

} // namespace
