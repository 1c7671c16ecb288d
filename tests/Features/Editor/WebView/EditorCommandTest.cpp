#include "PageFixture.h"
#include "QtPrinters.h"

#include <QElapsedTimer>

#include "WaitFor.h"

namespace mossleaf {
namespace {

using Kind = RecordingDelegate::Kind;

struct Step
{
    const char *name;
    QVariantMap args;
    bool hasArgs = false;
};

Step step(const char *name)
{
    return {name, {}, false};
}

Step step(const char *name, QVariantMap args)
{
    return {name, std::move(args), true};
}

struct CommandCase
{
    const char *label;
    const char *initial;
    int from;
    int to;
    std::vector<Step> steps;
    const char *expected;
    // A cell selection from the cell at the anchor position to the one at the head, instead of
    // the text selection from..to.
    int anchorCell = -1;
    int headCell = -1;
};

void PrintTo(const CommandCase &command, std::ostream *out)
{
    *out << command.label;
}

QByteArray documentJson(const char *content)
{
    return QByteArray(R"({"content":)") + content + R"(,"schemaVersion":1,"type":"doc"})";
}

const char *const helloWorld =
    R"([{"content":[{"text":"Hello world","type":"text"}],"type":"paragraph"}])";

// Positions: cells at 2, 7, 14 and 19; the text of each cell starts 2 after its cell.
const char *const twoByTwo =
    R"([{"content":[{"content":[{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"a","type":"text"}],"type":"paragraph"}],"type":"tableHeader"},{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"b","type":"text"}],"type":"paragraph"}],"type":"tableHeader"}],"type":"tableRow"},{"content":[{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"c","type":"text"}],"type":"paragraph"}],"type":"tableCell"},{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"d","type":"text"}],"type":"paragraph"}],"type":"tableCell"}],"type":"tableRow"}],"type":"table"}])";
const char *const mergedHeader =
    R"([{"content":[{"content":[{"attrs":{"align":null,"colspan":2,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"ab","type":"text"}],"type":"paragraph"}],"type":"tableHeader"}],"type":"tableRow"},{"content":[{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"c","type":"text"}],"type":"paragraph"}],"type":"tableCell"},{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"d","type":"text"}],"type":"paragraph"}],"type":"tableCell"}],"type":"tableRow"}],"type":"table"}])";

class EditorCommandTest : public PageFixture, public testing::WithParamInterface<CommandCase>
{
};

TEST_P(EditorCommandTest, ChangesTheDocumentAsExpected)
{
    const CommandCase &command = GetParam();
    loadJson(documentJson(command.initial));
    if (command.anchorCell >= 0)
        selectCells(command.anchorCell, command.headCell);
    else
        select(command.from, command.to);
    const qsizetype before = delegate.events.size();
    for (const Step &step : command.steps) {
        if (step.hasArgs)
            controller->applyCommand(QString::fromUtf8(step.name), step.args);
        else
            controller->applyCommand(QString::fromUtf8(step.name));
    }
    const QByteArray expected = documentJson(command.expected);
    const RecordingDelegate::Event *event = delegate.waitFor(
        Kind::document,
        [&](const RecordingDelegate::Event &event) {
            return event.document->jsonData() == expected;
        },
        before, 3000);
    const RecordingDelegate::Event *last = delegate.last(Kind::document);
    EXPECT_NE(event, nullptr) << "last reported: "
                              << (last ? last->document->jsonData().toStdString()
                                       : std::string("nothing"));
    EXPECT_EQ(delegate.count(Kind::error), 0);
}

const CommandCase
    commandCases[] =
        {
            {"toggleBold",
             helloWorld,
             1,
             6,
             {step("toggleBold")},
             R"([{"content":[{"marks":[{"type":"bold"}],"text":"Hello","type":"text"},{"text":" world","type":"text"}],"type":"paragraph"}])"},
            {"toggleItalic",
             helloWorld,
             1,
             6,
             {step("toggleItalic")},
             R"([{"content":[{"marks":[{"type":"italic"}],"text":"Hello","type":"text"},{"text":" world","type":"text"}],"type":"paragraph"}])"},
            {"toggleUnderline",
             helloWorld,
             1,
             6,
             {step("toggleUnderline")},
             R"([{"content":[{"marks":[{"type":"underline"}],"text":"Hello","type":"text"},{"text":" world","type":"text"}],"type":"paragraph"}])"},
            {"toggleStrike",
             helloWorld,
             1,
             6,
             {step("toggleStrike")},
             R"([{"content":[{"marks":[{"type":"strike"}],"text":"Hello","type":"text"},{"text":" world","type":"text"}],"type":"paragraph"}])"},
            {"toggleInlineCode",
             helloWorld,
             1,
             6,
             {step("toggleInlineCode")},
             R"([{"content":[{"marks":[{"type":"code"}],"text":"Hello","type":"text"},{"text":" world","type":"text"}],"type":"paragraph"}])"},
            {"toggleBulletList",
             helloWorld,
             1,
             1,
             {step("toggleBulletList")},
             R"([{"content":[{"content":[{"content":[{"text":"Hello world","type":"text"}],"type":"paragraph"}],"type":"listItem"}],"type":"bulletList"}])"},
            {"toggleOrderedList",
             helloWorld,
             1,
             1,
             {step("toggleOrderedList")},
             R"([{"attrs":{"start":1,"type":null},"content":[{"content":[{"content":[{"text":"Hello world","type":"text"}],"type":"paragraph"}],"type":"listItem"}],"type":"orderedList"}])"},
            {"toggleTaskList",
             helloWorld,
             1,
             1,
             {step("toggleTaskList")},
             R"([{"content":[{"attrs":{"checked":false},"content":[{"content":[{"text":"Hello world","type":"text"}],"type":"paragraph"}],"type":"taskItem"}],"type":"taskList"}])"},
            {"toggleBlockquote",
             helloWorld,
             1,
             1,
             {step("toggleBlockquote")},
             R"([{"content":[{"content":[{"text":"Hello world","type":"text"}],"type":"paragraph"}],"type":"blockquote"}])"},
            {"setHorizontalRule",
             helloWorld,
             12,
             12,
             {step("setHorizontalRule")},
             R"([{"content":[{"text":"Hello world","type":"text"}],"type":"paragraph"},{"type":"horizontalRule"},{"type":"paragraph"}])"},
            {"insertDetails",
             helloWorld,
             1,
             12,
             {step("insertDetails")},
             R"([{"content":[{"type":"detailsSummary"},{"content":[{"content":[{"text":"Hello world","type":"text"}],"type":"paragraph"}],"type":"detailsContent"}],"type":"details"}])"},
            {"undo",
             helloWorld,
             1,
             6,
             {step("toggleBold"), step("insertTextAtEnd", {{"text", "x"}}), step("undo")},
             R"([{"content":[{"marks":[{"type":"bold"}],"text":"Hello","type":"text"},{"text":" world","type":"text"}],"type":"paragraph"}])"},
            {"redo",
             helloWorld,
             1,
             6,
             {step("toggleBold"), step("undo"), step("redo")},
             R"([{"content":[{"marks":[{"type":"bold"}],"text":"Hello","type":"text"},{"text":" world","type":"text"}],"type":"paragraph"}])"},
            {"setLink",
             helloWorld,
             1,
             6,
             {step("setLink", {{"href", "https://example.com/a"}})},
             R"([{"content":[{"marks":[{"attrs":{"class":null,"href":"https:\/\/example.com\/a","rel":"noopener noreferrer nofollow","target":"_blank","title":null},"type":"link"}],"text":"Hello","type":"text"},{"text":" world","type":"text"}],"type":"paragraph"}])"},
            {"setLinkEmptyRemoves",
             R"([{"content":[{"marks":[{"attrs":{"class":null,"href":"https:\/\/example.com","rel":"noopener noreferrer nofollow","target":"_blank","title":null},"type":"link"}],"text":"Hello","type":"text"}],"type":"paragraph"}])",
             2,
             2,
             {step("setLink", {{"href", ""}})},
             R"([{"content":[{"text":"Hello","type":"text"}],"type":"paragraph"}])"},
            {"setTextColor",
             helloWorld,
             1,
             6,
             {step("setTextColor", {{"color", "#ff0000"}})},
             R"([{"content":[{"marks":[{"attrs":{"color":"#ff0000","fontFamily":null,"fontSize":null},"type":"textStyle"}],"text":"Hello","type":"text"},{"text":" world","type":"text"}],"type":"paragraph"}])"},
            {"unsetTextColor",
             helloWorld,
             1,
             6,
             {step("setTextColor", {{"color", "#ff0000"}}), step("unsetTextColor")},
             R"([{"content":[{"text":"Hello world","type":"text"}],"type":"paragraph"}])"},
            {"setHighlight",
             helloWorld,
             1,
             6,
             {step("setHighlight", {{"color", "#ffff00"}})},
             R"([{"content":[{"marks":[{"attrs":{"color":"#ffff00"},"type":"highlight"}],"text":"Hello","type":"text"},{"text":" world","type":"text"}],"type":"paragraph"}])"},
            {"unsetHighlight",
             helloWorld,
             1,
             6,
             {step("setHighlight", {{"color", "#ffff00"}}), step("unsetHighlight")},
             R"([{"content":[{"text":"Hello world","type":"text"}],"type":"paragraph"}])"},
            {"setFontSize",
             helloWorld,
             1,
             6,
             {step("setFontSize", {{"size", "18pt"}})},
             R"([{"content":[{"marks":[{"attrs":{"color":null,"fontFamily":null,"fontSize":"18pt"},"type":"textStyle"}],"text":"Hello","type":"text"},{"text":" world","type":"text"}],"type":"paragraph"}])"},
            {"unsetFontSize",
             helloWorld,
             1,
             6,
             {step("setFontSize", {{"size", "18pt"}}), step("unsetFontSize")},
             R"([{"content":[{"text":"Hello world","type":"text"}],"type":"paragraph"}])"},
            {"setFontFamily",
             helloWorld,
             1,
             6,
             {step("setFontFamily", {{"family", "Noto Serif KR"}})},
             R"([{"content":[{"marks":[{"attrs":{"color":null,"fontFamily":"Noto Serif KR","fontSize":null},"type":"textStyle"}],"text":"Hello","type":"text"},{"text":" world","type":"text"}],"type":"paragraph"}])"},
            {"unsetFontFamily",
             helloWorld,
             1,
             6,
             {step("setFontFamily", {{"family", "Noto Serif KR"}}), step("unsetFontFamily")},
             R"([{"content":[{"text":"Hello world","type":"text"}],"type":"paragraph"}])"},
            {"setParagraph",
             R"([{"attrs":{"level":2},"content":[{"text":"Title","type":"text"}],"type":"heading"}])",
             2,
             2,
             {step("setParagraph")},
             R"([{"content":[{"text":"Title","type":"text"}],"type":"paragraph"}])"},
            {"setHeading",
             helloWorld,
             1,
             1,
             {step("setHeading", {{"level", 3}})},
             R"([{"attrs":{"level":3},"content":[{"text":"Hello world","type":"text"}],"type":"heading"}])"},
            {"toggleCodeBlock",
             helloWorld,
             1,
             1,
             {step("toggleCodeBlock", {{"language", "swift"}})},
             R"([{"attrs":{"language":"swift"},"content":[{"text":"Hello world","type":"text"}],"type":"codeBlock"}])"},
            {"insertTable", helloWorld, 12, 12, {step("insertTable", {{"rows", 3}, {"cols", 3}})}, R"([{"content":[{"text":"Hello world","type":"text"}],"type":"paragraph"},{"content":[{"content":[{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"type":"paragraph"}],"type":"tableHeader"},{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"type":"paragraph"}],"type":"tableHeader"},{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"type":"paragraph"}],"type":"tableHeader"}],"type":"tableRow"},{"content":[{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"type":"paragraph"}],"type":"tableCell"},{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"type":"paragraph"}],"type":"tableCell"},{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"type":"paragraph"}],"type":"tableCell"}],"type":"tableRow"},{"content":[{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"type":"paragraph"}],"type":"tableCell"},{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"type":"paragraph"}],"type":"tableCell"},{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"type":"paragraph"}],"type":"tableCell"}],"type":"tableRow"}],"type":"table"}])"},
            {"replaceSelectionWithText",
             helloWorld,
             1,
             6,
             {step("replaceSelectionWithText", {{"text", "Bye"}})},
             R"([{"content":[{"text":"Bye world","type":"text"}],"type":"paragraph"}])"},
            {"replaceSelectionWithLines",
             helloWorld,
             1,
             6,
             {step("replaceSelectionWithText", {{"text", "One\nTwo"}})},
             R"([{"content":[{"text":"One","type":"text"}],"type":"paragraph"},{"content":[{"text":"Two world","type":"text"}],"type":"paragraph"}])"},
            {"insertTextBelowSelection",
             R"([{"content":[{"text":"A","type":"text"}],"type":"paragraph"},{"content":[{"text":"B","type":"text"}],"type":"paragraph"}])",
             1,
             1,
             {step("insertTextBelowSelection", {{"text", "below"}})},
             R"([{"content":[{"text":"A","type":"text"}],"type":"paragraph"},{"content":[{"text":"below","type":"text"}],"type":"paragraph"},{"content":[{"text":"B","type":"text"}],"type":"paragraph"}])"},
            {"insertTextAtEnd", helloWorld, 1, 1, {step("insertTextAtEnd", {{"text", "end\nmore"}})}, R"([{"content":[{"text":"Hello world","type":"text"}],"type":"paragraph"},{"content":[{"text":"end","type":"text"}],"type":"paragraph"},{"content":[{"text":"more","type":"text"}],"type":"paragraph"}])"},
            {"addRowBefore",
             twoByTwo,
             17,
             17,
             {step("addRowBefore")},
             R"([{"content":[{"content":[{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"a","type":"text"}],"type":"paragraph"}],"type":"tableHeader"},{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"b","type":"text"}],"type":"paragraph"}],"type":"tableHeader"}],"type":"tableRow"},{"content":[{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"type":"paragraph"}],"type":"tableCell"},{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"type":"paragraph"}],"type":"tableCell"}],"type":"tableRow"},{"content":[{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"c","type":"text"}],"type":"paragraph"}],"type":"tableCell"},{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"d","type":"text"}],"type":"paragraph"}],"type":"tableCell"}],"type":"tableRow"}],"type":"table"}])"},
            {"addRowAfter",
             twoByTwo,
             17,
             17,
             {step("addRowAfter")},
             R"([{"content":[{"content":[{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"a","type":"text"}],"type":"paragraph"}],"type":"tableHeader"},{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"b","type":"text"}],"type":"paragraph"}],"type":"tableHeader"}],"type":"tableRow"},{"content":[{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"c","type":"text"}],"type":"paragraph"}],"type":"tableCell"},{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"d","type":"text"}],"type":"paragraph"}],"type":"tableCell"}],"type":"tableRow"},{"content":[{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"type":"paragraph"}],"type":"tableCell"},{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"type":"paragraph"}],"type":"tableCell"}],"type":"tableRow"}],"type":"table"}])"},
            {"deleteRow",
             twoByTwo,
             17,
             17,
             {step("deleteRow")},
             R"([{"content":[{"content":[{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"a","type":"text"}],"type":"paragraph"}],"type":"tableHeader"},{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"b","type":"text"}],"type":"paragraph"}],"type":"tableHeader"}],"type":"tableRow"}],"type":"table"}])"},
            {"addColumnBefore", twoByTwo, 10, 10, {step("addColumnBefore")}, R"([{"content":[{"content":[{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"a","type":"text"}],"type":"paragraph"}],"type":"tableHeader"},{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"type":"paragraph"}],"type":"tableHeader"},{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"b","type":"text"}],"type":"paragraph"}],"type":"tableHeader"}],"type":"tableRow"},{"content":[{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"c","type":"text"}],"type":"paragraph"}],"type":"tableCell"},{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"type":"paragraph"}],"type":"tableCell"},{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"d","type":"text"}],"type":"paragraph"}],"type":"tableCell"}],"type":"tableRow"}],"type":"table"}])"},
            {"addColumnAfter",
             twoByTwo,
             10,
             10,
             {step("addColumnAfter")},
             R"([{"content":[{"content":[{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"a","type":"text"}],"type":"paragraph"}],"type":"tableHeader"},{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"b","type":"text"}],"type":"paragraph"}],"type":"tableHeader"},{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"type":"paragraph"}],"type":"tableHeader"}],"type":"tableRow"},{"content":[{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"c","type":"text"}],"type":"paragraph"}],"type":"tableCell"},{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"d","type":"text"}],"type":"paragraph"}],"type":"tableCell"},{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"type":"paragraph"}],"type":"tableCell"}],"type":"tableRow"}],"type":"table"}])"},
            {"deleteColumn", twoByTwo, 10, 10, {step("deleteColumn")}, R"([{"content":[{"content":[{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"a","type":"text"}],"type":"paragraph"}],"type":"tableHeader"}],"type":"tableRow"},{"content":[{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"c","type":"text"}],"type":"paragraph"}],"type":"tableCell"}],"type":"tableRow"}],"type":"table"}])"},
            {"mergeCells",
             twoByTwo,
             0,
             0,
             {step("mergeCells")},
             R"([{"content":[{"content":[{"attrs":{"align":null,"colspan":2,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"a","type":"text"}],"type":"paragraph"},{"content":[{"text":"b","type":"text"}],"type":"paragraph"}],"type":"tableHeader"}],"type":"tableRow"},{"content":[{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"c","type":"text"}],"type":"paragraph"}],"type":"tableCell"},{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"d","type":"text"}],"type":"paragraph"}],"type":"tableCell"}],"type":"tableRow"}],"type":"table"}])",
             2,
             7},
            {"splitCell",
             mergedHeader,
             5,
             5,
             {step("splitCell")},
             R"([{"content":[{"content":[{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"ab","type":"text"}],"type":"paragraph"}],"type":"tableHeader"},{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"type":"paragraph"}],"type":"tableHeader"}],"type":"tableRow"},{"content":[{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"c","type":"text"}],"type":"paragraph"}],"type":"tableCell"},{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"d","type":"text"}],"type":"paragraph"}],"type":"tableCell"}],"type":"tableRow"}],"type":"table"}])"},
            {"toggleHeaderRow",
             twoByTwo,
             5,
             5,
             {step("toggleHeaderRow")},
             R"([{"content":[{"content":[{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"a","type":"text"}],"type":"paragraph"}],"type":"tableCell"},{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"b","type":"text"}],"type":"paragraph"}],"type":"tableCell"}],"type":"tableRow"},{"content":[{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"c","type":"text"}],"type":"paragraph"}],"type":"tableCell"},{"attrs":{"align":null,"colspan":1,"colwidth":null,"rowspan":1},"content":[{"content":[{"text":"d","type":"text"}],"type":"paragraph"}],"type":"tableCell"}],"type":"tableRow"}],"type":"table"}])"},
            {"deleteTable", twoByTwo, 5, 5, {step("deleteTable")}, R"([{"type":"paragraph"}])"},
};

INSTANTIATE_TEST_SUITE_P(Commands, EditorCommandTest, testing::ValuesIn(commandCases),
                         [](const auto &info) { return std::string(info.param.label); });

} // namespace
} // namespace mossleaf
