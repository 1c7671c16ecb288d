#pragma once

#include <QByteArray>

namespace mossleaf {

// A document in the form the page writes it, with every node and mark kind the stored
// vocabulary names: it must come back from the page byte for byte.
inline const QByteArray everyKindDocument = QByteArrayLiteral(
    R"({"content":[)"
    R"({"attrs":{"level":1},"content":[{"text":"제목","type":"text"}],"type":"heading"},)"
    R"({"content":[{"text":"plain ","type":"text"},)"
    R"({"marks":[{"type":"bold"}],"text":"bold","type":"text"},)"
    R"({"marks":[{"type":"italic"}],"text":"italic","type":"text"},)"
    R"({"marks":[{"type":"underline"}],"text":"underline","type":"text"},)"
    R"({"marks":[{"type":"strike"}],"text":"strike","type":"text"},)"
    R"({"marks":[{"type":"code"}],"text":"code","type":"text"},)"
    R"({"marks":[{"attrs":{"class":null,"href":"https:\/\/example.com\/a","rel":"noopener noreferrer nofollow","target":"_blank","title":null},"type":"link"}],"text":"link","type":"text"},)"
    R"({"marks":[{"attrs":{"color":"#ff0000","fontFamily":"serif","fontSize":"18pt"},"type":"textStyle"}],"text":"styled","type":"text"},)"
    R"({"marks":[{"attrs":{"color":"#ffff00"},"type":"highlight"}],"text":"marked","type":"text"},)"
    R"({"marks":[{"type":"subscript"}],"text":"2","type":"text"},)"
    R"({"marks":[{"type":"superscript"}],"text":"3","type":"text"},)"
    R"({"type":"hardBreak"},{"text":"다음 줄","type":"text"}],"type":"paragraph"},)"
    R"({"content":[{"content":[{"content":[{"text":"bullet","type":"text"}],"type":"paragraph"}],"type":"listItem"}],"type":"bulletList"},)"
    R"({"attrs":{"start":3,"type":null},"content":[{"content":[{"content":[{"text":"third","type":"text"}],"type":"paragraph"}],"type":"listItem"}],"type":"orderedList"},)"
    R"({"content":[{"attrs":{"checked":true},"content":[{"content":[{"text":"done","type":"text"}],"type":"paragraph"}],"type":"taskItem"},)"
    R"({"attrs":{"checked":false},"content":[{"content":[{"text":"todo","type":"text"}],"type":"paragraph"}],"type":"taskItem"}],"type":"taskList"},)"
    R"({"content":[{"content":[{"text":"quoted","type":"text"}],"type":"paragraph"}],"type":"blockquote"},)"
    R"({"attrs":{"language":"cpp"},"content":[{"text":"int x = 1;\nreturn x;","type":"text"}],"type":"codeBlock"},)"
    R"({"type":"horizontalRule"},)"
    R"({"content":[{"content":[)"
    R"({"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"H1","type":"text"}],"type":"paragraph"}],"type":"tableHeader"},)"
    R"({"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"H2","type":"text"}],"type":"paragraph"}],"type":"tableHeader"}],"type":"tableRow"},)"
    R"({"content":[)"
    R"({"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"c1","type":"text"}],"type":"paragraph"}],"type":"tableCell"},)"
    R"({"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"c2","type":"text"}],"type":"paragraph"}],"type":"tableCell"}],"type":"tableRow"}],"type":"table"},)"
    R"({"content":[{"content":[{"text":"요약","type":"text"}],"type":"detailsSummary"},)"
    R"({"content":[{"content":[{"text":"숨은 내용","type":"text"}],"type":"paragraph"}],"type":"detailsContent"}],"type":"details"},)"
    R"({"attrs":{"alt":"dot","height":null,"src":"data:image\/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==","title":null,"width":null},"type":"image"},)"
    R"({"attrs":{"attachmentId":"A1B2","fileName":"report.pdf","mimeType":"application\/pdf"},"type":"fileAttachment"},)"
    R"({"content":[{"text":"끝","type":"text"}],"type":"paragraph"})"
    R"(],"schemaVersion":1,"type":"doc"})");

} // namespace mossleaf
