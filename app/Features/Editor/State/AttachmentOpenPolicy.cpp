/*
 * Decides whether an attachment file may be handed to the desktop's default handler, and strips
 * execute bits from stored attachments. refusal applies four tests and refuses on the first that
 * holds: a detected MIME type that inherits a runnable type, a runnable suffix, any execute
 * permission bit, or contents that begin like a script or an ELF program. Both lists are built
 * once on first use and shared by every later call.
 */
#include "Features/Editor/State/AttachmentOpenPolicy.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStringList>

namespace mossleaf {

namespace {

// Every execute bit Qt reports, covering the owner, the current user, the group and others.
constexpr QFileDevice::Permissions executePermissions =
    QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;

// Launchers, installers and scripts that a desktop's default handler may run.
const QStringList &runnableSuffixes()
{
    static const QStringList suffixes = {
        QStringLiteral("desktop"), QStringLiteral("appimage"), QStringLiteral("sh"),
        QStringLiteral("bash"),    QStringLiteral("zsh"),      QStringLiteral("csh"),
        QStringLiteral("ksh"),     QStringLiteral("fish"),     QStringLiteral("command"),
        QStringLiteral("run"),     QStringLiteral("bin"),      QStringLiteral("elf"),
        QStringLiteral("out"),     QStringLiteral("so"),       QStringLiteral("py"),
        QStringLiteral("pyw"),     QStringLiteral("pl"),       QStringLiteral("rb"),
        QStringLiteral("php"),     QStringLiteral("jar"),      QStringLiteral("exe"),
        QStringLiteral("msi"),     QStringLiteral("bat"),      QStringLiteral("cmd"),
        QStringLiteral("com"),     QStringLiteral("ps1"),      QStringLiteral("vbs"),
        QStringLiteral("deb"),     QStringLiteral("rpm"),      QStringLiteral("flatpakref"),
        QStringLiteral("snap"),
    };
    return suffixes;
}

const QStringList &runnableMimeTypes()
{
    static const QStringList types = {
        QStringLiteral("application/x-executable"),
        QStringLiteral("application/x-sharedlib"),
        QStringLiteral("application/x-pie-executable"),
        QStringLiteral("application/x-elf"),
        QStringLiteral("application/x-desktop"),
        QStringLiteral("application/x-shellscript"),
        QStringLiteral("application/x-executable-script"),
        QStringLiteral("application/vnd.appimage"),
        QStringLiteral("application/x-iso9660-appimage"),
        QStringLiteral("application/x-ms-dos-executable"),
        QStringLiteral("application/x-msdownload"),
        QStringLiteral("application/x-java-archive"),
        QStringLiteral("text/x-python"),
        QStringLiteral("text/x-perl"),
        QStringLiteral("application/x-ruby"),
        QStringLiteral("application/x-php"),
    };
    return types;
}

bool startsLikeProgram(const QString &filePath)
{
    QFile file(filePath);
    // A file that cannot be opened is not refused by this test; the other tests still apply to it.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Four bytes are enough: a "#!" script line or the four-byte ELF signature.
    const QByteArray head = file.read(4);
    return head.startsWith("#!") || head == QByteArrayLiteral("\x7f"
                                                              "ELF");
}

} // namespace

std::optional<QString> AttachmentOpenPolicy::refusal(const QString &filePath)
{
    const QFileInfo info(filePath);
    // The database judges the type from the file's name and, where it can, from its contents.
    const QMimeType mimeType = QMimeDatabase().mimeTypeForFile(info);
    // inherits also matches subtypes, so a type derived from a listed one is refused too.
    const bool runnableType =
        std::any_of(runnableMimeTypes().cbegin(), runnableMimeTypes().cend(),
                    [&mimeType](const QString &name) { return mimeType.inherits(name); });
    // The suffix is the text after the last dot and is compared without case: "Setup.EXE" matches
    // "exe", while "archive.tar.gz" is tested only as "gz".
    if (runnableType || runnableSuffixes().contains(info.suffix(), Qt::CaseInsensitive) ||
        (info.permissions() & executePermissions) || startsLikeProgram(filePath)) {
        return QStringLiteral("실행할 수 있는 첨부파일은 보안을 위해 열 수 없습니다.");
    }
    return std::nullopt;
}

void AttachmentOpenPolicy::removeExecutePermissions(const QString &filePath)
{
    const QFileDevice::Permissions permissions = QFile::permissions(filePath);
    // Permissions are rewritten only when some execute bit is set, and every other bit is kept.
    if (permissions & executePermissions)
        QFile::setPermissions(filePath, permissions & ~executePermissions);
}

} // namespace mossleaf
