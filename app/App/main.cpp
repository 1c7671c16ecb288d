#include "App/MossleafApp.h"
#include "App/SingleInstanceServer.h"
#include "App/StartupMilestones.h"
#include "Features/Export/Views/ExportPageSchemeHandler.h"

#include <QApplication>
#include <QTextStream>

using namespace mossleaf;

namespace {

// One optional mossleaf: link. A line break would split it into two messages on the instance
// socket, so such an argument is no link and goes nowhere.
std::optional<QByteArray> startArgument(int argc, char **argv)
{
    if (argc < 2)
        return QByteArray();
    const QByteArray argument(argv[1]);
    if (argument.contains('\n') || argument.contains('\r'))
        return std::nullopt;
    return argument;
}

} // namespace

int main(int argc, char **argv)
{
    StartupMilestones::startClock();
    StartupMilestones::reach("main entered");
    QCoreApplication::setOrganizationName(QStringLiteral("Mossleaf"));
    QCoreApplication::setApplicationName(QStringLiteral("Mossleaf"));

    const std::optional<QByteArray> argument = startArgument(argc, argv);
    SingleInstanceServer::Claim claim = SingleInstanceServer::claimOrHandOver(argument);
    if (claim.handedOver)
        return 0;
    if (!claim.lock) {
        QTextStream(stderr) << QStringLiteral(
            "Mossleaf가 이미 실행 중이지만 응답하지 않습니다. 잠시 후 다시 시도해 주세요.\n");
        return 1;
    }

    // Custom URL schemes must be known before the application object exists.
    ExportPageSchemeHandler::registerScheme();
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("mossleaf"));
    // The same widgets everywhere; the main window brings its own light and dark palettes.
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Only the quit sequence ends the process, after the edits are stored.
    app.setQuitOnLastWindowClosed(false);

    std::optional<QString> startURL;
    if (argument && !argument->isEmpty())
        startURL = SingleInstanceServer::decodeLine(*argument);
    auto mossleaf = std::make_unique<MossleafApp>(
        std::make_unique<SingleInstanceServer>(std::move(claim.lock)));
    mossleaf->launch(startURL);
    return mossleaf->exec();
}
