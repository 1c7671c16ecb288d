/*
 * Drives LLMPanelViewModel through EditorViewModelAIPanelEditor over a test pane whose page
 * records commands, with a local HTTP server streaming a fixed two-piece answer. Each test first
 * receives the answer, then applies it and checks the page commands, the note store and the
 * revision store. A revision must be stored before any document command is sent; a failed revision
 * or note insert, forced by a database trigger, sends nothing and sets the pane's error. A pane
 * without a note stays unchanged, and a new note is created without revising the open one.
 */
#include "Features/AI/EditorViewModelAIPanelEditor.h"
#include "Features/AI/AISettingsStore.h"
#include "Features/AI/LLMPanelViewModel.h"

#include "../Editor/State/PaneTestSupport.h"
#include "AnswerStream.h"
#include "LocalHttpServer.h"
#include "QtPrinters.h"

#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>
#include <memory>

namespace mossleaf {
namespace {

// The AI panel over a real pane on a real database, its page recorded, answers served locally.
class EditorViewModelAIPanelEditorTest : public PaneTest
{
protected:
    // Unsets the environment variable so only the keychain entry supplies the key, points saved
    // settings at the local server, then builds the panel; checkAPIKey runs after the key is saved
    // so the panel can find it.
    void SetUp() override
    {
        qunsetenv(LLMUseCase::environmentVariableName);
        AISettings settings;
        settings.baseURLString = server.url("/v1").toString();
        AISettingsStore().save(settings);
        keychain.saveString(QStringLiteral("sk-pane"), QLatin1String(LLMUseCase::keychainAccount));
        panel = std::make_unique<LLMPanelViewModel>(&editor, LLMUseCase(keychain));
        panel->checkAPIKey();
    }
    void TearDown() override
    {
        // The panel points at editor and the pane, so it is released before the keychain entry is
        // removed and before PaneTest::TearDown runs.
        panel.reset();
        keychain.remove(QLatin1String(LLMUseCase::keychainAccount));
        PaneTest::TearDown();
    }

    // Asks for an answer about the selection and waits until it has arrived whole.
    void receiveAnswer()
    {
        EditorSelectionState selection;
        selection.selectedText = QStringLiteral("고칠 문장");
        // Marked non-empty with text, so the request sent next has a selection to carry.
        selection.empty = false;
        (*pane)->editorBridgeDidChangeSelection(nullptr, selection);
        panel->send();
        // Waits up to ten seconds for streaming to end; the expected text is the server's two
        // pieces joined.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->isStreaming(); }, 10000));
        ASSERT_EQ(panel->responseText(), QStringLiteral("고친 문장"));
    }

    // Applies the answer and waits until the panel marks it done or the pane shows a failure.
    void apply(AIApplyAction action)
    {
        panel->apply(action);
        // Either outcome ends the wait: success sets lastAppliedAction, failure sets the pane's
        // error message; settle() then lets pending work finish before the assertions.
        ASSERT_TRUE(QTest::qWaitFor([&] { return isDone() || (*pane)->errorMessage(); }, 10000));
        settle();
    }

    QList<NoteRevisionReason> storedReasons() { return reasons(note.id); }

    bool isDone() const { return panel->lastAppliedAction().has_value(); }

    // Scans every note for an exact title match, so a test can count how many notes a step
    // created.
    QList<Note> notesTitled(const QString &title)
    {
        QList<Note> found;
        for (const Note &candidate : notes.notes(NoteListFilter::all()))
            if (candidate.title == title)
                found.append(candidate);
        return found;
    }

    LocalHttpServer server{
        [](const LocalHttpServer::Request &, LocalHttpServer::Exchange &exchange) {
            exchange.respond(200, answerEvent(QStringLiteral("고친 ")) + "\n" +
                                      answerEvent(QStringLiteral("문장")) + "\ndata: [DONE]\n");
        }};
    // A fresh UUID in the service name gives each fixture its own keychain entries, so runs cannot
    // see each other's keys.
    const KeychainService keychain{QStringLiteral("com.mossleaf.app.test.") +
                                   QUuid::createUuid().toString(QUuid::WithoutBraces)};
    // Members initialise in declaration order: the note must exist before paneShowing, and editor
    // binds to the pane's model, so pane is declared before editor.
    Note note = makeNote(QStringLiteral("회의록"), QStringLiteral("고칠 문장"));
    std::unique_ptr<Pane> pane = paneShowing(note);
    EditorViewModelAIPanelEditor editor{*pane->model};
    std::unique_ptr<LLMPanelViewModel> panel;
};

TEST_F(EditorViewModelAIPanelEditorTest, ReadsWhatThePaneShows)
{
    EditorSelectionState selection;
    selection.selectedText = QStringLiteral("fn main() {}");
    selection.codeBlockLanguage = QStringLiteral("rust");
    (*pane)->editorBridgeDidChangeSelection(nullptr, selection);
    (*pane)->setTitle(QStringLiteral("고친 제목"));
    type(*pane, QStringLiteral("첫 줄\n둘째 줄"));

    EXPECT_EQ(editor.title(), QStringLiteral("고친 제목"));
    EXPECT_EQ(editor.selectedText(), QStringLiteral("fn main() {}"));
    EXPECT_EQ(editor.codeBlockLanguage(), QStringLiteral("rust"));
    EXPECT_EQ(editor.documentPlainText(), QStringLiteral("첫 줄\n둘째 줄"));
    // applyCommand passes the name and arguments on to the page, which records them as the last
    // command.
    editor.applyCommand(QStringLiteral("insertTextAtEnd"), {{QStringLiteral("text"), "끝"}});
    ASSERT_FALSE(pane->page->commands.isEmpty());
    EXPECT_EQ(pane->page->commands.last().name, QStringLiteral("insertTextAtEnd"));

    await((*pane)->load(std::nullopt));
    // After loading no note, the editor reads an empty plain text.
    EXPECT_EQ(editor.documentPlainText(), QString()) << "a pane without a document";
}

// The revision holds what the user saw, the page's last keystrokes included, and the command
// reaches the page only once that revision is stored.
TEST_F(EditorViewModelAIPanelEditorTest, ReplaceStoresTheRevisionBeforeTheCommand)
{
    receiveAnswer();
    type(*pane, QStringLiteral("고칠 문장 그리고"));
    // Text the page holds but has not reported; since the revision and stored note must contain
    // it, apply has to fetch the page's latest text before storing.
    pane->page->unreportedText = QStringLiteral("고칠 문장 그리고 더");
    const qsizetype commandsBefore = pane->page->commands.size();
    apply(AIApplyAction::replaceSelection);

    ASSERT_EQ(storedReasons(), QList<NoteRevisionReason>{NoteRevisionReason::beforeLLMReplace});
    EXPECT_EQ(revisions.revisions(note.id).first().plainText,
              QStringLiteral("고칠 문장 그리고 더"));
    EXPECT_EQ(stored(note.id).plainText, QStringLiteral("고칠 문장 그리고 더"));
    ASSERT_EQ(pane->page->commands.size(), commandsBefore + 1);
    EXPECT_EQ(pane->page->commands.last().name, QStringLiteral("replaceSelectionWithText"));
    EXPECT_EQ(pane->page->commands.last().args,
              (QVariantMap{{QStringLiteral("text"), QStringLiteral("고친 문장")}}));
    EXPECT_EQ(panel->lastAppliedAction(), AIApplyAction::replaceSelection);
    EXPECT_FALSE((*pane)->errorMessage());
    EXPECT_EQ((*pane)->revisions().size(), 1) << "the pane's history lists the new revision";
}

TEST_F(EditorViewModelAIPanelEditorTest, AFailedRevisionSendsNoCommandAndShowsNoBadge)
{
    receiveAnswer();
    // The trigger aborts every revision insert, so each apply below meets a failed write.
    db->execute(QStringLiteral("CREATE TRIGGER refuse_revision BEFORE INSERT ON note_revision "
                               "BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
    const qsizetype commandsBefore = pane->page->commands.size();
    for (const AIApplyAction action :
         {AIApplyAction::replaceSelection, AIApplyAction::insertBelowSelection,
          AIApplyAction::insertAtEnd}) {
        (*pane)->setErrorMessage(std::nullopt);
        apply(action);
        EXPECT_EQ(pane->page->commands.size(), commandsBefore) << title(action).toStdString();
        EXPECT_FALSE(isDone()) << title(action).toStdString();
        EXPECT_TRUE((*pane)->errorMessage())
            << "the pane tells why: " << title(action).toStdString();
    }
    // The note's stored text is still the original, so no failed action wrote anything.
    EXPECT_EQ(stored(note.id).plainText, QStringLiteral("고칠 문장"));
}

TEST_F(EditorViewModelAIPanelEditorTest, NothingIsChangedInAPaneWithoutANote)
{
    receiveAnswer();
    await((*pane)->load(std::nullopt));
    const qsizetype commandsBefore = pane->page->commands.size();
    // apply() is not used because neither completion nor an error is expected; two settle calls
    // give queued steps time to run before checking that nothing happened.
    panel->apply(AIApplyAction::insertAtEnd);
    settle();
    settle();
    EXPECT_EQ(pane->page->commands.size(), commandsBefore);
    EXPECT_FALSE(isDone());
}

TEST_F(EditorViewModelAIPanelEditorTest, NewNoteShowsItsBadgeOnlyOnceStored)
{
    receiveAnswer();
    apply(AIApplyAction::newNote);
    const QList<Note> created = notesTitled(QStringLiteral("요약 결과"));
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(created.first().plainText, QStringLiteral("고친 문장"));
    EXPECT_EQ(panel->lastAppliedAction(), AIApplyAction::newNote);
    // No revision is taken because newNote does not modify the open note's document.
    EXPECT_TRUE(storedReasons().isEmpty()) << "a new note takes no revision of the open one";

    // Clearing resets lastAppliedAction, so isDone below reflects only the second apply.
    panel->clear();
    receiveAnswer();
    // The trigger aborts every note insert, so creating the second note must fail.
    db->execute(QStringLiteral("CREATE TRIGGER refuse_note BEFORE INSERT ON note "
                               "BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
    apply(AIApplyAction::newNote);
    EXPECT_FALSE(isDone());
    EXPECT_TRUE((*pane)->errorMessage());
    // The count stays at one, so the failed insert left no partial second note.
    EXPECT_EQ(notesTitled(QStringLiteral("요약 결과")).size(), 1);
}

} // namespace
} // namespace mossleaf
