/*
 * Holds the fixed XML parts of a DOCX package and builds its variable parts as text. Each fixed
 * part is a function-local static, built on its first call and returned by reference after that.
 * Every part starts with the shared XML declaration. The numbering part always defines bullet list
 * 0 and decimal list 1, each with nine levels, and adds one instance per entry given. The document
 * relationships part takes rId1 for styles and rId2 for numbering, so any hyperlink elements
 * passed in need other ids.
 */
#include "Features/Export/DocxTemplates.h"

#include "Features/Export/XML.h"

namespace mossleaf {

namespace {

// Has no trailing newline; each template below begins its own text with "\n".
const QLatin1String declaration(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)");

// Builds nine w:lvl elements, for ilvl 0 through 8, the range WordprocessingML allows. Numbered
// levels use the placeholder of their own level, so level 0 reads "%1." and level 2 reads "%3.".
// Bullet levels use the same bullet at every depth. The indent is in twentieths of a point, 720 +
// 360 × level: level 0 gives 720 and level 2 gives 1440. The hanging 360 puts the marker 360 to
// the left of the text.
QString levels(const char *format, bool numbered)
{
    QString result;
    for (int level = 0; level <= 8; ++level) {
        const QString label =
            numbered ? QString(QLatin1Char('%') + QString::number(level + 1) + QLatin1Char('.'))
                     : QStringLiteral("•");
        result += QLatin1String("<w:lvl w:ilvl=\"") + QString::number(level) +
                  QLatin1String("\">\n  <w:start w:val=\"1\"/>\n  <w:numFmt w:val=\"") +
                  QLatin1String(format) + QLatin1String("\"/>\n  <w:lvlText w:val=\"") + label +
                  QLatin1String("\"/>\n  <w:lvlJc w:val=\"left\"/>\n  <w:pPr><w:ind w:left=\"") +
                  QString::number(720 + 360 * level) +
                  QLatin1String("\" w:hanging=\"360\"/></w:pPr>\n</w:lvl>");
    }
    return result;
}

} // namespace

// Carries its own copy of the XML declaration and binds the w and r prefixes. It stops inside
// w:body so that body paragraphs can follow it directly.
const QLatin1String DocxTemplates::documentOpening(
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document "
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">\n  "
    "<w:body>\n");

const QLatin1String DocxTemplates::documentClosing("\n  </w:body>\n</w:document>");

// The Type value that a hyperlink Relationship element in the document relationships part carries.
const QLatin1String DocxTemplates::hyperlinkRelationshipType(
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink");

// The rels and xml defaults cover every part not overridden. The five overrides name each part the
// exporter writes apart from the relationship files.
const QString &DocxTemplates::contentTypes()
{
    static const QString text = declaration + QLatin1String(R"(
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
  <Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
  <Default Extension="xml" ContentType="application/xml"/>
  <Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>
  <Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>
  <Override PartName="/word/numbering.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml"/>
  <Override PartName="/docProps/core.xml" ContentType="application/vnd.openxmlformats-package.core-properties+xml"/>
  <Override PartName="/docProps/app.xml" ContentType="application/vnd.openxmlformats-officedocument.extended-properties+xml"/>
</Types>)");
    return text;
}

// Package-level ids, separate from the rId values in word/_rels/document.xml.rels, so rId1 here
// does not clash with the styles relationship there.
const QString &DocxTemplates::rootRelationships()
{
    static const QString text = declaration + QLatin1String(R"(
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
  <Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>
  <Relationship Id="rId2" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="docProps/core.xml"/>
  <Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties" Target="docProps/app.xml"/>
</Relationships>)");
    return text;
}

const QString &DocxTemplates::appProperties()
{
    static const QString text = declaration + QLatin1String(R"(
<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties" xmlns:vt="http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes">
  <Application>Mossleaf</Application>
  <AppVersion>1.0</AppVersion>
</Properties>)");
    return text;
}

// Sizes are in half-points, so the default 22 is 11 pt and Title's 56 is 28 pt. Paragraphs must
// refer to these exact styleId values: Title, Subtitle, Heading1 through Heading6, Quote and
// Hyperlink.
const QString &DocxTemplates::styles()
{
    static const QString text = declaration + QLatin1String(R"(
<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">
  <w:docDefaults>
    <w:rPrDefault><w:rPr><w:rFonts w:ascii="Calibri" w:hAnsi="Calibri"/><w:sz w:val="22"/></w:rPr></w:rPrDefault>
  </w:docDefaults>
  <w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>
  <w:style w:type="paragraph" w:styleId="Title"><w:name w:val="Title"/><w:basedOn w:val="Normal"/>
    <w:pPr><w:spacing w:after="240"/></w:pPr>
    <w:rPr><w:b/><w:sz w:val="56"/></w:rPr>
  </w:style>
  <w:style w:type="paragraph" w:styleId="Subtitle"><w:name w:val="Subtitle"/><w:basedOn w:val="Normal"/>
    <w:rPr><w:color w:val="666666"/><w:sz w:val="20"/><w:i/></w:rPr>
  </w:style>
  <w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/><w:basedOn w:val="Normal"/>
    <w:pPr><w:spacing w:before="360" w:after="160"/><w:outlineLvl w:val="0"/></w:pPr>
    <w:rPr><w:b/><w:sz w:val="40"/></w:rPr>
  </w:style>
  <w:style w:type="paragraph" w:styleId="Heading2"><w:name w:val="heading 2"/><w:basedOn w:val="Normal"/>
    <w:pPr><w:spacing w:before="320" w:after="140"/><w:outlineLvl w:val="1"/></w:pPr>
    <w:rPr><w:b/><w:sz w:val="34"/></w:rPr>
  </w:style>
  <w:style w:type="paragraph" w:styleId="Heading3"><w:name w:val="heading 3"/><w:basedOn w:val="Normal"/>
    <w:pPr><w:spacing w:before="280" w:after="120"/><w:outlineLvl w:val="2"/></w:pPr>
    <w:rPr><w:b/><w:sz w:val="28"/></w:rPr>
  </w:style>
  <w:style w:type="paragraph" w:styleId="Heading4"><w:name w:val="heading 4"/><w:basedOn w:val="Normal"/>
    <w:pPr><w:spacing w:before="240" w:after="100"/><w:outlineLvl w:val="3"/></w:pPr>
    <w:rPr><w:b/><w:sz w:val="26"/></w:rPr>
  </w:style>
  <w:style w:type="paragraph" w:styleId="Heading5"><w:name w:val="heading 5"/><w:basedOn w:val="Normal"/>
    <w:pPr><w:spacing w:before="220" w:after="90"/><w:outlineLvl w:val="4"/></w:pPr>
    <w:rPr><w:b/><w:sz w:val="24"/></w:rPr>
  </w:style>
  <w:style w:type="paragraph" w:styleId="Heading6"><w:name w:val="heading 6"/><w:basedOn w:val="Normal"/>
    <w:pPr><w:spacing w:before="200" w:after="80"/><w:outlineLvl w:val="5"/></w:pPr>
    <w:rPr><w:b/><w:i/><w:sz w:val="22"/></w:rPr>
  </w:style>
  <w:style w:type="paragraph" w:styleId="Quote"><w:name w:val="Quote"/><w:basedOn w:val="Normal"/>
    <w:pPr><w:ind w:left="360"/><w:pBdr><w:left w:val="single" w:sz="12" w:space="8" w:color="999999"/></w:pBdr></w:pPr>
    <w:rPr><w:i/><w:color w:val="555555"/></w:rPr>
  </w:style>
  <w:style w:type="character" w:styleId="Hyperlink"><w:name w:val="Hyperlink"/>
    <w:rPr><w:color w:val="0563C1"/><w:u w:val="single"/></w:rPr>
  </w:style>
</w:styles>)");
    return text;
}

// An empty title or author falls back to a fixed default before escaping. The resulting creator
// fills both dc:creator and cp:lastModifiedBy.
QString DocxTemplates::coreProperties(const QString &title, const QString &author,
                                      const QString &nowIso8601)
{
    const QString escapedTitle =
        XML::escape(title.isEmpty() ? QStringLiteral("Mossleaf Document") : title);
    const QString creator = XML::escape(author.isEmpty() ? QStringLiteral("Mossleaf") : author);
    // Escaped like the other values, the one time string fills both dcterms:created and
    // dcterms:modified.
    const QString now = XML::escape(nowIso8601);
    return declaration +
           QLatin1String("\n<cp:coreProperties "
                         "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/"
                         "core-properties\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                         "xmlns:dcterms=\"http://purl.org/dc/terms/\" "
                         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n  <dc:title>") +
           escapedTitle + QLatin1String("</dc:title>\n  <dc:creator>") + creator +
           QLatin1String("</dc:creator>\n  <cp:lastModifiedBy>") + creator +
           QLatin1String("</cp:lastModifiedBy>\n  <dcterms:created "
                         "xsi:type=\"dcterms:W3CDTF\">") +
           now +
           QLatin1String("</dcterms:created>\n  <dcterms:modified xsi:type=\"dcterms:W3CDTF\">") +
           now + QLatin1String("</dcterms:modified>\n</cp:coreProperties>");
}

// Only abstract definitions 0 (bullets) and 1 (decimal) exist here. An entry (3, 1), for example,
// becomes w:num 3 pointing at the decimal list. An empty list still yields both definitions, with
// no instances.
QString DocxTemplates::numbering(const QList<std::pair<qint64, qint64>> &entries)
{
    // Static, so the two level blocks are built once and then reused on every call.
    static const QString bulletLevels = levels("bullet", false);
    static const QString decimalLevels = levels("decimal", true);
    QString instances;
    for (const auto &[numId, abstractNumId] : entries) {
        instances += QLatin1String("<w:num w:numId=\"") + QString::number(numId) +
                     QLatin1String("\"><w:abstractNumId w:val=\"") +
                     QString::number(abstractNumId) + QLatin1String("\"/></w:num>");
    }
    return declaration +
           QLatin1String("\n<w:numbering "
                         "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/"
                         "main\">\n  <w:abstractNum w:abstractNumId=\"0\">\n    "
                         "<w:multiLevelType w:val=\"multilevel\"/>\n    ") +
           bulletLevels +
           QLatin1String("\n  </w:abstractNum>\n  <w:abstractNum w:abstractNumId=\"1\">\n    "
                         "<w:multiLevelType w:val=\"multilevel\"/>\n    ") +
           decimalLevels + QLatin1String("\n  </w:abstractNum>\n  ") + instances +
           QLatin1String("\n</w:numbering>");
}

// The hyperlink elements are inserted verbatim, with no escaping, between the fixed relationships
// and the closing tag.
QString DocxTemplates::documentRelationships(const QString &hyperlinkElements)
{
    return declaration +
           QLatin1String(
               "\n<Relationships "
               "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">\n"
               "<Relationship Id=\"rId1\" "
               "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
               "styles\" Target=\"styles.xml\"/>\n<Relationship Id=\"rId2\" "
               "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
               "numbering\" Target=\"numbering.xml\"/>\n") +
           hyperlinkElements + QLatin1String("\n</Relationships>");
}

} // namespace mossleaf
