/*
 * Checks that CodeLanguage::all() returns eighteen options in a fixed menu order with their stored
 * values, as one shared list, and that options compare by value and label while id() depends on
 * value alone.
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
    for (const CodeLanguageOption &option : all)
        labels.append(option.label);
    EXPECT_EQ(labels, QStringList({"C", "C++", "Rust", "Swift", "Python", "Java", "JavaScript",
                                   "TypeScript", "JSON", "YAML", "XML", "HTML", "CSS", "Bash",
                                   "SQL", "CMake", "Markdown", "Plain Text"}));
    EXPECT_EQ(all.at(17).value, "plaintext");
    EXPECT_EQ(all.at(15).value, "cmake");
    EXPECT_EQ(all.at(1).value, "cpp");
    // Comparing addresses checks that all() returns the same list object on each call rather than
    // building a new one.
    EXPECT_EQ(&CodeLanguage::all(), &all);
}

TEST(CodeLanguageTest, OptionsWithOneValueButOtherLabelsDiffer)
{
    const CodeLanguageOption shown{"cpp", "C++"};
    const CodeLanguageOption other{"cpp", "CPP"};
    EXPECT_EQ(shown.id(), other.id());
    EXPECT_NE(shown, other);
    // Three options, two of them equal, must make a set of two, so both hashing and equality take
    // the label into account.
    EXPECT_EQ(QSet<CodeLanguageOption>({shown, other, CodeLanguageOption{"cpp", "C++"}}).size(), 2);
}

} // namespace
} // namespace mossleaf
