// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace tolvane::test {

// A private CUPS server with one raw queue, "tolvane-test", the default, whose jobs land as
// files in outputFolder(). The process is pointed at it through CUPS_SERVER.
class CupsServer {
public:
    CupsServer();
    ~CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    [[nodiscard]] bool running() const { return running_; }
    void stop();
    // Makes the queue refuse new jobs.
    void rejectJobs() const;
    // Takes the queue away, as an administrator deleting the printer would.
    void deleteQueue() const;
    // Stops the server in its tracks, as a print system that hangs, and lets it go on.
    void freeze() const;
    void thaw() const;
    // The states of every job the queue was given, finished or not, oldest first.
    [[nodiscard]] static std::vector<int> jobStates();
    // The jobs that have arrived, waiting up to a few seconds for `expected` of them.
    [[nodiscard]] QStringList jobs(int expected) const;
    // A printed job's text, read back with pdftotext.
    [[nodiscard]] static QString jobText(const QString& job);

private:
    [[nodiscard]] QString script() const;
    void signal(int number) const;
    QTemporaryDir dir_;
    bool running_ = false;
};

} // namespace tolvane::test
