/*
 * Tests the policy that decides whether an attachment may be opened, and the helper that strips
 * execute permission. Each case writes a file into a temporary directory and asks refusal() about
 * it. The answer has a value exactly when the file must not be opened.
 */
#include "Features/Editor/State/AttachmentOpenPolicy.h"
#include "QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

TEST(AttachmentOpenPolicyTest, RefusesFilesTheDesktopWouldRun)
{
    struct Case
    {
        QString name;
        QByteArray content;
        bool executable;
        bool refused;
    };
    // A file is refused for its extension in any letter case, for what its content starts with, as
    // the files without extensions show, or for an owner execute bit even when the name looks
    // harmless.
    const Case cases[] = {
        {"photo.png", "\x89PNG\r\n", false, false},
        {"report.txt", "plain words", false, false},
        {"table.csv", "a,b\n1,2", false, false},
        {"launcher.desktop", "[Desktop Entry]\nExec=rm -rf ~\n", false, true},
        {"LAUNCHER.DESKTOP", "[Desktop Entry]\n", false, true},
        {"tool.AppImage",
         "\x7f"
         "ELF....",
         false, true},
        {"install.sh", "echo hi", false, true},
        {"script.py", "print(1)", false, true},
        {"readme", "#!/bin/sh\necho hi\n", false, true},
        {"program",
         QByteArray("\x7f"
                    "ELF\x02\x01\x01",
                    7),
         false, true},
        {"innocent.txt", "just text", true, true},
    };
    QTemporaryDir directory;
    for (const Case &c : cases) {
        const QString path = directory.filePath(c.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        if (c.executable)
            QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
        EXPECT_EQ(AttachmentOpenPolicy::refusal(path).has_value(), c.refused)
            << c.name.toStdString();
    }
}

TEST(AttachmentOpenPolicyTest, ClearsEveryExecuteBit)
{
    QTemporaryDir directory;
    const QString path = directory.filePath("tool");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Every execute bit is set at the start, so removal must clear owner, group and other alike.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ExeGroup | QFile::ExeOther);
    AttachmentOpenPolicy::removeExecutePermissions(path);
    EXPECT_EQ(QFile::permissions(path) & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther),
              QFileDevice::Permissions());
    // Only the execute bits are cleared; the owner read bit remains.
    EXPECT_TRUE(QFile::permissions(path) & QFile::ReadOwner);
}

} // namespace
} // namespace mossleaf
