/*
 * Tests WorkspaceViewModel's split state: the mode, the second pane's note, and the divider ratio
 * stored in QSettings. Each workspace is built on the ServiceDatabase stores with an editor
 * factory that records one RecordingRichEditor::Calls per editor in pages. That lets the tests
 * count the editors and match them to the panes. The ratio tests write QSettings or the settings
 * file directly, then read through a fresh workspace. The final tests look at the raw file to tell
 * when the ratio really reaches the disk.
 */
#include "Features/Workspace/WorkspaceViewModel.h"
#include "Features/Editor/State/EditorViewModel.h"
#include "QtPrinters.h"
#include "RecordingRichEditor.h"
#include "ServiceDatabase.h"
#include "WaitFor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace mossleaf {
namespace {

const QUuid noteA("{6f1c2a3e-0b7d-4c59-9a11-2e3f4a5b6c7d}");
const QUuid noteB("{0a0b0c0d-1111-4222-8333-444455556666}");

class WorkspaceViewModelTest : public testing::Test, protected ServiceDatabase
{
protected:
    std::unique_ptr<WorkspaceViewModel> makeWorkspace()
    {
        // Every workspace built by the factory adds its editors to pages, so the counts in a test
        // include each workspace it made.
        return std::make_unique<WorkspaceViewModel>(
            notes, tags, revisions,
            AttachmentStorage([this] { return directory.filePath("Attachments"); }), [this] {
                pages.append(std::make_shared<RecordingRichEditor::Calls>());
                return std::make_unique<RecordingRichEditor>(pages.last());
            });
    }

    // What has reached the disk. Read without a QSettings, whose construction would write the
    // changes other settings objects still hold.
    QByteArray fileText() const
    {
        QFile file(settingsFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Read from a default QSettings once, so fileText and the hand-written file tests use the same
    // path the workspace writes through.
    const QString settingsFile = QSettings().fileName();
    QList<std::shared_ptr<RecordingRichEditor::Calls>> pages;
};

TEST_F(WorkspaceViewModelTest, StartsWithOnePaneAndTwoEditorsOfItsOwn)
{
    auto workspace = makeWorkspace();
    EXPECT_EQ(workspace->splitMode(), SplitMode::none);
    EXPECT_FALSE(workspace->secondaryNoteID());
    EXPECT_EQ(workspace->splitRatio(), 0.5);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_NE(&workspace->primaryEditor(), &workspace->secondaryEditor());
    EXPECT_EQ(pages.at(0)->delegate, &workspace->primaryEditor());
    EXPECT_EQ(pages.at(1)->delegate, &workspace->secondaryEditor());
    EXPECT_EQ(workspace->primaryEditor().displayMode(), PaneDisplayMode::edit);
}

TEST_F(WorkspaceViewModelTest, SplitTransitionsKeepOrReplaceTheSecondPanesNote)
{
    enum class Step { toggleHorizontal, toggleVertical, close };
    struct Case
    {
        const char *name;
        QList<std::pair<Step, std::optional<QUuid>>> steps;
        SplitMode mode;
        std::optional<QUuid> secondary;
    };
    // The cases show the rules. A split from none takes the current note. Toggling the open axis
    // closes the split, and toggling the other axis switches it. Closing keeps the second note. A
    // later split replaces the note, even with no current note.
    const Case cases[] = {
        {"none, toggle horizontal",
         {{Step::toggleHorizontal, noteA}},
         SplitMode::horizontal,
         noteA},
        {"none, toggle vertical", {{Step::toggleVertical, noteA}}, SplitMode::vertical, noteA},
        {"horizontal, toggle horizontal",
         {{Step::toggleHorizontal, noteA}, {Step::toggleHorizontal, noteB}},
         SplitMode::none,
         noteA},
        {"horizontal, toggle vertical",
         {{Step::toggleHorizontal, noteA}, {Step::toggleVertical, noteB}},
         SplitMode::vertical,
         noteA},
        {"vertical, toggle vertical",
         {{Step::toggleVertical, noteA}, {Step::toggleVertical, noteB}},
         SplitMode::none,
         noteA},
        {"vertical, toggle horizontal",
         {{Step::toggleVertical, noteA}, {Step::toggleHorizontal, noteB}},
         SplitMode::horizontal,
         noteA},
        {"split, close",
         {{Step::toggleVertical, noteA}, {Step::close, {}}},
         SplitMode::none,
         noteA},
        {"none, close", {{Step::close, {}}}, SplitMode::none, std::nullopt},
        {"a later split shows the current note",
         {{Step::toggleHorizontal, noteA}, {Step::close, {}}, {Step::toggleVertical, noteB}},
         SplitMode::vertical,
         noteB},
        {"no note selected",
         {{Step::toggleHorizontal, noteA},
          {Step::close, {}},
          {Step::toggleHorizontal, std::nullopt}},
         SplitMode::horizontal,
         std::nullopt},
    };
    for (const Case &c : cases) {
        auto workspace = makeWorkspace();
        for (const auto &[step, current] : c.steps) {
            switch (step) {
            case Step::toggleHorizontal:
                workspace->toggleHorizontalSplit(current);
                break;
            case Step::toggleVertical:
                workspace->toggleVerticalSplit(current);
                break;
            case Step::close:
                workspace->closeSplit();
                break;
            }
        }
        EXPECT_EQ(workspace->splitMode(), c.mode) << c.name;
        EXPECT_EQ(workspace->secondaryNoteID(), c.secondary) << c.name;
    }
}

TEST_F(WorkspaceViewModelTest, EveryAssignmentIsAnnouncedAlsoWhenNothingChanges)
{
    auto workspace = makeWorkspace();
    QSignalSpy modes(workspace.get(), &WorkspaceViewModel::splitModeChanged);
    QSignalSpy secondaries(workspace.get(), &WorkspaceViewModel::secondaryNoteIDChanged);
    QSignalSpy ratios(workspace.get(), &WorkspaceViewModel::splitRatioChanged);

    // Both calls announce the mode. Only the first sets the second note, because the second call
    // finds a split already open and keeps noteA.
    workspace->setSplitMode(SplitMode::horizontal, noteA);
    workspace->setSplitMode(SplitMode::horizontal, noteB);
    EXPECT_EQ(modes.size(), 2);
    EXPECT_EQ(secondaries.size(), 1);
    EXPECT_EQ(workspace->secondaryNoteID(), noteA);

    workspace->closeSplit();
    workspace->closeSplit();
    EXPECT_EQ(modes.size(), 4);
    workspace->setSecondaryNoteID(noteB);
    EXPECT_EQ(workspace->secondaryNoteID(), noteB);
    EXPECT_EQ(secondaries.size(), 2);
    // 0.5 is already the ratio, yet the assignment still emits once.
    workspace->setSplitRatio(0.5);
    EXPECT_EQ(ratios.size(), 1);
}

TEST_F(WorkspaceViewModelTest, TheStoredRatioIsReadWithinTheDraggableRange)
{
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char *name;
        QVariant stored;
        double expected;
    };
    // The cases fit this reading: values that are missing, not positive, not finite or not numbers
    // fall back to 0.5. Numbers outside 0.2–0.8 are held to the nearer end, and numeric text is
    // parsed.
    const Case cases[] = {
        {"nothing stored", QVariant(), 0.5},
        {"zero", 0.0, 0.5},
        {"negative", -1.0, 0.5},
        {"below the range", 0.1, 0.2},
        {"within the range", 0.7, 0.7},
        {"above the range", 5.0, 0.8},
        {"huge", 1e308, 0.8},
        {"infinite", infinity, 0.5},
        {"negative infinite", -infinity, 0.5},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 0.5},
        {"text", QStringLiteral("abc"), 0.5},
        {"number as text", QStringLiteral("0.35"), 0.35},
        {"infinity as text", QStringLiteral("inf"), 0.5},
    };
    for (const Case &c : cases) {
        {
            QSettings settings;
            settings.clear();
            if (c.stored.isValid())
                settings.setValue(QStringLiteral("Mossleaf.splitRatio"), c.stored);
        }
        EXPECT_EQ(makeWorkspace()->splitRatio(), c.expected) << c.name;
    }
}

TEST_F(WorkspaceViewModelTest, ARatioWrittenByHandIntoTheFileIsCheckedToo)
{
    for (const char *text : {"abc", "nan", "inf", "-0.5", "1e308", "0.6"}) {
        QDir().mkpath(QFileInfo(settingsFile).path());
        QFile file(settingsFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Writes the value as raw INI text, bypassing QSettings' own types. "nan", "inf", "abc"
        // and "-0.5" read as 0.5, "1e308" is cut to 0.8, and "0.6" is kept.
        file.write(QByteArray("[General]\nMossleaf.splitRatio=") + text + "\n");
        file.close();
        const double ratio = makeWorkspace()->splitRatio();
        EXPECT_EQ(ratio, QByteArray(text) == "0.6"     ? 0.6
                         : QByteArray(text) == "1e308" ? 0.8
                                                       : 0.5)
            << text;
    }
}

TEST_F(WorkspaceViewModelTest, ASetRatioIsKeptAsGivenAndStartsTheNextWorkspace)
{
    {
        auto workspace = makeWorkspace();
        workspace->setSplitRatio(0.35);
        EXPECT_EQ(workspace->splitRatio(), 0.35);
        // Another window opened meanwhile sees it at once.
        EXPECT_EQ(makeWorkspace()->splitRatio(), 0.35);
    }
    EXPECT_TRUE(fileText().contains("Mossleaf.splitRatio=0.35")) << fileText().toStdString();
}

TEST_F(WorkspaceViewModelTest, DraggingTheDividerDoesNotWriteTheFileOnEveryMove)
{
    auto workspace = makeWorkspace();
    workspace->setSplitRatio(0.3);
    // Several event-loop turns still leave the file without the key, so a set ratio is not written
    // right away.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(fileText().contains("Mossleaf.splitRatio"));
    for (double ratio : {0.31, 0.32, 0.33})
        workspace->setSplitRatio(ratio);
    // Only the last of several quick assignments needs to reach the file, polled until it appears.
    EXPECT_TRUE(waitFor([&] { return fileText().contains("Mossleaf.splitRatio=0.33"); }));
}

} // namespace
} // namespace mossleaf
