#pragma once

#include <QFuture>
#include <QObject>
#include <QString>

namespace mossleaf {

struct EditorDocument;

// Renders a document to the inner HTML of the editor page, as the page itself shows it. One
// renderer serves one export and lives on the GUI thread.
class BodyHTMLRenderer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Called once, on the GUI thread. The future always finishes: with the HTML, or failed when
    // the page cannot render the document in time.
    virtual QFuture<QString> renderBodyHTML(const EditorDocument &document, bool isDark) = 0;
};

} // namespace mossleaf
