/*
 * Prepares the test process: headless setup and the organization and application names come before
 * the application object, then Google Test reads the arguments. A listener gives each test its own
 * empty data and config folders and points XDG_DATA_HOME, XDG_CONFIG_HOME and the user-scope
 * QSettings paths at them. The widget build uses the widgets application class, other builds the
 * GUI one.
 */
#include "HeadlessProcess.h"

#ifdef MOSSLEAF_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif
#include <QByteArray>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Every test gets empty data and config folders, so no test sees another's files or the
// real home.
class FreshDataDirectories : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo &) override
    {
        m_root = std::make_unique<QTemporaryDir>();
        const QString data = m_root->filePath("data");
        const QString config = m_root->filePath("config");
        QDir().mkpath(data);
        QDir().mkpath(config);
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        // Both formats are redirected, so a QSettings in native or INI format writes under the
        // fresh config folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config);
    }

    // Resetting the pointer deletes the temporary folder and everything the test left in it.
    void OnTestEnd(const testing::TestInfo &) override { m_root.reset(); }

private:
    std::unique_ptr<QTemporaryDir> m_root;
};

} // namespace

int main(int argc, char **argv)
{
    mossleaf::prepareHeadlessProcess();
    QCoreApplication::setOrganizationName("Mossleaf");
    QCoreApplication::setApplicationName("Mossleaf");
    TestApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshDataDirectories);
    return RUN_ALL_TESTS();
}
