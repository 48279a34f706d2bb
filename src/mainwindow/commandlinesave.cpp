// SPDX-License-Identifier: MIT
#include "mainwindow/commandlinesave.h"

#include "controls/fonts.h"
#include "controls/savedcontent.h"
#include "controls/textprobe.h"
#include "listing/directorypath.h"
#include "listing/displayname.h"
#include "listing/listingjob.h"
#include "mainwindow/listingmessages.h"
#include "output/extensionrule.h"
#include "system/filesystem.h"
#include "system/filewriter.h"
#include "system/streamwriter.h"
#include "text/collation.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <optional>

namespace tolvane::mainwindow {

namespace {

QString existsText(const QString& target) {
    return QStringLiteral("\"%1\" exists; --force replaces it").arg(target);
}

void say(const QString& program, const QString& what) {
    std::fputs(qPrintable(program + QStringLiteral(": ") + what + QLatin1Char('\n')), stderr);
}

// Says what went wrong; gives the exit status of a failure.
int tell(const QString& program, const QString& what) {
    say(program, what);
    return 1;
}

} // namespace

int saveFromCommandLine(const CommandLine& line, const QString& program, bool outputClosed) {
    // The folder as written, only for messages; the listing itself is given the bytes through
    // directoryPath.
    const QString shownFolder = listing::displayText(QFile::decodeName(line.folder));
    // The file's name as given reaches the file system; shown, it follows the "?" rule.
    const QString target = listing::displayText(QFile::decodeName(line.saveTo));
    // Only the exact argument "-" means standard output; "./-" names a file.
    const bool toStandardOutput = line.saveTo == "-";
    // The process started without standard output, so this fails with the text for a bad
    // descriptor before any listing is done.
    if (toStandardOutput && outputClosed) {
        return tell(
            program,
            QStringLiteral("cannot write to standard output: %1").arg(qt_error_string(EBADF)));
    }
    if (!toStandardOutput) {
        // What can never be written is refused before anything else is said or done.
        if (const std::optional<QString> refusal = system::refusalOf(line.saveTo)) {
            return tell(program, QStringLiteral("cannot write \"%1\": %2").arg(target, *refusal));
        }
        // This early test spares a listing whose file would be kept anyway. The write later tests
        // again.
        if (!line.force && system::fileExists(line.saveTo)) {
            return tell(program, existsText(target));
        }
    }
    const controls::TextProbe probe(controls::windowFont());
    // The job gets its own copy of the probe and a collation for the user's locale. With no
    // --layout, Lines is used.
    listing::ListingJob job({listing::directoryPath(line.folder), shownFolder,
                             line.layout.value_or(listing::ListingLayout::Lines)},
                            probe.clone(),
                            std::make_unique<text::Collation>(text::Collation::userLocale()));
    // Nothing sets stop, so the job runs to its end; the count of files found is not read here.
    const std::atomic<bool> stop{false};
    std::atomic<std::int64_t> found{0};
    const listing::ListingOutcome outcome = job.run(stop, found);
    // Any status other than Listed fails, and outcome.error is shown as a system error text.
    if (outcome.status != listing::ListingOutcome::Status::Listed) {
        return tell(program, QStringLiteral("cannot list \"%1\": %2")
                                 .arg(shownFolder, qt_error_string(outcome.error)));
    }
    // The listing is whole, with "?" where facts are missing: a warning, not a failure.
    if (outcome.incomplete > 0) {
        // Only a warning: the program can still end with status 0.
        say(program,
            incompleteFactsMessage(outcome.incomplete, shownFolder, outcome.firstFactsError));
    }
    if (toStandardOutput) {
        // Standard output always gets plain text, whatever the layout.
        text::DocumentPieces content(outcome.document, text::DocumentFormat::PlainText);
        if (const int error = system::writeToStream(stdout, content); error != 0) {
            return tell(
                program,
                QStringLiteral("cannot write to standard output: %1").arg(qt_error_string(error)));
        }
        return 0;
    }
    // Without --force a file that appeared while the folder was listed is kept.
    text::DocumentPieces content = controls::savedContent(
        outcome.document, output::formatForName(QFile::decodeName(line.saveTo)));
    const system::WriteOutcome written = system::writeFileContents(
        line.saveTo, content, line.force ? system::Overwrite::Allowed : system::Overwrite::Never);
    // Tested before ok, so a file that appeared during the listing is reported as existing, not as
    // a failed write.
    if (written.existed) {
        return tell(program, existsText(target));
    }
    if (!written.ok) {
        return tell(program, QStringLiteral("cannot write \"%1\": %2").arg(target, written.reason));
    }
    return 0;
}

} // namespace tolvane::mainwindow
