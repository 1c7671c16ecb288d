/*
 * Pins the AI task, scope and apply-action vocabularies: each task's raw string and its parse
 * back, its Korean title and its default context scope, and for each action its title, editor
 * command and whether it modifies the document. It also checks list sizes and order, that every
 * task except custom has a one-line instruction ending in a period, and that parsing rejects a
 * differently capitalised name and empty text.
 */
#include "Features/AI/AIApplyAction.h"
#include "Features/AI/AITaskType.h"

#include <gtest/gtest.h>

using namespace mossleaf;

namespace {

TEST(AIVocabularyTest, TasksKeepTheirOrderTextsAndScopes)
{
    struct Case
    {
        AITaskType task;
        const char *raw;
        const char *title;
        AIContextScope scope;
    };
    const Case cases[] = {
        {AITaskType::summarize, "summarize", "요약", AIContextScope::selectionOnly},
        {AITaskType::generateTitle, "generateTitle", "제목 생성", AIContextScope::fullDocument},
        {AITaskType::continueWriting, "continueWriting", "이어 쓰기", AIContextScope::fullDocument},
        {AITaskType::explainSelection, "explainSelection", "선택 문장 설명",
         AIContextScope::selectionOnly},
        {AITaskType::explainCppCode, "explainCppCode", "C++ 코드 설명",
         AIContextScope::codeBlockOnly},
        {AITaskType::convertCppToRust, "convertCppToRust", "C++ → Rust 변환",
         AIContextScope::codeBlockOnly},
        {AITaskType::convertRustToCpp, "convertRustToCpp", "Rust → C++ 변환",
         AIContextScope::codeBlockOnly},
        {AITaskType::custom, "custom", "사용자 정의 프롬프트", AIContextScope::selectionOnly},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(toString(c.task), c.raw);
        // Parsing the raw string must give back the same task, so toString and
        // aiTaskTypeFromString stay inverse.
        EXPECT_EQ(aiTaskTypeFromString(QString::fromUtf8(c.raw)), c.task);
        EXPECT_EQ(title(c.task), QString::fromUtf8(c.title));
        EXPECT_EQ(defaultScope(c.task), c.scope) << c.raw;
    }
    const QList<AITaskType> tasks = allAITaskTypes();
    // There are twenty-one tasks, more than the eight in the table, so only the first and last
    // positions are pinned here.
    ASSERT_EQ(tasks.size(), 21);
    EXPECT_EQ(tasks.first(), AITaskType::summarize);
    EXPECT_EQ(tasks.last(), AITaskType::custom);
    EXPECT_EQ(
        instruction(AITaskType::translate),
        QStringLiteral("다음 텍스트를 자연스러운 영어로 번역하라. 원문 언어가 영어면 한국어로 "
                       "번역하라."));
    for (const AITaskType task : tasks) {
        const QString text = instruction(task);
        EXPECT_EQ(text.isEmpty(), task == AITaskType::custom) << qPrintable(toString(task));
        // Every non-empty instruction must be a single line that ends with a period.
        EXPECT_TRUE(text.isEmpty() || (text.endsWith(u'.') && !text.contains(u'\n')));
    }
    // Parsing is exact: a differently capitalised raw name and an empty string both yield no task.
    EXPECT_FALSE(aiTaskTypeFromString(u"Custom"));
    EXPECT_FALSE(aiTaskTypeFromString(u""));
}

TEST(AIVocabularyTest, ScopesAndActions)
{
    ASSERT_EQ(allAIContextScopes().size(), 3);
    EXPECT_EQ(title(AIContextScope::selectionOnly), QStringLiteral("선택 영역만"));
    EXPECT_EQ(title(AIContextScope::fullDocument), QStringLiteral("전체 문서"));
    EXPECT_EQ(title(AIContextScope::codeBlockOnly), QStringLiteral("코드 블록만"));

    struct Case
    {
        AIApplyAction action;
        const char *title;
        const char *command;
    };
    const Case cases[] = {
        {AIApplyAction::replaceSelection, "선택 영역 교체", "replaceSelectionWithText"},
        {AIApplyAction::insertBelowSelection, "선택 영역 아래 삽입", "insertTextBelowSelection"},
        {AIApplyAction::insertAtEnd, "문서 끝에 삽입", "insertTextAtEnd"},
        {AIApplyAction::newNote, "새 메모로 생성", ""},
        {AIApplyAction::panelOnly, "패널에만 표시", ""},
    };
    ASSERT_EQ(allAIApplyActions().size(), 5);
    // The table's index order must match allAIApplyActions(), so it checks order as well as each
    // action's texts.
    for (qsizetype index = 0; index < 5; ++index) {
        const Case &c = cases[index];
        EXPECT_EQ(allAIApplyActions()[index], c.action);
        EXPECT_EQ(title(c.action), QString::fromUtf8(c.title));
        EXPECT_EQ(editorCommand(c.action), c.command);
        // An action modifies the document exactly when it has a non-empty editor command, so
        // newNote and panelOnly count as non-modifying.
        EXPECT_EQ(modifiesDocument(c.action), *c.command != '\0');
    }
}

} // namespace
