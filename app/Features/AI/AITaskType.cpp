/*
 * Maps each task to its stored name, its panel title, the instruction sent to the model and the
 * context scope chosen for it by default. Names go both ways through a constexpr table. Titles and
 * instructions come from a second array that is read by the enum's integer value, so that array
 * must keep the enum's order and length.
 */
#include "Features/AI/AITaskType.h"

#include "Foundation/RawStringTable.h"

namespace mossleaf {

namespace {

// Twenty-one entries, one for each enumerator, each keyed by the enumerator's own spelling.
constexpr RawStringTable<AITaskType, 21> table({{
    {AITaskType::summarize, u"summarize"},
    {AITaskType::polish, u"polish"},
    {AITaskType::spellCheck, u"spellCheck"},
    {AITaskType::formalTone, u"formalTone"},
    {AITaskType::concise, u"concise"},
    {AITaskType::expand, u"expand"},
    {AITaskType::translate, u"translate"},
    {AITaskType::generateTitle, u"generateTitle"},
    {AITaskType::generateTOC, u"generateTOC"},
    {AITaskType::continueWriting, u"continueWriting"},
    {AITaskType::extractKeyPoints, u"extractKeyPoints"},
    {AITaskType::convertToTable, u"convertToTable"},
    {AITaskType::explainSelection, u"explainSelection"},
    {AITaskType::explainCppCode, u"explainCppCode"},
    {AITaskType::explainRustCode, u"explainRustCode"},
    {AITaskType::findCodeErrors, u"findCodeErrors"},
    {AITaskType::refactorCode, u"refactorCode"},
    {AITaskType::generateComments, u"generateComments"},
    {AITaskType::convertCppToRust, u"convertCppToRust"},
    {AITaskType::convertRustToCpp, u"convertRustToCpp"},
    {AITaskType::custom, u"custom"},
}});

// Both are UTF-8 literals, converted to QString on each call to title() or instruction().
struct TaskTexts
{
    const char *title;
    const char *instruction;
};

// Indexed by the case's position.
constexpr TaskTexts texts[] = {
    {"요약", "다음 텍스트를 핵심만 남겨 간결하게 요약하라."},
    {"문장 다듬기", "다음 텍스트의 문장을 자연스럽게 다듬어라. 의미는 바꾸지 마라."},
    {"맞춤법 교정", "다음 텍스트의 맞춤법과 띄어쓰기를 교정하라. 교정된 전체 텍스트만 출력하라."},
    {"전문적인 문체로 변경", "다음 텍스트를 전문적이고 격식 있는 문체로 바꿔라."},
    {"간결하게 변경", "다음 텍스트를 더 간결하게 줄여라. 핵심 의미는 유지하라."},
    {"자세하게 확장", "다음 텍스트를 더 자세하고 풍부하게 확장하라."},
    {"번역", "다음 텍스트를 자연스러운 영어로 번역하라. 원문 언어가 영어면 한국어로 번역하라."},
    {"제목 생성", "다음 텍스트의 내용을 대표하는 짧은 제목을 하나만 제안하라."},
    {"목차 생성", "다음 텍스트의 구조를 바탕으로 목차(마크다운 목록)를 만들어라."},
    {"이어 쓰기", "다음 텍스트의 흐름과 문체를 이어서 자연스럽게 계속 작성하라."},
    {"핵심 항목 추출", "다음 텍스트에서 핵심 항목을 글머리 기호 목록으로 추출하라."},
    {"표로 정리", "다음 텍스트의 정보를 마크다운 표로 정리하라."},
    {"선택 문장 설명", "다음 문장이 의미하는 바를 쉽게 설명하라."},
    {"C++ 코드 설명", "다음 C++ 코드가 하는 일을 한국어로 설명하라."},
    {"Rust 코드 설명", "다음 Rust 코드가 하는 일을 한국어로 설명하라."},
    {"코드 오류 찾기", "다음 코드에서 버그나 잠재적 오류를 찾아 나열하라."},
    {"코드 리팩터링", "다음 코드를 가독성과 성능 측면에서 리팩터링하라. 코드만 출력하라."},
    {"주석 생성", "다음 코드에 설명 주석을 추가하라. 코드 전체를 주석과 함께 출력하라."},
    {"C++ → Rust 변환", "다음 C++ 코드를 동등한 Rust 코드로 변환하라. 코드만 출력하라."},
    {"Rust → C++ 변환", "다음 Rust 코드를 동등한 C++ 코드로 변환하라. 코드만 출력하라."},
    {"사용자 정의 프롬프트", ""},
};

// The value must be one of the declared enumerators, because int(value) is the index: summarize
// reads texts[0] and custom reads texts[20].
const TaskTexts &textsOf(AITaskType value)
{
    return texts[int(value)];
}

} // namespace

QString toString(AITaskType value)
{
    return table.toString(value);
}

std::optional<AITaskType> aiTaskTypeFromString(QStringView text)
{
    return table.fromString(text);
}

QList<AITaskType> allAITaskTypes()
{
    return table.allCases();
}

QString title(AITaskType value)
{
    return QString::fromUtf8(textsOf(value).title);
}

QString instruction(AITaskType value)
{
    // For custom the entry is empty, so the result is an empty QString.
    return QString::fromUtf8(textsOf(value).instruction);
}

// Tasks that produce something for the whole document (title, table of contents, continuation)
// default to the full document, and the code tasks default to the code block alone. Every other
// task, custom included, defaults to the selection. For example, selectTask(refactorCode) sets
// codeBlockOnly.
AIContextScope defaultScope(AITaskType value)
{
    switch (value) {
    case AITaskType::generateTitle:
    case AITaskType::generateTOC:
    case AITaskType::continueWriting:
        return AIContextScope::fullDocument;
    case AITaskType::explainCppCode:
    case AITaskType::explainRustCode:
    case AITaskType::findCodeErrors:
    case AITaskType::refactorCode:
    case AITaskType::generateComments:
    case AITaskType::convertCppToRust:
    case AITaskType::convertRustToCpp:
        return AIContextScope::codeBlockOnly;
    default:
        return AIContextScope::selectionOnly;
    }
}

} // namespace mossleaf
