#pragma once

#include "Features/Editor/WebView/RichEditorController.h"
#include "RecordingDelegate.h"

#include <QString>
#include <QVariant>
#include <QWebEnginePage>
#include <gtest/gtest.h>

#include <memory>

namespace mossleaf {

// Evaluates a script in the page after every script sent before it and returns its result.
QVariant evaluateIn(QWebEnginePage *page, const QString &script);

// A real editor page in Qt WebEngine, shown on the offscreen platform, with a recording
// delegate attached and "ready" already received.
class PageFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Evaluates a script in the page after every call sent before it, and returns its result.
    QVariant evaluate(const QString &script);
    // Loads a document given as JSON text and waits until the page has taken it.
    void loadJson(const QByteArray &json);
    // Selects a range of the page's document positions.
    void select(int from, int to);
    // Selects the table cells from the one at `anchorCell` to the one at `headCell`.
    void selectCells(int anchorCell, int headCell);
    // The document the page reports next after `after` events.
    std::optional<EditorDocument> nextDocument(qsizetype after);

    std::unique_ptr<RichEditorController> controller;
    RecordingDelegate delegate;
};

} // namespace mossleaf
