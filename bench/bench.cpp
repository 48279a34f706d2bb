// Times the real main window listing folders of 1,000 to 100,000 files in each layout, and
// saving the largest listing, beside `ls -l` and `ls -1` on the same folders.
#include "mainwindow/form1.h"
#include "output/extensionrule.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int runsPerFigure = 7;

// Names of varied length and case, some non-ASCII, so that every width class of both gap
// tables occurs.
std::string fileName(int i) {
    static const std::array<const char*, 8> stems = {
        "a",    "Report", "photo_", "Übersicht-",
        "data", "ÉTÉ",    "日本語", "a_rather_long_descriptive_file_name_number_"};
    static const std::array<const char*, 4> endings = {".txt", ".JPG", "", ".tar.gz"};
    return std::string(stems[static_cast<std::size_t>(i) % stems.size()]) + std::to_string(i) +
           endings[static_cast<std::size_t>(i / 8) % endings.size()];
}

void makeFiles(const QString& dir, int count) {
    const QByteArray base = QFile::encodeName(dir) + '/';
    for (int i = 0; i < count; ++i) {
        const int fd = ::open((base + fileName(i).c_str()).constData(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0) {
            std::perror("open");
            std::exit(1);
        }
        ::close(fd);
    }
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double timeCommand(const QString& command) {
    std::vector<double> times;
    for (int run = 0; run <= runsPerFigure; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (std::system(command.toLocal8Bit().constData()) != 0) {
            std::fprintf(stderr, "failed: %s\n", qPrintable(command));
        }
        if (run > 0) { // the first run warms the cache
            times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        }
    }
    return median(times);
}

struct Layout {
    const char* name;
    bool twoColumns;
    bool dateAndSize;
};

double timeListing(tolvane::Form1& form, const QString& dir, const Layout& layout) {
    auto* path = form.findChild<QLineEdit*>(QStringLiteral("Text2"));
    auto* twoColumns = form.findChild<QCheckBox*>(QStringLiteral("Check2"));
    auto* dateAndSize = form.findChild<QCheckBox*>(QStringLiteral("Check4"));
    auto* listFiles = form.findChild<QPushButton*>(QStringLiteral("Command3"));
    path->setText(dir);
    twoColumns->setChecked(layout.twoColumns);
    dateAndSize->setChecked(layout.dateAndSize);
    std::vector<double> times;
    for (int run = 0; run <= runsPerFigure; ++run) {
        QElapsedTimer timer;
        timer.start();
        listFiles->click();
        form.repaint(); // the first screen of the finished document, painted
        if (run > 0) {
            times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        }
    }
    return median(times);
}

double timeSave(const tolvane::Form1& form, const QString& path, tolvane::DocumentFormat format) {
    std::vector<double> times;
    for (int run = 0; run <= runsPerFigure; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (!form.documentBox().SaveFile(path, format).ok) {
            std::fprintf(stderr, "saving %s failed\n", qPrintable(path));
            std::exit(1);
        }
        if (run > 0) {
            times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        }
    }
    return median(times);
}

long peakResidentMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    tolvane::Form1 form;
    form.show();
    QApplication::processEvents();

    const std::array<Layout, 3> layouts = {
        {{"lines", false, false}, {"datesize", false, true}, {"twocolumns", true, false}}};
    const std::array<int, 3> sizes = {1000, 10000, 100000};
    QTemporaryDir root;
    std::array<std::array<double, 3>, 3> listing{};
    std::array<double, 3> lsLong{};

    std::printf("%8s  %-10s  %10s  %10s  %10s  %8s\n", "files", "layout", "tolvane ms", "ls -l ms",
                "ls -1 ms", "ratio");
    for (std::size_t s = 0; s < sizes.size(); ++s) {
        const QString dir = root.path() + QStringLiteral("/files%1").arg(sizes[s]);
        QDir().mkpath(dir);
        makeFiles(dir, sizes[s]);
        lsLong[s] = timeCommand(QStringLiteral("LC_ALL=C ls -l '%1' > /dev/null").arg(dir));
        const double lsOne = timeCommand(QStringLiteral("ls -1 '%1' > /dev/null").arg(dir));
        for (std::size_t l = 0; l < layouts.size(); ++l) {
            listing[s][l] = timeListing(form, dir, layouts[l]);
            std::printf("%8d  %-10s  %10.1f  %10.1f  %10.1f  %8.2f\n", sizes[s], layouts[l].name,
                        listing[s][l], lsLong[s], lsOne, listing[s][l] / lsLong[s]);
        }
    }
    const long peakMb = peakResidentMb();

    const QString rtf = root.path() + QStringLiteral("/listing.rtf");
    const QString txt = root.path() + QStringLiteral("/listing.txt");
    std::printf("save 100k (date and size): rtf %.1f ms, plain text %.1f ms\n",
                timeSave(form, rtf, tolvane::DocumentFormat::RichText),
                timeSave(form, txt, tolvane::DocumentFormat::PlainText));
    std::printf("peak resident memory: %ld MB\n", peakMb);
    std::printf("summary: ratio_ls_l_100k lines=%.2f datesize=%.2f twocolumns=%.2f "
                "growth_100k_10k=%.2f peak_mb=%ld\n",
                listing[2][0] / lsLong[2], listing[2][1] / lsLong[2], listing[2][2] / lsLong[2],
                listing[2][1] / listing[1][1], peakMb);
    return 0;
}
