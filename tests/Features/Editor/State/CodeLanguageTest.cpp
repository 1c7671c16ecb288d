/*
 * Tests the fixed list of code block languages and how options compare. all() returns one shared
 * list in menu order. Each option pairs a label shown in the menu with a value sent to the editor
 * page.
 */
#include "Features/Editor/State/CodeLanguage.h"
#include "QtPrinters.h"

#include <QSet>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

TEST(CodeLanguageTest, ListsEighteenLanguagesInMenuOrder)
{
    const QList<CodeLanguageOption> &all = CodeLanguage::all();
    QStringList labels;
    QStringList values;
    for (const CodeLanguageOption &option : all) {
        labels.append(option.label);
        values.append(option.value);
    }
    EXPECT_EQ(labels, QStringList({"C", "C++", "Rust", "Swift", "Python", "Java", "JavaScript",
                                   "TypeScript", "JSON", "YAML", "XML", "HTML", "CSS", "Bash",
                                   "SQL", "CMake", "Markdown", "Plain Text"}));
    // The identifiers the editor page receives.
    EXPECT_EQ(values, QStringList({"c", "cpp", "rust", "swift", "python", "java", "javascript",
                                   "typescript", "json", "yaml", "xml", "html", "css", "bash",
                                   "sql", "cmake", "markdown", "plaintext"}));
    // Repeated calls return the same list object.
    EXPECT_EQ(&CodeLanguage::all(), &all);
}

TEST(CodeLanguageTest, OptionsWithOneValueButOtherLabelsDiffer)
{
    const CodeLanguageOption shown{"cpp", "C++"};
    const CodeLanguageOption other{"cpp", "CPP"};
    // id() depends on the value alone, but equality compares the label too. A set therefore keeps
    // the two labels apart and merges the exact duplicate.
    EXPECT_EQ(shown.id(), other.id());
    EXPECT_NE(shown, other);
    EXPECT_EQ(QSet<CodeLanguageOption>({shown, other, CodeLanguageOption{"cpp", "C++"}}).size(), 2);
}

} // namespace
} // namespace mossleaf
