#include "Document/EditorDocument.h"
#include "Features/Editor/Bridge/EditorBridgeDelegate.h"
#include "Features/Editor/WebView/RichEditorController.h"
#include "Features/Editor/WebView/RichEditorWebView.h"
#include "PageScript.h"
#include "WaitFor.h"

#include <QJsonObject>
#include <QTest>
#include <QWebEnginePage>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace mossleaf;

namespace {

// Counts what the page reports; the benchmarks wait on the counters.
class CountingDelegate : public EditorBridgeDelegate
{
public:
    void editorBridgeDidBecomeReady(EditorBridge *) override { ++ready; }
    void editorBridgeDidChangeDocument(EditorBridge *, const EditorDocument &,
                                       const QString &plainText) override
    {
        ++documents;
        lastPlainTextSize = plainText.size();
    }
    void editorBridgeDidChangeHeadings(EditorBridge *, const QList<HeadingOutlineItem> &) override
    {
    }
    void editorBridgeDidChangeSelection(EditorBridge *, const EditorSelectionState &) override {}
    void editorBridgeOpenExternalLink(EditorBridge *, const QUrl &) override {}
    void editorBridgeSaveAttachment(EditorBridge *, const SaveAttachmentPayload &) override {}
    void editorBridgeOpenAttachment(EditorBridge *, const OpenAttachmentPayload &) override {}
    void editorBridgeDidReportError(EditorBridge *, const QString &message) override
    {
        qWarning("page error: %s", qPrintable(message));
    }

    int ready = 0;
    int documents = 0;
    qsizetype lastPlainTextSize = 0;
};

// A note of about `bytes` bytes of document JSON: headings, paragraphs of mixed Korean and
// English with marks, and lists.
EditorDocument documentOfSize(qsizetype bytes)
{
    QList<EditorNode> content;
    qsizetype size = 0;
    int block = 0;
    while (size < bytes) {
        const QString number = QString::number(block);
        if (block % 20 == 0) {
            content.append(EditorNode(
                QStringLiteral("heading"), JSONObject{{QStringLiteral("level"), 2}},
                QList<EditorNode>{EditorNode::textNode(QStringLiteral("제목 ") + number)}));
        } else if (block % 7 == 0) {
            QList<EditorNode> items;
            for (int item = 0; item < 3; ++item)
                items.append(
                    EditorNode(QStringLiteral("listItem"), std::nullopt,
                               QList<EditorNode>{EditorNode::paragraph(
                                   QStringLiteral("항목 item %1 of block ").arg(item) + number)}));
            content.append(EditorNode(QStringLiteral("bulletList"), std::nullopt, items));
        } else {
            content.append(EditorNode(
                QStringLiteral("paragraph"), std::nullopt,
                QList<EditorNode>{
                    EditorNode::textNode(
                        QStringLiteral("오늘 회의에서 논의한 내용을 정리합니다. ")),
                    EditorNode::textNode(QStringLiteral("Important point ") + number,
                                         QList<EditorMark>{EditorMark(QStringLiteral("bold"))}),
                    EditorNode::textNode(QStringLiteral(
                        " and the rest of the sentence that follows it, 그리고 마무리."))}));
        }
        size += 260;
        ++block;
    }
    EditorDocument document(content);
    while (document.jsonData().size() < bytes)
        document.content.append(EditorNode::paragraph(QStringLiteral("추가 문단 padding text")));
    return document;
}

QVariant evaluate(QWebEnginePage *page, const QString &script)
{
    return runScript(page, script).value_or(QVariant());
}

struct ReadyPage
{
    ReadyPage(bool shown)
    {
        controller = std::make_unique<RichEditorController>();
        controller->setDelegate(&delegate);
        if (shown) {
            controller->webView()->resize(1000, 800);
            controller->webView()->show();
        }
        waitFor([&] { return delegate.ready > 0; });
    }

    // Loads the document with the caret on its third line, where the keystrokes go.
    void loadForTyping(const EditorDocument &document)
    {
        controller->load(document);
        controller->applyCommand(QStringLiteral("goToLine"),
                                 QVariantMap{{QStringLiteral("line"), 3}});
    }

    CountingDelegate delegate;
    std::unique_ptr<RichEditorController> controller;
};

void BM_ControllerToReady(benchmark::State &state)
{
    for (auto _ : state) {
        ReadyPage page(false);
        if (page.delegate.ready == 0)
            state.SkipWithError("no ready");
        state.PauseTiming();
        page.controller.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ControllerToReady)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_LoadDocumentUntilRendered(benchmark::State &state)
{
    const EditorDocument document = documentOfSize(state.range(0));
    ReadyPage page(false);
    for (auto _ : state) {
        page.controller->load(document);
        const int length =
            evaluate(page.controller->page(),
                     QStringLiteral("document.getElementById('editor-root').innerHTML.length"))
                .toInt();
        if (length < state.range(0) / 4)
            state.SkipWithError("document not rendered");
    }
    state.counters["json_bytes"] = double(document.jsonData().size());
}
BENCHMARK(BM_LoadDocumentUntilRendered)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

// From a real key press in the view to the decoded document arriving at the delegate.
void BM_KeystrokeToDocChanged(benchmark::State &state)
{
    const EditorDocument document = documentOfSize(state.range(0));
    ReadyPage page(true);
    page.loadForTyping(document);
    page.controller->focusEditor();
    QWidget *input = page.controller->webView()->focusProxy();
    input->setFocus();
    waitFor([&] {
        return evaluate(page.controller->page(),
                        QStringLiteral("document.activeElement.classList.contains('ProseMirror')"))
            .toBool();
    });
    for (auto _ : state) {
        const int before = page.delegate.documents;
        QTest::keyClick(input, Qt::Key_A);
        if (!waitFor([&] { return page.delegate.documents > before; }, 10000))
            state.SkipWithError("no docChanged");
    }
}
BENCHMARK(BM_KeystrokeToDocChanged)
    ->Arg(1 << 20)
    ->Arg(100 << 10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

// Continuous typing: 100 keystrokes 30 ms apart, driven inside the page so that no round trip
// to the native side spaces them. The page's main thread is watched throughout by a chain of
// zero-delay timers, which Chromium runs about every 4 ms when idle; a keystroke's sample is the
// longest stretch the page did not come back to the chain, from just before the keystroke to
// the next one: its transaction with the DOM update and selection report, or a docChanged post,
// whichever delays a frame more. A keystroke that takes longer than the interval is followed at
// once by the next, so lateness does not pile up across samples. The samples are upper bounds.
void BM_KeystrokePageWork(benchmark::State &state)
{
    const EditorDocument document = documentOfSize(state.range(0));
    ReadyPage page(true);
    page.loadForTyping(document);
    QWebEnginePage *webPage = page.controller->page();
    evaluate(webPage, QStringLiteral("0"));
    const QString typing = QStringLiteral(R"JS(
        ((count) => {
          const view = document.querySelector('.ProseMirror').editor.view;
          const interval = 30;
          const samples = [];
          window.__samples = null;
          let lastTick = performance.now();
          let longest = 0;
          const tick = () => {
            const now = performance.now();
            longest = Math.max(longest, now - lastTick);
            lastTick = now;
            return now;
          };
          const begin = performance.now() + interval;
          const keystroke = (index) => {
            tick();
            view.dispatch(view.state.tr.insertText('a'));
            setTimeout(() => {
              tick();
              const next = begin + (index + 1) * interval;
              const probe = () => {
                if (tick() < next) {
                  setTimeout(probe, 0);
                  return;
                }
                samples.push(longest);
                longest = 0;
                if (index + 1 < count) keystroke(index + 1);
                else window.__samples = samples;
              };
              setTimeout(probe, 0);
            }, 0);
          };
          const start = () => {
            if (tick() < begin) setTimeout(start, 0);
            else {
              longest = 0;
              keystroke(0);
            }
          };
          start();
          return true;
        })(%1)
    )JS");
    // The first keystrokes after a load compile the page's code paths; they are not counted.
    const auto typeAndWait = [&](int count) {
        evaluate(webPage, typing.arg(count));
        QVariant result;
        waitFor(
            [&] {
                result = evaluate(webPage, QStringLiteral("window.__samples"));
                return result.isValid() && !result.isNull();
            },
            60000);
        return result.toList();
    };
    typeAndWait(5);
    const int postsBefore = page.delegate.documents;
    std::vector<double> samples;
    for (auto _ : state) {
        for (const QVariant &sample : typeAndWait(100))
            samples.push_back(sample.toDouble());
        std::sort(samples.begin(), samples.end());
        state.SetIterationTime(samples.empty() ? 0 : samples.at(samples.size() / 2) / 1000.0);
    }
    if (samples.size() != 100) {
        state.SkipWithError("typing did not finish");
        return;
    }
    // The docChanged post on its own, as a blur runs it.
    const QVariant postMs = evaluate(webPage, QStringLiteral(R"JS(
        (() => {
          const editor = document.querySelector('.ProseMirror').editor;
          editor.view.dispatch(editor.state.tr.insertText('b'));
          const start = performance.now();
          editor.emit('blur', { editor, event: new FocusEvent('blur'), transaction: editor.state.tr });
          return performance.now() - start;
        })()
    )JS"));
    state.counters["docChanged_post_ms"] = postMs.toDouble();
    state.counters["posts_while_typing"] = page.delegate.documents - postsBefore;
    state.counters["median_ms"] = samples.at(samples.size() / 2);
    state.counters["p95_ms"] = samples.at(samples.size() * 95 / 100);
    state.counters["worst_ms"] = samples.back();
    state.counters["over_16ms"] =
        double(std::count_if(samples.cbegin(), samples.cend(), [](double ms) { return ms > 16; }));
}
BENCHMARK(BM_KeystrokePageWork)
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

} // namespace
