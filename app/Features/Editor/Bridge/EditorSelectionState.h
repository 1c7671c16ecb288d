#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace mossleaf {

// The selection in the page and what is in effect at it. Default values are the state of a pane
// whose page has reported nothing yet.
struct EditorSelectionState
{
    qint64 from = 0;
    qint64 to = 0;
    bool empty = true;
    qint64 line = 1;
    qint64 column = 1;
    QString selectedText;
    QList<QString> activeMarks;
    QString activeBlockType = QStringLiteral("paragraph");
    std::optional<qint64> headingLevel = std::nullopt;
    std::optional<QString> codeBlockLanguage = std::nullopt;
    std::optional<QString> linkHref = std::nullopt;
    std::optional<QString> textColor = std::nullopt;
    std::optional<QString> fontSize = std::nullopt;
    std::optional<QString> fontFamily = std::nullopt;
    std::optional<QString> highlightColor = std::nullopt;

    // Reads the payload's JSON text; throws JSONCodingError.
    static EditorSelectionState decode(const QByteArray &json);

    bool operator==(const EditorSelectionState &other) const = default;
};

} // namespace mossleaf
