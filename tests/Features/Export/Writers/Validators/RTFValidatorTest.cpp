/*
 * Checks RTFExporter output by converting it with LibreOffice, run headless through runWriterTool,
 * and reading what comes back. convertWithLibreOffice writes the RTF into a temporary folder,
 * converts it there and returns the first other note.* file as text, so each test reads converted
 * plain text or HTML; an empty string means the conversion failed. One test checks that Korean
 * text, RTF control characters and a character outside the Basic Multilingual Plane come back in
 * order. The other checks inline styles, colour, lists and tables in the HTML, and that the RTFD
 * package carries the same bytes.
 */
#include "Features/Export/RTFExporter.h"

#include "WriterTool.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

// What LibreOffice makes of an RTF file when it converts it to the given format.
QString convertWithLibreOffice(const QByteArray &rtf, const QString &format)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("note.rtf")));
    file.open(QIODevice::WriteOnly);
    file.write(rtf);
    file.close();
    // A profile of its own, so the test never touches or waits on the user's.
    const QString profile =
        QUrl::fromLocalFile(folder.filePath(QStringLiteral("profile"))).toString();
    // LibreOffice writes the result next to note.rtf, in the same temporary folder and under the
    // same base name with the new extension.
    const auto result =
        runWriterTool(QStringLiteral("soffice"),
                      {QStringLiteral("-env:UserInstallation=") + profile,
                       QStringLiteral("--headless"), QStringLiteral("--convert-to"), format,
                       QStringLiteral("--outdir"), folder.path(), file.fileName()});
    // runWriterTool gives nullopt when soffice cannot start, times out or exits non-zero, and the
    // empty string then fails the callers' assertions.
    if (!result)
        return QString();
    QDir out(folder.path());
    const QStringList made = out.entryList({QStringLiteral("note.*")}, QDir::Files);
    // The input note.rtf matches the same pattern, so it is passed over; the first remaining file
    // is taken as the converted output.
    for (const QString &name : made) {
        if (name == QStringLiteral("note.rtf"))
            continue;
        QFile converted(out.filePath(name));
        converted.open(QIODevice::ReadOnly);
        return QString::fromUtf8(converted.readAll());
    }
    return QString();
}

TEST(RTFValidatorTest, LibreOfficeReadsTheKoreanTextInOrder)
{
    // Braces and the backslash are RTF control characters, and the emoji needs a surrogate pair,
    // so an escaping mistake would garble exactly these.
    const QString html = QStringLiteral(
        "<h1>회의록</h1><p>첫째 줄 {중괄호} \\역슬래시</p><p>둘째 \U0001F600 끝</p>");
    const QString text = convertWithLibreOffice(RTFExporter::rtfData(html),
                                                QStringLiteral("txt:Text (encoded):UTF8"));
    const QStringList expected{QStringLiteral("회의록"),
                               QStringLiteral("첫째 줄 {중괄호} \\역슬래시"),
                               QStringLiteral("둘째 \U0001F600 끝")};
    // Each search starts where the previous match ended, so the lines must appear in this order,
    // though other text may lie between them.
    qsizetype from = 0;
    for (const QString &line : expected) {
        const qsizetype at = text.indexOf(line, from);
        ASSERT_GE(at, 0) << line.toStdString() << "\n" << text.toStdString();
        from = at + line.size();
    }
}

// Whether the text sits inside an element of the tag, however font elements nest around it.
bool insideTag(const QString &html, const QString &tag, const QString &text)
{
    // Only the first occurrence of text is checked, and only bare tags without attributes match.
    // Example: for 빨강 after "<b>굵게</b>", the last <b> lies before the last </b>, so it is not
    // inside.
    const qsizetype at = html.indexOf(text);
    if (at < 0)
        return false;
    const qsizetype opened = html.lastIndexOf(QLatin1Char('<') + tag + QLatin1Char('>'), at);
    const qsizetype closed = html.lastIndexOf(QStringLiteral("</") + tag + QLatin1Char('>'), at);
    return opened >= 0 && opened > closed;
}

TEST(RTFValidatorTest, LibreOfficeKeepsFormattingListsAndTables)
{
    const QString html = QStringLiteral(
        "<p><b>굵게</b> <i>기울임</i> <u>밑줄</u> <s>취소선</s> "
        "<span style=\"color:#ff0000\">빨강</span></p>"
        "<ul><li>하나</li><li>둘</li></ul>"
        "<table "
        "border=\"1\"><tr><td>가</td><td>나</td></tr><tr><td>다</td><td>라</td></tr></table>");
    const QByteArray rtf = RTFExporter::rtfData(html);
    // Lower-cased so tag names and the colour match however LibreOffice cases them.
    const QString out = convertWithLibreOffice(rtf, QStringLiteral("html")).toLower();
    ASSERT_FALSE(out.isEmpty());
    // The input's s element is expected back as strike in LibreOffice's HTML.
    const struct
    {
        const char *tag;
        QString text;
    } styles[] = {{"b", QStringLiteral("굵게")},
                  {"i", QStringLiteral("기울임")},
                  {"u", QStringLiteral("밑줄")},
                  {"strike", QStringLiteral("취소선")}};
    for (const auto &style : styles) {
        EXPECT_TRUE(insideTag(out, QString::fromLatin1(style.tag), style.text))
            << style.tag << "\n"
            << out.toStdString();
        // The words after it are not caught up in it.
        EXPECT_FALSE(insideTag(out, QString::fromLatin1(style.tag), QStringLiteral("빨강")))
            << style.tag;
    }
    // The span colour must survive as the same hex value; either list kind is accepted.
    EXPECT_TRUE(out.contains(QStringLiteral("#ff0000")));
    EXPECT_TRUE(out.contains(QStringLiteral("<ul")) || out.contains(QStringLiteral("<ol")));
    // Two rows of two cells each; only the first and last cell texts are looked for.
    EXPECT_EQ(out.count(QStringLiteral("<tr")), 2);
    EXPECT_EQ(out.count(QStringLiteral("<td")), 4);
    for (const QString &cell : {QStringLiteral("가"), QStringLiteral("라")})
        EXPECT_TRUE(out.contains(cell));

    // The package's document is the same file, so it reads the same.
    EXPECT_EQ(RTFExporter::rtfdPackage(html).files.value(QStringLiteral("TXT.rtf")), rtf);
}

} // namespace
} // namespace mossleaf
