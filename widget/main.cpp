/*
 * Parses the command line for an optional widget family and a preview flag, then runs the
 * recent-notes window until the event loop quits.
 */
#include "DesktopLinkOpener.h"
#include "RecentNotesWindow.h"
#include "Services/WidgetSnapshotStore.h"
#include "TerminationSignal.h"
#include "WidgetFamily.h"

#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>

using namespace mossleaf;

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Mossleaf"));
    QApplication::setApplicationName(QStringLiteral("Mossleaf"));
    QApplication::setApplicationDisplayName(QStringLiteral("최근 메모"));
    QApplication::setDesktopFileName(QStringLiteral("mossleaf-widget"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("가장 최근에 수정한 메모를 보고, 눌러서 바로 엽니다."));
    const QCommandLineOption familyOption(
        QStringLiteral("family"), QStringLiteral("small, medium or large"), QStringLiteral("size"));
    const QCommandLineOption previewOption(QStringLiteral("preview"),
                                           QStringLiteral("Show three sample notes."));
    parser.addOption(familyOption);
    parser.addOption(previewOption);
    const QCommandLineOption helpOption = parser.addHelpOption();
    // Help is checked before validation, so asking for help prints to stdout and exits with 0 even
    // alongside other arguments.
    const bool parsed = parser.parse(QApplication::arguments());
    if (parsed && parser.isSet(helpOption)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    std::optional<WidgetFamily> family;
    if (parsed && parser.isSet(familyOption))
        family = widgetFamilyFromString(parser.value(familyOption));
    // A parse error, a stray positional argument or an unknown family name prints usage to stderr
    // and exits with 2; for example, --family huge sets the option but leaves family empty.
    if (!parsed || !parser.positionalArguments().isEmpty() ||
        (parser.isSet(familyOption) && !family)) {
        if (!parsed)
            std::fprintf(stderr, "%s\n", qPrintable(parser.errorText()));
        std::fputs(qPrintable(parser.helpText()), stderr);
        return 2;
    }

    // Created before the window and kept alive until exec returns, so a termination signal during
    // the event loop ends it normally.
    const TerminationSignal termination;
    RecentNotesWindow window(WidgetSnapshotStore::directoryURL(),
                             std::make_unique<DesktopLinkOpener>(), family,
                             parser.isSet(previewOption));
    window.show();
    // The exit code is the event loop's, returned once quit is called or, by default, the last
    // window closes.
    return QApplication::exec();
}
