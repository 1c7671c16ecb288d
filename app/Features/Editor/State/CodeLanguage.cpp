/*
 * Holds the fixed list of languages a code block can be marked with: each entry has an identifier
 * for the editor page and a name for the menu. The list is built on the first call to all, and the
 * same instance is returned after that. Entries keep the order written here, with plain text last.
 */
#include "Features/Editor/State/CodeLanguage.h"

namespace mossleaf {

const QList<CodeLanguageOption> &CodeLanguage::all()
{
    static const QList<CodeLanguageOption> languages = {
        {QStringLiteral("c"), QStringLiteral("C")},
        {QStringLiteral("cpp"), QStringLiteral("C++")},
        {QStringLiteral("rust"), QStringLiteral("Rust")},
        {QStringLiteral("swift"), QStringLiteral("Swift")},
        {QStringLiteral("python"), QStringLiteral("Python")},
        {QStringLiteral("java"), QStringLiteral("Java")},
        {QStringLiteral("javascript"), QStringLiteral("JavaScript")},
        {QStringLiteral("typescript"), QStringLiteral("TypeScript")},
        {QStringLiteral("json"), QStringLiteral("JSON")},
        {QStringLiteral("yaml"), QStringLiteral("YAML")},
        {QStringLiteral("xml"), QStringLiteral("XML")},
        {QStringLiteral("html"), QStringLiteral("HTML")},
        {QStringLiteral("css"), QStringLiteral("CSS")},
        {QStringLiteral("bash"), QStringLiteral("Bash")},
        {QStringLiteral("sql"), QStringLiteral("SQL")},
        {QStringLiteral("cmake"), QStringLiteral("CMake")},
        {QStringLiteral("markdown"), QStringLiteral("Markdown")},
        {QStringLiteral("plaintext"), QStringLiteral("Plain Text")},
    };
    return languages;
}

} // namespace mossleaf
