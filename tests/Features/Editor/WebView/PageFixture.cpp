/*
 * Builds each page test around one RichEditorController. SetUp creates it, attaches the fixture's
 * RecordingDelegate, shows its view and blocks until the page posts ready. TearDown drops it, so
 * the next test starts from a fresh page. The helpers send their scripts through evaluateIn, which
 * waits for each script's result, so calls made one after another reach the page in the order they
 * were made.
 */
#include "PageFixture.h"

#include "Features/Editor/WebView/RichEditorWebView.h"

#include "PageScript.h"
#include "WaitFor.h"

#include <QWebEnginePage>

namespace mossleaf {

void PageFixture::SetUp()
{
    controller = std::make_unique<RichEditorController>();
    controller->setDelegate(&delegate);
    // The view is sized and shown so the page lays out its content as it would on screen.
    controller->webView()->resize(900, 700);
    controller->webView()->show();
    // Waits up to 20 seconds for ready. A failed ASSERT in SetUp stops the test before its body
    // runs.
    ASSERT_NE(delegate.waitFor(RecordingDelegate::Kind::ready, 0, 20000), nullptr)
        << "the editor page never posted ready";
}

void PageFixture::TearDown()
{
    controller.reset();
}

QVariant evaluateIn(QWebEnginePage *page, const QString &script)
{
    const std::optional<QVariant> result = runScript(page, script);
    // On failure the script text is printed and an invalid QVariant is returned, so callers read
    // it as false, 0 or an empty string.
    EXPECT_TRUE(result) << script.toStdString();
    return result.value_or(QVariant());
}

QVariant PageFixture::evaluate(const QString &script)
{
    return evaluateIn(controller->page(), script);
}

void PageFixture::loadJson(const QByteArray &json)
{
    controller->load(EditorDocument::decode(json));
    // Evaluating a trivial script returns only after the page has run the load sent before it, so
    // later scripts see the new document.
    evaluate(QStringLiteral("0"));
}

void PageFixture::select(int from, int to)
{
    evaluate(QStringLiteral("document.querySelector('.ProseMirror').editor.commands"
                            ".setTextSelection({ from: %1, to: %2 })")
                 .arg(from)
                 .arg(to));
}

void PageFixture::selectCells(int anchorCell, int headCell)
{
    evaluate(QStringLiteral("document.querySelector('.ProseMirror').editor.commands"
                            ".setCellSelection({ anchorCell: %1, headCell: %2 })")
                 .arg(anchorCell)
                 .arg(headCell));
}

std::optional<EditorDocument> PageFixture::nextDocument(qsizetype after)
{
    const RecordingDelegate::Event *event =
        delegate.waitFor(RecordingDelegate::Kind::document, after);
    if (!event)
        return std::nullopt;
    // Copies the document out of the recorded event.
    return event->document;
}

} // namespace mossleaf
