// SPDX-License-Identifier: MIT
#include "mainwindow/commandlinesave.h"

#include "controls/fonts.h"
#include "controls/textprobe.h"
#include "listing/directorypath.h"
#include "listing/displayname.h"
#include "listing/listingjob.h"
#include "output/extensionrule.h"
#include "system/filesystem.h"
#include "system/filewriter.h"
#include "text/collation.h"

#include <QFile>

#include <cerrno>
#include <cstdio>

namespace tolvane {

namespace {

int tell(const QString& program, const QString& what) {
    std::fputs(qPrintable(program + QStringLiteral(": ") + what + QLatin1Char('\n')), stderr);
    return 1;
}

} // namespace

int saveFromCommandLine(const CommandLine& line, const QString& program) {
    const QString shownFolder = displayText(QFile::decodeName(line.folder));
    const QString target = QFile::decodeName(line.saveTo);
    const bool toStandardOutput = line.saveTo == "-";
    if (!toStandardOutput && !line.force && platform::fileExists(line.saveTo)) {
        return tell(program, QStringLiteral("\"%1\" exists; --force replaces it").arg(target));
    }
    const platform::TextProbe probe(platform::windowFont());
    ListingJob job(
        {directoryPath(line.folder), shownFolder, line.layout.value_or(ListingLayout::Lines)},
        probe.clone(), std::make_unique<platform::Collation>(platform::Collation::userLocale()));
    const std::atomic<bool> stop{false};
    std::atomic<std::int64_t> found{0};
    const ListingOutcome outcome = job.run(stop, found);
    if (outcome.status != ListingOutcome::Status::Listed) {
        return tell(program, QStringLiteral("cannot list \"%1\": %2")
                                 .arg(shownFolder, qt_error_string(outcome.error)));
    }
    if (toStandardOutput) {
        const QByteArray bytes = outcome.document.toUtf8();
        if (std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout) !=
                static_cast<std::size_t>(bytes.size()) ||
            std::fflush(stdout) != 0) {
            return tell(
                program,
                QStringLiteral("cannot write to standard output: %1").arg(qt_error_string(errno)));
        }
        return 0;
    }
    const platform::WriteOutcome written =
        platform::writeFileContents(target, documentBytes(outcome.document, formatForName(target)));
    if (!written.ok) {
        return tell(program, QStringLiteral("cannot write \"%1\": %2").arg(target, written.reason));
    }
    return 0;
}

} // namespace tolvane
