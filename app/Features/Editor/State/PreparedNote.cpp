/*
 * Turns a stored note into what a pane shows. A diagram's bytes are decoded as UTF-8 SVG text. A
 * text note's JSON body becomes an EditorDocument, or, when decoding throws, a document built from
 * its plain text. bodyDecoded records whether the stored body could be read.
 */
#include "Features/Editor/State/PreparedNote.h"

#include "Document/JSONCodingError.h"

#include <QLoggingCategory>
#include <QStringDecoder>

namespace mossleaf {

namespace {

Q_LOGGING_CATEGORY(preparedNoteLog, "com.mossleaf.app.editor")

} // namespace

PreparedNote PreparedNote::prepare(const Note &note)
{
    PreparedNote prepared{note, std::nullopt, true, QString()};
    if (note.kind == NoteKind::diagram) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString svg = decoder.decode(note.documentJSON);
        // Invalid UTF-8 leaves svgText empty and no document.
        prepared.bodyDecoded = !decoder.hasError();
        if (prepared.bodyDecoded)
            prepared.svgText = svg;
        return prepared;
    }
    try {
        prepared.document = EditorDocument::decode(note.documentJSON);
    } catch (const JSONCodingError &error) {
        qCWarning(preparedNoteLog)
            << "note body not decoded, shown from its plain text:" << error.detail();
        prepared.document = EditorDocument::fromPlainText(note.plainText);
        prepared.bodyDecoded = false;
    }
    return prepared;
}

} // namespace mossleaf
