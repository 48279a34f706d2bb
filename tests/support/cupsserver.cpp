// SPDX-License-Identifier: MIT
#include "support/cupsserver.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <cups/cups.h>

#include <csignal>

namespace tolvane::test {

// The script path is fixed at build time from TOLVANE_TEST_SUPPORT_DIR; the constructor and stop()
// both run it with a verb and the temporary directory the server lives in.
QString CupsServer::script() const {
    return QStringLiteral(TOLVANE_TEST_SUPPORT_DIR "/cups-server.sh");
}

// The script's "start" verb gets up to 30 seconds, and its trimmed standard output is taken as the
// server's address. running_ is true only when the script exits with 0 and printed an address, so
// stop() and the destructor run "stop" only for a server that started. Failures are non-fatal
// expectations, so the object is still built and the test goes on to fail.
CupsServer::CupsServer() {
    QProcess start;
    start.start(script(), {QStringLiteral("start"), dir_.path()});
    EXPECT_TRUE(start.waitForFinished(30000));
    const QString socket = QString::fromLocal8Bit(start.readAllStandardOutput()).trimmed();
    running_ = start.exitCode() == 0 && !socket.isEmpty();
    EXPECT_TRUE(running_) << start.readAllStandardError().toStdString();
    // Setting CUPS_SERVER for the whole process lets the command-line tools run by rejectJobs()
    // and deleteQueue() reach this server too.
    qputenv("CUPS_SERVER", socket.toLocal8Bit());
    // The print system's client keeps the server it first used; point it here explicitly.
    cupsSetServer(socket.toLocal8Bit().constData());
}

CupsServer::~CupsServer() {
    stop();
}

// Clearing running_ makes stop() run the script once, so the destructor does nothing after an
// explicit stop.
void CupsServer::stop() {
    if (running_) {
        QProcess::execute(script(), {QStringLiteral("stop"), dir_.path()});
        running_ = false;
    }
}

void CupsServer::rejectJobs() const {
    EXPECT_EQ(QProcess::execute(QStringLiteral("cupsreject"), {QStringLiteral("tolvane-test")}), 0);
}

void CupsServer::deleteQueue() const {
    EXPECT_EQ(QProcess::execute(QStringLiteral("lpadmin"),
                                {QStringLiteral("-x"), QStringLiteral("tolvane-test")}),
              0);
}

// The server's pid comes from cupsd.pid in the temporary directory; a missing or unreadable file
// gives 0. The ASSERT macros return from this function early, so kill() never gets 0 or a negative
// pid, which would signal a whole process group.
void CupsServer::signal(int number) const {
    QFile pidFile(dir_.filePath(QStringLiteral("cupsd.pid")));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const pid_t pid = pidFile.readAll().trimmed().toInt();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(::kill(pid, number), 0);
}

// SIGSTOP cannot be caught, so the server stays halted until thaw() sends SIGCONT.
void CupsServer::freeze() const {
    signal(SIGSTOP);
}

void CupsServer::thaw() const {
    signal(SIGCONT);
}

// CUPS_HTTP_DEFAULT uses the server chosen with cupsSetServer, and CUPS_WHICHJOBS_ALL includes
// finished jobs. The loop does not run when the count is zero or less.
std::vector<int> CupsServer::jobStates() {
    cups_job_t* listed = nullptr;
    const int count =
        cupsGetJobs2(CUPS_HTTP_DEFAULT, &listed, "tolvane-test", 0, CUPS_WHICHJOBS_ALL);
    std::vector<int> states;
    for (int i = 0; i < count; ++i) {
        states.push_back(listed[i].state);
    }
    cupsFreeJobs(count, listed);
    return states;
}

// Polls every 100 ms, up to 100 rounds (about 10 s). With expected 2 it stops as soon as two job
// files exist. With expected 0 it still waits at least 10 rounds (about 1 s), so that a job that
// should not exist has time to show up.
QStringList CupsServer::jobs(int expected) const {
    const QDir out(dir_.filePath(QStringLiteral("out")));
    QStringList found;
    for (int waited = 0; waited < 100; ++waited) {
        found = out.entryList({QStringLiteral("job-*")}, QDir::Files, QDir::Name);
        if (found.size() >= expected && (expected > 0 || waited >= 10)) {
            break;
        }
        QTest::qWait(100);
    }
    QTest::qWait(300); // a job beyond the expected ones would show up by now
    // Files are listed again after the extra wait, so surplus jobs are counted. They are sorted by
    // name and returned as full paths.
    found = out.entryList({QStringLiteral("job-*")}, QDir::Files, QDir::Name);
    for (QString& name : found) {
        name = out.filePath(name);
    }
    return found;
}

QString CupsServer::jobText(const QString& job) {
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"),
                 {QStringLiteral("-layout"), job, QStringLiteral("-")});
    EXPECT_TRUE(reader.waitForFinished(30000));
    // pdftotext gives ligatures such as "ﬁ": compare in compatibility form.
    return QString::fromUtf8(reader.readAllStandardOutput())
        .normalized(QString::NormalizationForm_KC);
}

} // namespace tolvane::test
