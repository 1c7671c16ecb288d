/*
 * Renders the main window and the settings dialog under the Fusion style and saves them as PNG
 * files in the screenshot directory. The main-window test adds two folders, a tag and three notes,
 * then selects the folder and its last note. It then grabs the window once in light mode and once
 * in dark mode with the rabbit theme.
 */
#include "App/AppCommands.h"
#include "App/AppearanceSettingsStore.h"
#include "App/MainWindowAppearance.h"
#include "App/SettingsDialog.h"
#include "App/SystemColorScheme.h"
#include "Features/NoteList/NoteListViewModel.h"
#include "Features/Sidebar/SidebarViewModel.h"
#include "MainWindowTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QStyleFactory>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

void save(QWidget &widget, const QString &name)
{
    // Fails the test, naming the path, when the image cannot be written.
    const QString path = QDir(MOSSLEAF_SCREENSHOT_DIR).filePath(name + ".png");
    EXPECT_TRUE(widget.grab().save(path)) << path.toStdString();
}

class MainWindowScreenshotTest : public testing::Test, protected ContentFixture
{
protected:
    // Fusion is set before any widget is built, so the images do not depend on the platform style.
    MainWindowScreenshotTest() { QApplication::setStyle(QStyleFactory::create("Fusion")); }
};

TEST_F(MainWindowScreenshotTest, MainWindowLightAndDarkWithATheme)
{
    const Folder work = database.folders.createFolder(QStringLiteral("업무"), std::nullopt);
    database.folders.createFolder(QStringLiteral("개인 메모"), std::nullopt);
    database.tags.createTag(QStringLiteral("중요"));
    QUuid selected;
    for (const QString &title :
         {QStringLiteral("주간 회의록"), QStringLiteral("장보기 목록 🛒"),
          QStringLiteral("여행 계획: 제주도")}) {
        Note note = database.notes.createNote(work.id);
        note.title = title;
        database.notes.save(note);
        // Ends holding the last note created, which is the one selected below.
        selected = note.id;
    }

    QMainWindow window;
    AppearanceSettingsStore store;
    SystemColorScheme systemScheme(SystemColorScheme::Detached{});
    MainWindowAppearance appearance(&window, &store, &systemScheme);
    AppCommands commands(
        &window, &registry, [] {}, [] {});
    ContentView &content = make();
    // The fixture gives up ownership because setCentralWidget makes the window the content view's
    // owner.
    view.release();
    window.setCentralWidget(&content);
    window.resize(1200, 720);
    window.show();
    // Each settle lets view models and layout catch up before the next step or grab.
    settle();
    content.sidebarViewModel().setSelection(SidebarSelection::folder(work.id));
    settle();
    content.noteListViewModel().setSelectedNoteID(selected);
    settle();

    store.setAppearanceMode(AppearanceMode::light);
    settle();
    save(window, "main-window-light");
    store.setAppearanceMode(AppearanceMode::dark);
    store.setColorTheme(ColorTheme::rabbit);
    settle();
    save(window, "main-window-dark-rabbit");
}

TEST_F(MainWindowScreenshotTest, AppearanceTab)
{
    AppearanceSettingsStore store;
    store.setColorTheme(ColorTheme::turtle);
    SettingsDialog dialog(&store);
    // Index 1 is the tab saved as settings-appearance, shown with the turtle theme set above.
    dialog.tabs()->setCurrentIndex(1);
    dialog.present();
    settle();
    save(dialog, "settings-appearance");
}

} // namespace
} // namespace mossleaf
