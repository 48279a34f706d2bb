// SPDX-License-Identifier: MIT
#include "about/edition.h"
#include "controls/privatesettings.h"
#include "listing/listingtask.h"
#include "mainwindow/commandline.h"
#include "mainwindow/commandlinesave.h"
#include "mainwindow/form1.h"
#include "system/filesizelimit.h"
#include "system/standardstreams.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

#ifdef TOLVANE_EDITION_NORWEGIAN
constexpr tolvane::about::Edition edition = tolvane::about::Edition::Norwegian;
#else
constexpr tolvane::about::Edition edition = tolvane::about::Edition::English;
#endif

QtMessageHandler qtHandler = nullptr;
bool started = false;
bool windowless = false;

// Without a window only what the program says itself reaches the terminal, and before the
// window system has started Qt's complaints are held back. A window system that cannot be
// started (no display) is told in one line, and the program ends with status 1 rather than
// aborting; any other fatal message is passed on.
void filterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg && !started) {
        std::fprintf(stderr,
                     "%s: no display was found to open a window on; --save FILE FOLDER lists a "
                     "folder without one\n",
                     TOLVANE_PROGRAM_NAME);
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (type == QtFatalMsg || (started && !windowless)) {
        qtHandler(type, context, message);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    // Before anything opens a descriptor, so that nothing takes the place of a closed stream.
    const tolvane::system::ClosedStreams closed = tolvane::system::occupyClosedStandardStreams();
    tolvane::system::failWritesPastTheSizeLimit();
    const QString program = QStringLiteral(TOLVANE_PROGRAM_NAME);
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QByteArray(argv[i]);
    }
    const tolvane::mainwindow::CommandLine line = tolvane::mainwindow::parseCommandLine(arguments);
    switch (line.action) {
    case tolvane::mainwindow::CommandLine::Action::Help:
        std::fputs(qPrintable(tolvane::mainwindow::usageText(program)), stdout);
        return 0;
    case tolvane::mainwindow::CommandLine::Action::Version:
        std::fputs(qPrintable(tolvane::mainwindow::versionText(program)), stdout);
        return 0;
    case tolvane::mainwindow::CommandLine::Action::UsageError:
        std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", qPrintable(program),
                     qPrintable(line.error), qPrintable(program));
        return 2;
    case tolvane::mainwindow::CommandLine::Action::Save: {
        windowless = true;
        qtHandler = qInstallMessageHandler(filterMessages);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        const QGuiApplication app(argc, argv);
        started = true;
        return tolvane::mainwindow::saveFromCommandLine(line, program, closed.output);
    }
    case tolvane::mainwindow::CommandLine::Action::Window:
        break;
    }

    // The file dialog's state is the user's for this run only.
    const tolvane::controls::PrivateSettings settings;
    qtHandler = qInstallMessageHandler(filterMessages);
    QApplication app(argc, argv);
    started = true;
    QApplication::setApplicationName(tolvane::about::productName());
    QApplication::setApplicationVersion(tolvane::about::productVersion());
    // Ties the window to its launcher, so that docks and task bars show it as Tolvane.
    QGuiApplication::setDesktopFileName(QStringLiteral(TOLVANE_APP_ID));
    tolvane::mainwindow::Form1 window(edition);
    window.show();
    window.openWith(line.folder, line.layout);
    const int status = QApplication::exec();
    // A listing given up while it hung in the file system cannot be waited for: then the
    // process ends without tearing down what that thread might still touch.
    if (!tolvane::listing::ListingTask::settle(2000)) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
