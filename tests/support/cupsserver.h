// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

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
    // The jobs that have arrived, waiting up to a few seconds for `expected` of them.
    [[nodiscard]] QStringList jobs(int expected) const;
    // A printed job's text, read back with pdftotext.
    [[nodiscard]] static QString jobText(const QString& job);

private:
    [[nodiscard]] QString script() const;
    QTemporaryDir dir_;
    bool running_ = false;
};

} // namespace tolvane::test
