/*
 * Exercises DocxExporter::exportNote end to end. It first compares the fixed template parts string
 * for string, then writes exported packages to a temporary directory through Package and reads
 * entries back with unzip. Tests cover the part list and order, the title, subtitle and section
 * properties each option produces, and the core properties. The last test hands a rich document to
 * unzip, xmllint, the docx Python module and headless soffice, checking that outside readers
 * accept the package and keep its text in order.
 */
#include "Features/Export/DocxExporter.h"
#include "DocumentBuilders.h"
#include "ExternalTool.h"
#include "Features/Export/DateFormatting.h"
#include "Features/Export/DocxTemplates.h"
#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

const QString declaration =
    QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>");

// The opening and closing templates put the body on its own line inside w:body.
QString documentPart(const QString &body)
{
    return DocxTemplates::documentOpening + body + DocxTemplates::documentClosing;
}

// One exported package on disk, read back part by part with unzip.
class Package
{
public:
    // m_directory is declared before m_path, so it exists when m_path is built from it. If the
    // file cannot be opened, nothing is written and later reads find no package.
    explicit Package(const QByteArray &bytes)
        : m_path(m_directory.filePath(QStringLiteral("note.docx")))
    {
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    const QString &path() const { return m_path; }
    QString directory() const { return m_directory.path(); }

    // unzip -Z1 prints one name per line in archive order, which the tests compare exactly.
    QStringList entries() const
    {
        const ToolResult list = runTool(QStringLiteral("unzip"), {QStringLiteral("-Z1"), m_path});
        return QString::fromUtf8(list.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QString part(const QString &name) const
    {
        // unzip reads a name as a pattern, in which "[" opens a set.
        QString pattern = name;
        // So "[Content_Types].xml" becomes "[[]Content_Types].xml", where "[[]" matches only a
        // literal bracket.
        pattern.replace(QLatin1Char('['), QStringLiteral("[[]"));
        return QString::fromUtf8(
            runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), m_path, pattern}).output);
    }

private:
    // Removed along with the Package, together with the file and anything soffice writes beside
    // it.
    QTemporaryDir m_directory;
    QString m_path;
};

// Template parts are compared whole, while styles.xml is checked by line count and a few lines. In
// numbering.xml each entry's numId points at the abstract numbering given by its second value.
// Abstract numbering 0 uses bullets, and the last one uses decimal with "%9." at level 8. Level 0
// indents 720 twips, while level 8 indents 3600.
TEST(DocxExporterTest, FixedPartsAreExact)
{
    EXPECT_EQ(DocxTemplates::contentTypes(),
              declaration +
                  "\n<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                  "\n  <Default Extension=\"rels\" "
                  "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                  "\n  <Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                  "\n  <Override PartName=\"/word/document.xml\" "
                  "ContentType=\"application/"
                  "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
                  "\n  <Override PartName=\"/word/styles.xml\" "
                  "ContentType=\"application/"
                  "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
                  "\n  <Override PartName=\"/word/numbering.xml\" "
                  "ContentType=\"application/"
                  "vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml\"/>"
                  "\n  <Override PartName=\"/docProps/core.xml\" "
                  "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
                  "\n  <Override PartName=\"/docProps/app.xml\" "
                  "ContentType=\"application/"
                  "vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
                  "\n</Types>");
    EXPECT_EQ(DocxTemplates::rootRelationships(),
              declaration +
                  "\n<Relationships "
                  "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                  "\n  <Relationship Id=\"rId1\" "
                  "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                  "officeDocument\" Target=\"word/document.xml\"/>"
                  "\n  <Relationship Id=\"rId2\" "
                  "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
                  "core-properties\" Target=\"docProps/core.xml\"/>"
                  "\n  <Relationship Id=\"rId3\" "
                  "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                  "extended-properties\" Target=\"docProps/app.xml\"/>"
                  "\n</Relationships>");
    EXPECT_EQ(DocxTemplates::appProperties(),
              declaration + "\n<Properties "
                            "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                            "extended-properties\" "
                            "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                            "docPropsVTypes\">\n  <Application>Mossleaf</Application>\n  "
                            "<AppVersion>1.0</AppVersion>\n</Properties>");
    EXPECT_EQ(documentPart(QStringLiteral("<w:p></w:p>")),
              declaration +
                  "\n<w:document "
                  "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                  "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                  "relationships\">\n  <w:body>\n<w:p></w:p>\n  </w:body>\n</w:document>");
    // With no extra relationships, the slot between the numbering relationship and the closing tag
    // is left as an empty line.
    EXPECT_EQ(DocxTemplates::documentRelationships(QString()),
              declaration +
                  "\n<Relationships "
                  "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">\n"
                  "<Relationship Id=\"rId1\" "
                  "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                  "styles\" Target=\"styles.xml\"/>\n<Relationship Id=\"rId2\" "
                  "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                  "numbering\" Target=\"numbering.xml\"/>\n\n</Relationships>");

    const QStringList styles = DocxTemplates::styles().split(QLatin1Char('\n'));
    ASSERT_EQ(styles.size(), 45);
    EXPECT_EQ(styles[3], "    <w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Calibri\" "
                         "w:hAnsi=\"Calibri\"/><w:sz w:val=\"22\"/></w:rPr></w:rPrDefault>");
    EXPECT_EQ(styles[35], "    <w:rPr><w:b/><w:i/><w:sz w:val=\"22\"/></w:rPr>");
    EXPECT_EQ(styles[38], "    <w:pPr><w:ind w:left=\"360\"/><w:pBdr><w:left w:val=\"single\" "
                          "w:sz=\"12\" w:space=\"8\" w:color=\"999999\"/></w:pBdr></w:pPr>");
    EXPECT_EQ(styles[44], "</w:styles>");

    const QString numbering = DocxTemplates::numbering({{1, 0}, {2, 1}});
    EXPECT_TRUE(numbering.startsWith(
        declaration +
        "\n<w:numbering xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "\n  <w:abstractNum w:abstractNumId=\"0\">\n    <w:multiLevelType "
        "w:val=\"multilevel\"/>\n    <w:lvl w:ilvl=\"0\">\n  <w:start w:val=\"1\"/>\n  <w:numFmt "
        "w:val=\"bullet\"/>\n  <w:lvlText w:val=\"•\"/>\n  <w:lvlJc w:val=\"left\"/>\n  "
        "<w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr>\n</w:lvl><w:lvl w:ilvl=\"1\">"));
    EXPECT_TRUE(numbering.contains(
        "<w:lvl w:ilvl=\"8\">\n  <w:start w:val=\"1\"/>\n  <w:numFmt w:val=\"decimal\"/>\n  "
        "<w:lvlText w:val=\"%9.\"/>\n  <w:lvlJc w:val=\"left\"/>\n  <w:pPr><w:ind "
        "w:left=\"3600\" w:hanging=\"360\"/></w:pPr>\n</w:lvl>\n  </w:abstractNum>\n  "));
    EXPECT_TRUE(numbering.endsWith(
        "</w:abstractNum>\n  <w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num><w:num "
        "w:numId=\"2\"><w:abstractNumId w:val=\"1\"/></w:num>\n</w:numbering>"));
    // No entries means no w:num elements, only the blank line where they would go.
    EXPECT_TRUE(DocxTemplates::numbering({}).endsWith("</w:abstractNum>\n  \n</w:numbering>"));
}

// Even an empty note writes all eight parts in this order. With default options, the body holds
// just the escaped title as a Title paragraph and an A4 section of 11900 by 16840 twips with 1440
// margins. core.xml repeats the title, and the back-reference in the pattern makes created and
// modified the same UTC second.
TEST(DocxExporterTest, EmptyDocumentStillHasEveryPart)
{
    const Package package(
        DocxExporter::exportNote(QStringLiteral("A & <B>"), EditorDocument(), Note(), {}));
    EXPECT_EQ(package.entries(),
              (QStringList{"[Content_Types].xml", "_rels/.rels", "docProps/core.xml",
                           "docProps/app.xml", "word/styles.xml", "word/numbering.xml",
                           "word/_rels/document.xml.rels", "word/document.xml"}));
    EXPECT_EQ(package.part(QStringLiteral("word/document.xml")),
              documentPart(QStringLiteral(
                  "<w:p><w:pPr><w:pStyle w:val=\"Title\"/></w:pPr><w:r><w:t "
                  "xml:space=\"preserve\">A &amp; &lt;B&gt;</w:t></w:r></w:p><w:sectPr><w:pgSz "
                  "w:w=\"11900\" w:h=\"16840\"/><w:pgMar w:top=\"1440\" w:right=\"1440\" "
                  "w:bottom=\"1440\" w:left=\"1440\"/></w:sectPr>")));
    EXPECT_EQ(package.part(QStringLiteral("word/numbering.xml")), DocxTemplates::numbering({}));
    EXPECT_EQ(package.part(QStringLiteral("word/_rels/document.xml.rels")),
              DocxTemplates::documentRelationships(QString()));
    EXPECT_EQ(package.part(QStringLiteral("word/styles.xml")), DocxTemplates::styles());

    const QString core = package.part(QStringLiteral("docProps/core.xml"));
    EXPECT_TRUE(core.contains("<dc:title>A &amp; &lt;B&gt;</dc:title>\n  "
                              "<dc:creator>Mossleaf</dc:creator>\n  "
                              "<cp:lastModifiedBy>Mossleaf</cp:lastModifiedBy>"));
    const QRegularExpression stamps(QStringLiteral(
        "<dcterms:created xsi:type=\"dcterms:W3CDTF\">(\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ)"
        "</dcterms:created>\n  <dcterms:modified xsi:type=\"dcterms:W3CDTF\">\\1"
        "</dcterms:modified>\n</cp:coreProperties>$"));
    EXPECT_TRUE(stamps.match(core).hasMatch()) << core.toStdString();
}

TEST(DocxExporterTest, HeadLinesAndSectionFollowTheOptions)
{
    Note note;
    note.createdAt = Date::fromDateTime(QDateTime(QDate(2024, 1, 2), QTime(3, 4)));
    note.updatedAt = Date::fromDateTime(QDateTime(QDate(2025, 5, 6), QTime(7, 8)));
    // Exports an empty document with the given title, note and options, and returns document.xml
    // and core.xml.
    const auto body = [&](const QString &title, const std::optional<Note> &from,
                          const ExportOptions &options) {
        const Package package(DocxExporter::exportNote(title, EditorDocument(), from, options));
        return std::make_pair(package.part(QStringLiteral("word/document.xml")),
                              package.part(QStringLiteral("docProps/core.xml")));
    };
    const QString subtitle = QStringLiteral("<w:p><w:pPr><w:pStyle w:val=\"Subtitle\"/></w:pPr>"
                                            "<w:r><w:t xml:space=\"preserve\">");

    // An empty title writes no Title paragraph, and core.xml falls back to a fixed title. With
    // includeDates, the subtitle joins the formatted created and updated times.
    const auto [dated, datedCore] = body(QString(), note, {.includeDates = true});
    EXPECT_FALSE(dated.contains("w:val=\"Title\""));
    EXPECT_TRUE(datedCore.contains("<dc:title>Mossleaf Document</dc:title>"));
    EXPECT_TRUE(dated.contains(subtitle + "생성: " + DateFormatting::format(note.createdAt) +
                               "  ·  수정: " + DateFormatting::format(note.updatedAt) +
                               "</w:t></w:r></w:p>"));

    // Without a note there are no dates to show, so includeDates adds no subtitle.
    const auto [noNote, noNoteCore] =
        body(QStringLiteral("T"), std::nullopt, {.includeDates = true});
    EXPECT_FALSE(noNote.contains("Subtitle"));

    // An author made only of a space still counts: it appears in the subtitle and as dc:creator
    // exactly as given.
    const auto [author, authorCore] =
        body(QStringLiteral("T"), note, {.author = QStringLiteral(" ")});
    EXPECT_TRUE(author.contains(subtitle + "작성자:  </w:t></w:r></w:p>"));
    EXPECT_TRUE(authorCore.contains("<dc:creator> </dc:creator>"));

    // Letter is 12240 by 15840 twips and wide margins are 2160. The header and footer option adds
    // a centred paragraph just before the section properties.
    const auto [paged, pagedCore] = body(QStringLiteral("T"), note,
                                         {.pageSize = ExportPageSize::letter,
                                          .margins = ExportMargins::wide,
                                          .includeHeaderFooter = true});
    EXPECT_TRUE(paged.endsWith(
        "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:t "
        "xml:space=\"preserve\">Mossleaf</w:t></w:r></w:p><w:sectPr><w:pgSz w:w=\"12240\" "
        "w:h=\"15840\"/><w:pgMar w:top=\"2160\" w:right=\"2160\" w:bottom=\"2160\" "
        "w:left=\"2160\"/></w:sectPr>\n  </w:body>\n</w:document>"));
}

// Holds one block of each kind, with numbered words in reading order so the converted text can be
// checked for order. The last paragraph holds markup and a U+0001 that escaping must drop.
EditorDocument richDocument()
{
    return EditorDocument({
        block("heading", {textRun("첫째 제목")}, {{"level", 1}}),
        block("paragraph",
              {textRun("둘째 "),
               textRun("링크", {mark("link", {{"href", "https://example.com/a?b=1&c=2"}})})}),
        block("bulletList",
              {block("listItem",
                     {paragraph("셋째 항목"),
                      block("orderedList", {block("listItem", {paragraph("넷째 번호")})})})}),
        block("blockquote", {paragraph("다섯째 인용"),
                             block("heading", {textRun("인용 속 제목")}, {{"level", 2}})}),
        block("table", {block("tableRow", {block("tableHeader", {paragraph("여섯째")}),
                                           block("tableCell", {paragraph("일곱째")})}),
                        block("tableRow")}),
        block("codeBlock", {textRun("여덟째 코드\n두 번째 줄")}),
        block("taskList", {block("taskItem", {paragraph("아홉째 할 일")}, {{"checked", true}})}),
        paragraph(QStringLiteral("열째 <w:p> \x01 끝")),
    });
}

// unzip -t tests the archive's integrity, and xmllint parses every part. The Python script prints
// each paragraph's style name, whether it has numbering, and its text, followed by each external
// relationship.
TEST(DocxExporterTest, OutsideReadersOpenThePackage)
{
    const Package package(DocxExporter::exportNote(QStringLiteral("문서 제목"), richDocument(),
                                                   Note(), {.author = QStringLiteral("홍길동")}));
    const ToolResult test =
        runTool(QStringLiteral("unzip"), {QStringLiteral("-t"), package.path()});
    EXPECT_EQ(test.exitCode, 0) << test.output.toStdString();
    for (const QString &entry : package.entries()) {
        const ToolResult lint =
            runTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("-")},
                    package.part(entry).toUtf8());
        EXPECT_EQ(lint.exitCode, 0) << entry.toStdString() << lint.errors.toStdString();
    }

    const char script[] = R"PY(
import sys, docx
document = docx.Document(sys.argv[1])
for paragraph in document.paragraphs:
    numbered = paragraph._p.pPr is not None and paragraph._p.pPr.numPr is not None
    print(paragraph.style.name, '|', 'numbered' if numbered else '-', '|', paragraph.text)
for relationship in document.part.rels.values():
    if relationship.is_external:
        print('external', relationship.reltype.rsplit('/', 1)[-1], relationship.target_ref)
)PY";
    const ToolResult python =
        runTool(debianPython, {QStringLiteral("-c"), QString::fromUtf8(script), package.path()});
    ASSERT_EQ(python.exitCode, 0) << python.errors.toStdString();
    const QString read = QString::fromUtf8(python.output);
    // A task item comes back as Normal with the box prefix in its text, while list paragraphs are
    // Normal but carry numbering.
    for (const char *line :
         {"Title | - | 문서 제목", "Subtitle | - | 작성자: 홍길동", "Heading 1 | - | 첫째 제목",
          "Normal | numbered | 셋째 항목", "Normal | numbered | 넷째 번호",
          "Quote | - | 다섯째 인용", "Heading 2 | - | 인용 속 제목", "Normal | - | ☑  아홉째 할 일",
          "external hyperlink https://example.com/a?b=1&c=2"}) {
        EXPECT_TRUE(read.contains(QString::fromUtf8(line))) << line << "\n" << read.toStdString();
    }

    // -env:UserInstallation keeps soffice's profile inside the temporary directory. The text
    // conversion is written beside note.docx as note.txt.
    const ToolResult office = runTool(
        QStringLiteral("soffice"),
        {QStringLiteral("-env:UserInstallation=file://") + package.directory() + "/profile",
         QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("txt:Text"),
         QStringLiteral("--outdir"), package.directory(), package.path()});
    ASSERT_EQ(office.exitCode, 0) << office.errors.toStdString();
    QFile text(QDir(package.directory()).filePath(QStringLiteral("note.txt")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QString converted = QString::fromUtf8(text.readAll());
    // Each word is searched from where the previous one was found, so they must appear in this
    // order. The last word has two spaces because the U+0001 between them was dropped.
    qsizetype from = 0;
    for (const char *word :
         {"문서 제목", "첫째", "둘째", "링크", "셋째", "넷째", "다섯째", "인용 속 제목", "여섯째",
          "일곱째", "여덟째", "두 번째 줄", "아홉째", "열째 <w:p>  끝"}) {
        const qsizetype at = converted.indexOf(QString::fromUtf8(word), from);
        EXPECT_GE(at, from) << word << "\n" << converted.toStdString();
        // A missing word leaves from unchanged, so it cannot shift where later words are looked
        // for.
        if (at >= 0)
            from = at;
    }
}

} // namespace
} // namespace mossleaf
