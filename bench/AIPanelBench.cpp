#include "Features/AI/AISettingsStore.h"
#include "Features/AI/EditorViewModelAIPanelEditor.h"
#include "Features/AI/LLMPanelViewModel.h"
#include "Features/AI/OpenAIClient.h"
#include "Features/AI/SSELineReader.h"
#include "Features/AI/Views/LLMPanelView.h"
#include "Features/Editor/State/EditorViewModel.h"
#include "LocalHttpServer.h"
#include "RecordingRichEditor.h"
#include "ServiceDatabase.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>

namespace mossleaf {
namespace {

constexpr int eventCount = 20'000;
constexpr qsizetype documentBytes = 1024 * 1024;
// Qt's network layer hands the stream over in pieces of about this size.
constexpr qsizetype networkChunkBytes = 16 * 1024;

// 1 to 3 characters each, Hangul, ASCII and line breaks mixed, the same on every run.
QStringList answerPieces()
{
    const QString alphabet = QStringLiteral("가나다라마바사아자차카타파하 abcdefgh,.\n");
    std::mt19937 random(21);
    QStringList pieces;
    for (int index = 0; index < eventCount; ++index) {
        const int length = 1 + int(random() % 3);
        QString piece;
        for (int character = 0; character < length; ++character)
            piece += alphabet[qsizetype(random() % alphabet.size())];
        pieces.append(piece);
    }
    return pieces;
}

// The pieces as the service streams them: one full chunk object per event, a blank line after
// each, and the end marker.
QByteArray serviceStream(const QStringList &pieces)
{
    QByteArray body;
    for (const QString &piece : pieces)
        body += R"(data: {"id":"chatcmpl-AbC123","object":"chat.completion.chunk",)"
                R"("created":1765500000,"model":"gpt-4o-mini","system_fingerprint":"fp_39a40c8",)"
                R"("choices":[{"index":0,"delta":{"content":")" +
                piece.toUtf8().replace("\n", "\\n") +
                R"("},"logprobs":null,"finish_reason":null}]})" + "\n\n";
    return body + "data: [DONE]\n\n";
}

// Events through the line reader and the event parser, fed in network-sized pieces.
void BM_DecodeEvents(benchmark::State &state)
{
    const QStringList pieces = answerPieces();
    const QByteArray stream = serviceStream(pieces);
    qsizetype decoded = 0;
    for (auto _ : state) {
        SSELineReader reader;
        decoded = 0;
        for (qsizetype offset = 0; offset < stream.size(); offset += networkChunkBytes)
            for (const QString &line : reader.feed(stream.mid(offset, networkChunkBytes)))
                if (const auto fragment = OpenAIClient::parseSSELine(line);
                    fragment && fragment->kind == SSEFragment::Kind::content)
                    ++decoded;
        benchmark::DoNotOptimize(decoded);
    }
    if (decoded != eventCount)
        state.SkipWithError("pieces lost");
    state.SetItemsProcessed(state.iterations() * eventCount);
}
BENCHMARK(BM_DecodeEvents)->Unit(benchmark::kMillisecond)->UseRealTime();

// The pane as the panel sees it, counting how often the whole document is read: every read
// is a recount of the send estimate.
class CountingPanelEditor : public EditorViewModelAIPanelEditor
{
public:
    using EditorViewModelAIPanelEditor::EditorViewModelAIPanelEditor;

    QString documentPlainText() const override
    {
        ++documentReads;
        return EditorViewModelAIPanelEditor::documentPlainText();
    }

    mutable int documentReads = 0;
};

QString largeDocument()
{
    const QString paragraph = QStringLiteral("회의에서 다룬 일정과 예산을 정리한다. The budget for "
                                             "the next quarter stays as planned.\n");
    const qsizetype paragraphBytes = paragraph.toUtf8().size();
    return paragraph.repeated((documentBytes + paragraphBytes - 1) / paragraphBytes);
}

// The panel, shown, beside a pane that holds a 1 MB note, asking about the whole document of a
// local server that streams every event at full speed.
struct StreamingPanel
{
    StreamingPanel()
    {
        qunsetenv(LLMUseCase::environmentVariableName);
        AISettings settings;
        settings.baseURLString = server.url("/v1").toString();
        AISettingsStore().save(settings);
        keychain.saveString(QStringLiteral("sk-bench"), QLatin1String(LLMUseCase::keychainAccount));

        Note note = database.notes.createNote(std::nullopt);
        const QString text = largeDocument();
        note = NoteUseCase::updatedNote(note, QStringLiteral("큰 메모"),
                                        EditorDocument::fromPlainText(text), text);
        database.notes.save(note);
        pane.editorBridgeDidBecomeReady(nullptr);
        const QFuture<void> loaded = pane.load(note.id);
        const QDeadlineTimer deadline(30'000);
        while (!loaded.isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

        model.selectTask(AITaskType::summarize);
        model.setScope(AIContextScope::fullDocument);
        view.resize(LLMPanelView::panelWidth, 900);
        view.show();
        QCoreApplication::processEvents();
    }
    ~StreamingPanel() { keychain.remove(QLatin1String(LLMUseCase::keychainAccount)); }

    const QStringList pieces = answerPieces();
    const QByteArray stream = serviceStream(pieces);
    LocalHttpServer server{
        [this](const LocalHttpServer::Request &, LocalHttpServer::Exchange &exchange) {
            exchange.writeHead(200, {{"Content-Type", "text/event-stream"}});
            exchange.write(stream);
            exchange.close();
        }};
    const KeychainService keychain{QStringLiteral("com.mossleaf.app.bench.") +
                                   QUuid::createUuid().toString(QUuid::WithoutBraces)};
    ServiceDatabase database;
    EditorViewModel pane{
        database.notes, database.tags, database.revisions,
        std::make_unique<RecordingRichEditor>(std::make_shared<RecordingRichEditor::Calls>()),
        AttachmentStorage(
            [this] { return database.directory.filePath(QStringLiteral("Attachments")); })};
    CountingPanelEditor editor{pane};
    LLMPanelViewModel model{&editor, LLMUseCase(keychain)};
    LLMPanelView view{&model};
};

// From the send to the last piece shown: the whole answer in order, and the longest time the
// GUI thread did not get to a 10 ms timer.
void BM_StreamIntoPanel(benchmark::State &state)
{
    QTemporaryDir settingsHome;
    qputenv("XDG_CONFIG_HOME", settingsHome.path().toUtf8());
    StreamingPanel fixture;
    const QString expected = fixture.pieces.join(QString());
    double longestGap = 0;
    int readsDuringStream = 0;
    QObject::connect(&fixture.model, &LLMPanelViewModel::responseTextChanged, [&] {
        readsDuringStream = std::max(readsDuringStream, fixture.editor.documentReads);
    });
    for (auto _ : state) {
        QElapsedTimer sinceTick;
        QTimer probe;
        probe.setInterval(10);
        QObject::connect(&probe, &QTimer::timeout,
                         [&] { longestGap = std::max(longestGap, double(sinceTick.restart())); });
        QElapsedTimer elapsed;
        elapsed.start();
        sinceTick.start();
        probe.start();
        fixture.model.send();
        fixture.editor.documentReads = 0;
        const QDeadlineTimer deadline(60'000);
        while (fixture.model.isStreaming() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The view shows the last piece once the events queued by the stream's end have run.
        QCoreApplication::processEvents();
        state.SetIterationTime(double(elapsed.nsecsElapsed()) / 1e9);
        probe.stop();
        if (fixture.model.responseText() != expected || fixture.model.errorMessage())
            state.SkipWithError("the answer did not arrive whole and in order");
    }
    state.counters["longestProbeGapMs"] = longestGap;
    state.counters["documentReadsDuringStream"] = readsDuringStream;
    state.counters["events"] = eventCount;
}
BENCHMARK(BM_StreamIntoPanel)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace mossleaf
