/*
 * Checks include layering against the table in app/Layers.txt, where each line names a folder
 * pattern, then the folder patterns it may include, with "!" marking ones it may not. Each .h and
 * .cpp under app and widget takes the first row whose pattern matches its folder. Every quoted
 * include with a directory part must then name the file's own folder, or a folder that row allows
 * and does not exclude. The test also needs more than 100 files checked, so a scan that finds
 * almost nothing fails.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Every path below is built from this root, which the MOSSLEAF_SOURCE_DIR macro supplies.
const QString sourceRoot = QStringLiteral(MOSSLEAF_SOURCE_DIR);

// "*" is one path component, "**" any number of them.
QRegularExpression folderPattern(const QString &pattern)
{
    QString expression = QRegularExpression::escape(pattern);
    expression.replace(QStringLiteral("\\*\\*"), QStringLiteral(".*"));
    expression.replace(QStringLiteral("\\*"), QStringLiteral("[^/]*"));
    // Anchoring makes the whole folder match, not just a part of it.
    return QRegularExpression(QRegularExpression::anchoredPattern(expression));
}

// One table line: the folder pattern it governs, the include targets it allows, and the targets it
// excludes.
struct LayerRow
{
    QRegularExpression folder;
    QList<QRegularExpression> allowed;
    QList<QRegularExpression> excluded;
};

QList<LayerRow> readLayerTable()
{
    QFile file(sourceRoot + QStringLiteral("/app/Layers.txt"));
    // EXPECT rather than ASSERT because this function returns a value; if the open fails, readAll
    // gives nothing, rows stay empty and the caller's ASSERT_FALSE stops the test.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QList<LayerRow> rows;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype colon = line.indexOf(u':');
        LayerRow row{folderPattern(line.left(colon).trimmed()), {}, {}};
        // Words are split on spaces, so several targets sit on one line after the colon.
        for (const QString &word : line.mid(colon + 1).split(u' ', Qt::SkipEmptyParts)) {
            if (word.startsWith(u'!'))
                row.excluded.append(folderPattern(word.mid(1)));
            else
                row.allowed.append(folderPattern(word));
        }
        rows.append(row);
    }
    return rows;
}

// False for an empty list, so a row with no exclusions excludes nothing.
bool matchesAny(const QList<QRegularExpression> &patterns, const QString &folder)
{
    return std::any_of(patterns.begin(), patterns.end(), [&](const QRegularExpression &pattern) {
        return pattern.match(folder).hasMatch();
    });
}

// Every quoted include that names a folder must name one its own folder's row allows.
TEST(IncludeLayers, everyIncludePointsToAnAllowedFolder)
{
    const QList<LayerRow> rows = readLayerTable();
    ASSERT_FALSE(rows.isEmpty());
    // Captures the directory part of a quoted include: "Features/AI/SSELineReader.h" gives
    // "Features/AI". Angle-bracket includes and names with no slash, such as "QtPrinters.h", do
    // not match and are not checked.
    const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)/[^/\"]+\""));
    const QDir root(sourceRoot);
    int checkedFiles = 0;
    for (const QString &top : {QStringLiteral("app"), QStringLiteral("widget")}) {
        QDirIterator files(root.filePath(top), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = root.relativeFilePath(files.next());
            if (path.contains(QStringLiteral("/node_modules/")))
                continue;
            // Drops the file name: "app/Features/AI/OpenAIClient.cpp" gives "app/Features/AI".
            const QString folder = path.section(u'/', 0, -2);
            // The first matching row wins, so the order of rows in the table matters.
            const auto row = std::find_if(rows.begin(), rows.end(), [&](const LayerRow &candidate) {
                return candidate.folder.match(folder).hasMatch();
            });
            ASSERT_NE(row, rows.end())
                << qPrintable(path) << ": its folder has no row in app/Layers.txt";
            QFile file(root.filePath(path));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << qPrintable(path);
            ++checkedFiles;
            const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
            for (qsizetype index = 0; index < lines.size(); ++index) {
                const QRegularExpressionMatch match = include.match(lines[index]);
                if (!match.hasMatch())
                    continue;
                const QString target = match.captured(1);
                // Targets are written relative to app, so a file may always include from its own
                // folder; for files under widget this never holds, and their row must allow each
                // target.
                const bool own = QStringLiteral("app/") + target == folder;
                // An exclusion overrides a matching allowance.
                const bool allowed =
                    own || (matchesAny(row->allowed, target) && !matchesAny(row->excluded, target));
                // index + 1 turns the zero-based list index into the file's line number.
                EXPECT_TRUE(allowed) << qPrintable(path) << ":" << index + 1 << " includes \""
                                     << qPrintable(target) << "/…\", which its layer may not use";
            }
        }
    }
    EXPECT_GT(checkedFiles, 100);
}

} // namespace
