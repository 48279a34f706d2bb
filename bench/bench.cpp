// SPDX-License-Identifier: MIT
// Measures Tolvane against the tools that do the same work, on folders of realistic names:
// each layout from the click on List Files to the document painted, beside `ls -1` (names in
// order) and the readdir+fstatat floor (names, dates and sizes), in the en_US.UTF-8 locale and
// in the C locale; peak memory per layout, each in a fresh process; and the longest time the
// window went without taking events during a run. The folders take turns, so that the growth
// from one size to the next compares times taken side by side. Then the largest listing, in
// each layout, is saved as RTF and as plain text and printed to a PDF file through the window's
// own menus and dialogs: how long the window went without events meanwhile, its memory when
// the listing is in view and at its peak, and the print's time beside paps turning the saved
// text into PostScript; and the peak memory of `tolvane --save -` with dates and sizes.
//
//   tolvane-bench [--dir DIR] [--runs N] [--no-cold]
#include "benchfolder.h"

#include "mainwindow/form1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Layout {
    const char* name;
    bool twoColumns;
    bool dateAndSize;
};
constexpr std::array<Layout, 3> layouts = {
    {{"lines", false, false}, {"columns", true, false}, {"datesize", false, true}}};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

bool dropCaches() {
    ::sync();
    QFile control(QStringLiteral("/proc/sys/vm/drop_caches"));
    return control.open(QIODevice::WriteOnly) && control.write("3\n") == 2;
}

template <typename Work> double timeMs(Work work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The floors: reading the names, and reading names, dates and sizes, with nothing else done.
long readdirOnly(const QByteArray& dir) {
    DIR* d = ::opendir(dir.constData());
    long count = 0;
    while (const dirent* entry = ::readdir(d)) {
        count += entry->d_name[0] != 0 ? 1 : 0;
    }
    ::closedir(d);
    return count;
}

long readdirAndStat(const QByteArray& dir) {
    DIR* d = ::opendir(dir.constData());
    const int fd = ::dirfd(d);
    long total = 0;
    while (const dirent* entry = ::readdir(d)) {
        struct stat info {};
        if (::fstatat(fd, entry->d_name, &info, 0) == 0) {
            total += static_cast<long>(info.st_mtime & 1) + static_cast<long>(info.st_size & 1);
        }
    }
    ::closedir(d);
    return total;
}

// The CPU time of the whole machine so far, and how much of it the host of this virtual machine
// gave to others ("steal"): a busy host slows every figure down.
struct CpuTime {
    double total = 0;
    double stolen = 0;
};

CpuTime cpuTime() {
    QFile stat(QStringLiteral("/proc/stat"));
    CpuTime time;
    if (!stat.open(QIODevice::ReadOnly)) {
        return time;
    }
    const QList<QByteArray> fields = stat.readLine().simplified().split(' ');
    for (qsizetype i = 1; i < fields.size(); ++i) {
        time.total += fields[i].toDouble();
    }
    time.stolen = fields.value(8).toDouble();
    return time;
}

long statusKb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(static_cast<qsizetype>(std::strlen(field)))
                .trimmed()
                .split(' ')
                .value(0)
                .toLong();
        }
    }
    return 0;
}

// The application of a child that drives the real window, on the offscreen platform unless
// another is asked for.
class OffscreenApplication {
public:
    OffscreenApplication() : app_((useOffscreen(), argc_), argv_.data()) {}

private:
    static void useOffscreen() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }
    int argc_ = 1;
    char name_[16] = "tolvane-bench";
    std::array<char*, 2> argv_{name_, nullptr};
    QApplication app_;
};

// The window's longest stretch without taking events while it is measuring, from a timer that
// wants to run every millisecond.
class FreezeMeter final {
public:
    FreezeMeter() {
        ticker_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker_, &QTimer::timeout, [this] { tick(); });
        sinceTick_.start();
        ticker_.start(1);
    }
    void start() {
        longest_ = 0;
        endedAt_ = 0;
        sinceTick_.restart();
        sinceStart_.start();
        measuring_ = true;
    }
    struct Freeze {
        qint64 longestMs = 0;
        qint64 endedAtMs = 0; // when it ended, from the start
    };
    [[nodiscard]] Freeze stop() {
        tick();
        measuring_ = false;
        return {longest_, endedAt_};
    }

private:
    void tick() {
        if (measuring_ && sinceTick_.elapsed() > longest_) {
            longest_ = sinceTick_.elapsed();
            endedAt_ = sinceStart_.elapsed();
        }
        sinceTick_.restart();
    }
    QTimer ticker_;
    QElapsedTimer sinceTick_;
    QElapsedTimer sinceStart_;
    qint64 longest_ = 0;
    qint64 endedAt_ = 0;
    bool measuring_ = false;
};

// ---- The child: one layout in the real window, in a process of its own.

int child(const QString& layoutName, const QString& dir, int runs, bool cold) {
    const OffscreenApplication app;
    tolvane::mainwindow::Form1 form;
    form.show();
    QApplication::processEvents();
    const Layout* layout = std::find_if(layouts.begin(), layouts.end(), [&](const Layout& l) {
        return layoutName == QLatin1String(l.name);
    });
    form.findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(dir);
    form.findChild<QCheckBox*>(QStringLiteral("Check2"))->setChecked(layout->twoColumns);
    form.findChild<QCheckBox*>(QStringLiteral("Check4"))->setChecked(layout->dateAndSize);
    auto* listFiles = form.findChild<QPushButton*>(QStringLiteral("Command3"));

    FreezeMeter meter;
    qint64 frozen = 0;
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        if (cold && !dropCaches()) {
            return 1;
        }
        meter.start();
        times.push_back(timeMs([&] {
            listFiles->click();
            form.repaint();
        }));
        frozen = std::max(frozen, meter.stop().longestMs);
    }
    if (times.size() > 1) {
        times.erase(times.begin()); // the first run warms the caches
    }
    // The peak of this process's own memory: getrusage would count what the parent held
    // before the program was started, as Linux keeps that figure across exec.
    QStringList each;
    for (const double ms : times) {
        each << QString::number(ms, 'f', 1);
    }
    std::printf("ms=%s frozen=%lld peak_kb=%ld lines=%d\n", qPrintable(each.join(QLatin1Char(','))),
                static_cast<long long>(frozen), statusKb("VmHWM:"),
                static_cast<int>(form.documentBox().document()->lineCount() - 1));
    return 0;
}

// ---- Another child: saving and printing the largest listing through the window's own menus.

// Answers the next modal dialog the window opens, as a user would, from the dialog's own loop.
void answerNextDialog(std::function<void(QWidget*)> answer) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer = std::move(answer)] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            answer(modal);
        }
    });
    poll->start(20);
}

struct OutputRun {
    double ms = 0;              // from the dialog's acceptance to the window being free again
    FreezeMeter::Freeze frozen; // the longest stretch without events meanwhile
};

// Opens a dialog by a menu item of the window and accepts it with a file name typed in, as a
// user would: `fieldOf` checks the dialog, sets it up and gives the field the name goes into.
// Timed from the acceptance to the window being free again.
OutputRun throughMenu(tolvane::mainwindow::Form1& form, FreezeMeter& meter, const char* item,
                      const QString& fileName, std::function<QLineEdit*(QWidget*)> fieldOf) {
    QElapsedTimer took;
    answerNextDialog([&](QWidget* modal) {
        QLineEdit* name = fieldOf(modal);
        if (name == nullptr) {
            std::fprintf(stderr, "not the dialog of %s\n", item);
            std::exit(1);
        }
        // Typed just before accepting: the dialog may still fill the field in as it loads.
        QMetaObject::invokeMethod(
            modal,
            [&, modal, name] {
                name->setText(fileName);
                took.start();
                meter.start();
                QMetaObject::invokeMethod(modal, "accept");
            },
            Qt::QueuedConnection);
    });
    form.findChild<QAction*>(QString::fromLatin1(item))->trigger();
    OutputRun run;
    run.frozen = meter.stop();
    run.ms = static_cast<double>(took.nsecsElapsed()) / 1e6;
    return run;
}

// Saves the window's listing under a name (its ending chooses the form) by File > Save As.
OutputRun saveThroughMenu(tolvane::mainwindow::Form1& form, FreezeMeter& meter,
                          const QString& fileName) {
    const OutputRun run =
        throughMenu(form, meter, "mnuSaveAs", fileName, [](QWidget* modal) -> QLineEdit* {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            return dialog != nullptr ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                                     : nullptr;
        });
    if (!QFileInfo::exists(fileName) || form.listingUnsaved() != 0) {
        std::fprintf(stderr, "the listing was not saved to %s\n", qPrintable(fileName));
        std::exit(1);
    }
    return run;
}

// Prints the window's listing to a PDF file by File > Print.
OutputRun printThroughMenu(tolvane::mainwindow::Form1& form, FreezeMeter& meter,
                           const QString& fileName) {
    const OutputRun run =
        throughMenu(form, meter, "mnuPrint", fileName, [](QWidget* modal) -> QLineEdit* {
            auto* dialog = qobject_cast<QPrintDialog*>(modal);
            if (dialog == nullptr) {
                return nullptr;
            }
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            const int toFile = printers != nullptr
                                   ? printers->findText(QStringLiteral("PDF"), Qt::MatchContains)
                                   : -1;
            if (toFile < 0) {
                return nullptr;
            }
            printers->setCurrentIndex(toFile);
            return dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        });
    if (QFileInfo(fileName).size() == 0) {
        std::fprintf(stderr, "nothing was printed to %s\n", qPrintable(fileName));
        std::exit(1);
    }
    return run;
}

int outputChild(const QString& layoutName, const QString& dir, const QString& scratch) {
    const OffscreenApplication app;
    tolvane::mainwindow::Form1 form;
    form.show();
    const Layout* layout = std::find_if(layouts.begin(), layouts.end(), [&](const Layout& l) {
        return layoutName == QLatin1String(l.name);
    });
    form.findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(dir);
    form.findChild<QCheckBox*>(QStringLiteral("Check2"))->setChecked(layout->twoColumns);
    form.findChild<QCheckBox*>(QStringLiteral("Check4"))->setChecked(layout->dateAndSize);
    form.findChild<QPushButton*>(QStringLiteral("Command3"))->click();
    FreezeMeter meter;
    // A message (a failure, a question) is not what is measured: it ends the run.
    QTimer messages;
    QObject::connect(&messages, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            std::fprintf(stderr, "unexpected message: %s\n", qPrintable(box->text()));
            std::exit(1);
        }
    });
    messages.start(100);
    // Settled: the listing in view a while after its run.
    QElapsedTimer settling;
    settling.start();
    while (settling.elapsed() < 1000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    const long settledKb = statusKb("VmRSS:");
    const long peakListingKb = statusKb("VmHWM:");
    const QString base = scratch + QLatin1Char('/') + layoutName;
    const OutputRun rtf = saveThroughMenu(form, meter, base + QStringLiteral(".rtf"));
    const long peakRtfKb = statusKb("VmHWM:");
    const OutputRun txt = saveThroughMenu(form, meter, base + QStringLiteral(".txt"));
    const long peakTxtKb = statusKb("VmHWM:");
    const OutputRun pdf = printThroughMenu(form, meter, base + QStringLiteral(".pdf"));
    std::printf(
        "lines=%lld rtf_ms=%.0f txt_ms=%.0f pdf_ms=%.0f save_frozen_ms=%lld "
        "print_frozen_ms=%lld print_frozen_at_ms=%lld pdf_mb=%.0f settled_mb=%ld "
        "peak_mb_listing=%ld "
        "peak_mb_rtf=%ld peak_mb_txt=%ld peak_mb=%ld\n",
        static_cast<long long>(form.documentBox().document()->lineCount() - 1), rtf.ms, txt.ms,
        pdf.ms, static_cast<long long>(std::max(rtf.frozen.longestMs, txt.frozen.longestMs)),
        static_cast<long long>(pdf.frozen.longestMs), static_cast<long long>(pdf.frozen.endedAtMs),
        static_cast<double>(QFileInfo(base + QStringLiteral(".pdf")).size()) / 1048576.0,
        settledKb / 1024, peakListingKb / 1024, peakRtfKb / 1024, peakTxtKb / 1024,
        statusKb("VmHWM:") / 1024);
    return 0;
}

// ---- The driver.

struct ChildResult {
    std::vector<double> ms; // each timed run
    double frozen = 0;
    double peakMb = 0;
};

ChildResult runChild(const QString& locale, const QString& layout, const QString& dir, int runs,
                     bool cold) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), locale);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QStringList arguments = {QStringLiteral("--child"), layout, dir, QString::number(runs)};
    if (cold) {
        arguments << QStringLiteral("--cold");
    }
    process.start(QCoreApplication::applicationFilePath(), arguments);
    process.waitForFinished(-1);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    ChildResult result;
    for (const QString& field : out.simplified().split(QLatin1Char(' '))) {
        const QString key = field.section(QLatin1Char('='), 0, 0);
        const double value = field.section(QLatin1Char('='), 1).toDouble();
        if (key == QLatin1String("ms")) {
            for (const QString& ms : field.section(QLatin1Char('='), 1).split(QLatin1Char(','))) {
                result.ms.push_back(ms.toDouble());
            }
        } else if (key == QLatin1String("frozen")) {
            result.frozen = value;
        } else if (key == QLatin1String("peak_kb")) {
            result.peakMb = value / 1024.0;
        }
    }
    if (process.exitCode() != 0 || result.ms.empty() ||
        *std::min_element(result.ms.begin(), result.ms.end()) <= 0) {
        std::fprintf(stderr, "the %s run on %s failed\n", qPrintable(layout), qPrintable(dir));
        std::exit(1);
    }
    return result;
}

double timeShell(const QString& locale, const QString& command, int runs, bool cold) {
    std::vector<double> times;
    for (int run = 0; run <= runs; ++run) {
        if (cold) {
            dropCaches();
        }
        const QString full = QStringLiteral("LC_ALL=%1 %2 > /dev/null").arg(locale, command);
        const double ms = timeMs([&] {
            if (std::system(full.toLocal8Bit().constData()) != 0) {
                std::fprintf(stderr, "failed: %s\n", qPrintable(full));
            }
        });
        if (run > 0 || cold) { // a warm run first, unless every run starts cold
            times.push_back(ms);
        }
    }
    return median(times);
}

template <typename Work> double timeFloor(Work work, int runs, bool cold) {
    std::vector<double> times;
    for (int run = 0; run <= runs; ++run) {
        if (cold) {
            dropCaches();
        }
        const double ms = timeMs(work);
        if (run > 0 || cold) {
            times.push_back(ms);
        }
    }
    return median(times);
}

struct Folder {
    QString path;
    QString label;
};

struct LocaleFigures {
    std::map<QString, std::map<QString, double>> ratio; // folder label -> layout -> ratio
    std::map<QString, std::map<QString, double>> ms;
    std::map<QString, std::map<QString, double>> peakMb;
    double frozen = 0;
};

LocaleFigures measure(const QString& locale, const std::vector<Folder>& folders, int runs,
                      bool cold) {
    LocaleFigures figures;
    std::printf("\n== %s, %s cache\n", qPrintable(locale), cold ? "cold" : "warm");
    std::fflush(stdout);
    const int timedRuns = cold ? std::max(1, runs / 2) : runs;
    const CpuTime start = cpuTime();
    // Each round measures every folder with every tool and layout in turn, so that the times
    // to be compared are taken side by side and their ratios do not depend on what else the
    // machine did meanwhile. Each tool runs twice and each window lists its folder three times,
    // the first time of each to warm up, unless every run starts cold.
    const int repeats = cold ? 1 : 2;
    enum Tool { LsOne, LsLong, Names, Floor };
    std::map<std::pair<std::size_t, int>, std::vector<double>> baselines;
    std::map<std::pair<std::size_t, QString>, std::vector<double>> times;
    std::map<std::pair<std::size_t, QString>, double> frozen;
    for (int round = 0; round < timedRuns; ++round) {
        for (std::size_t f = 0; f < folders.size(); ++f) {
            const QString quoted = QStringLiteral("'%1'").arg(folders[f].path);
            const QByteArray native = QFile::encodeName(folders[f].path);
            baselines[{f, LsOne}].push_back(
                timeShell(locale, QStringLiteral("ls -1 ") + quoted, repeats - 1, cold));
            baselines[{f, LsLong}].push_back(
                timeShell(locale, QStringLiteral("ls -l ") + quoted, repeats - 1, cold));
            baselines[{f, Names}].push_back(
                timeFloor([&] { readdirOnly(native); }, repeats - 1, cold));
            baselines[{f, Floor}].push_back(
                timeFloor([&] { readdirAndStat(native); }, repeats - 1, cold));
            for (const Layout& layout : layouts) {
                const QString name = QString::fromLatin1(layout.name);
                const ChildResult result =
                    runChild(locale, name, folders[f].path, repeats + (cold ? 0 : 1), cold);
                times[{f, name}].insert(times[{f, name}].end(), result.ms.begin(), result.ms.end());
                frozen[{f, name}] = std::max(frozen[{f, name}], result.frozen);
            }
        }
    }
    const CpuTime end = cpuTime();
    if (end.total > start.total) {
        std::printf("(the host kept %.1f %% of this machine's CPU time for others meanwhile)\n",
                    100.0 * (end.stolen - start.stolen) / (end.total - start.total));
    }
    std::printf("%-6s %-9s %11s %11s %8s %9s %10s\n", "files", "layout", "tolvane ms",
                "baseline ms", "ratio", "peak MB", "frozen ms");
    for (std::size_t f = 0; f < folders.size(); ++f) {
        const Folder& folder = folders[f];
        for (const Layout& layout : layouts) {
            const QString name = QString::fromLatin1(layout.name);
            const bool dated = layout.dateAndSize;
            const double ms = median(times[{f, name}]);
            const ChildResult once = runChild(locale, name, folder.path, 1, false);
            const double baseline = median(baselines[{f, dated ? Floor : LsOne}]);
            const double longest = std::max(frozen[{f, name}], once.frozen);
            figures.ms[folder.label][name] = ms;
            figures.ratio[folder.label][name] = ms / baseline;
            figures.peakMb[folder.label][name] = once.peakMb;
            figures.frozen = std::max(figures.frozen, longest);
            std::printf("%-6s %-9s %11.1f %11.1f %8.2f %9.0f %10.0f   (%s)\n",
                        qPrintable(folder.label), layout.name, ms, baseline, ms / baseline,
                        once.peakMb, longest, dated ? "readdir+fstatat" : "ls -1");
        }
        std::printf("%-6s baselines: ls -1 %.1f ms, ls -l %.1f ms, readdir %.1f ms, "
                    "readdir+fstatat %.1f ms\n",
                    qPrintable(folder.label), median(baselines[{f, LsOne}]),
                    median(baselines[{f, LsLong}]), median(baselines[{f, Names}]),
                    median(baselines[{f, Floor}]));
        std::fflush(stdout);
    }
    return figures;
}

struct OutputFigures {
    double peakMb = 0; // the largest of every layout's, listing, saving and printing
    double settledMb = 0;
    double cliPeakMb = 0;
    double printFrozenMs = 0;
    double saveFrozenMs = 0;
    double printPaps = 0;
};

std::map<QString, double> fieldsOf(const QByteArray& line) {
    std::map<QString, double> fields;
    for (const QString& field : QString::fromUtf8(line).simplified().split(QLatin1Char(' '))) {
        fields[field.section(QLatin1Char('='), 0, 0)] =
            field.section(QLatin1Char('='), 1).toDouble();
    }
    return fields;
}

// The peak memory of the command line saving a listing to a stream, from the kernel's account
// of the child.
double commandLinePeakMb(const QString& dir) {
    const QByteArray program = QFile::encodeName(QCoreApplication::applicationDirPath() +
                                                 QStringLiteral("/../src/tolvane"));
    const QByteArray folder = QFile::encodeName(dir);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::setenv("LC_ALL", "en_US.UTF-8", 1);
        ::execl(program.constData(), program.constData(), "--save", "-", "--layout", "datesize",
                folder.constData(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s --save - failed\n", program.constData());
        std::exit(1);
    }
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Each layout of the largest listing saved both ways and printed to a PDF file through the
// window's menus, each in a fresh process; the text saved beside it is what paps turns into
// PostScript for comparison.
OutputFigures measureOutput(const Folder& folder, double listingPeakMb) {
    OutputFigures figures;
    figures.peakMb = listingPeakMb;
    std::printf("\n== saving and printing the %s listing through the window, en_US.UTF-8\n",
                qPrintable(folder.label));
    const QTemporaryDir scratch;
    double tolvanePrintMs = 0;
    for (const Layout& layout : layouts) {
        QProcess output;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        output.setProcessEnvironment(environment);
        output.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--child-output"), QString::fromLatin1(layout.name),
                      folder.path, scratch.path()});
        output.waitForFinished(-1);
        const QByteArray line = output.readAllStandardOutput().trimmed();
        std::printf("%-9s %s\n", layout.name, line.constData());
        std::fflush(stdout);
        if (output.exitCode() != 0) {
            std::fprintf(stderr, "%s", output.readAllStandardError().constData());
            std::exit(1);
        }
        std::map<QString, double> fields = fieldsOf(line);
        figures.peakMb = std::max(figures.peakMb, fields[QStringLiteral("peak_mb")]);
        figures.printFrozenMs =
            std::max(figures.printFrozenMs, fields[QStringLiteral("print_frozen_ms")]);
        figures.saveFrozenMs =
            std::max(figures.saveFrozenMs, fields[QStringLiteral("save_frozen_ms")]);
        if (layout.dateAndSize) {
            figures.settledMb = fields[QStringLiteral("settled_mb")];
            tolvanePrintMs = fields[QStringLiteral("pdf_ms")];
        }
    }
    const QString text = scratch.filePath(QStringLiteral("datesize.txt"));
    const double paps = timeMs([&] {
        const QString command = QStringLiteral("paps '%1' > '%2'")
                                    .arg(text, scratch.filePath(QStringLiteral("datesize.ps")));
        if (std::system(command.toLocal8Bit().constData()) != 0) {
            std::fprintf(stderr, "failed: %s\n", qPrintable(command));
            std::exit(1);
        }
    });
    figures.printPaps = tolvanePrintMs / paps;
    figures.cliPeakMb = commandLinePeakMb(folder.path);
    std::printf("paps_ms=%.0f tolvane_pdf_ms=%.0f cli_peak_mb=%.0f\n", paps, tolvanePrintMs,
                figures.cliPeakMb);
    return figures;
}

int driver(const QStringList& arguments) {
    int runs = 5;
    QString only;
    bool cold = true;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--dir") && i + 1 < arguments.size()) {
            only = arguments[++i];
        } else if (arguments[i] == QLatin1String("--runs") && i + 1 < arguments.size()) {
            runs = std::max(1, arguments[++i].toInt());
        } else if (arguments[i] == QLatin1String("--no-cold")) {
            cold = false;
        } else {
            std::fprintf(stderr, "usage: tolvane-bench [--dir DIR] [--runs N] [--no-cold]\n");
            return 2;
        }
    }
    std::vector<Folder> folders;
    if (!only.isEmpty()) {
        folders.push_back({QDir(only).absolutePath(), QStringLiteral("dir")});
    } else {
        const QString base = QDir::tempPath() + QStringLiteral("/tolvane-bench");
        tolvane::bench::BenchFolder maker(20261213);
        for (const auto& [count, label] : std::vector<std::pair<int, const char*>>{
                 {10000, "10k"}, {100000, "100k"}, {1000000, "1M"}}) {
            const QString path = base + QStringLiteral("/files-%1").arg(count);
            std::printf("making %s ...\n", qPrintable(path));
            std::fflush(stdout);
            maker.make(path, count);
            folders.push_back({path, QString::fromLatin1(label)});
        }
    }
    const LocaleFigures english = measure(QStringLiteral("en_US.UTF-8"), folders, runs, false);
    measure(QStringLiteral("C"), folders, runs, false);
    if (cold && dropCaches()) {
        measure(QStringLiteral("en_US.UTF-8"), folders, runs, true);
    } else if (cold) {
        std::printf("\n(cold runs not made: this machine does not let the caches be dropped)\n");
    }

    const QString largest = folders.back().label;
    double growth = 0;
    if (folders.size() >= 2) {
        const QString before = folders[folders.size() - 2].label;
        for (const Layout& layout : layouts) {
            const QString name = QString::fromLatin1(layout.name);
            growth =
                std::max(growth, english.ms.at(largest).at(name) / english.ms.at(before).at(name));
        }
    }
    double peak = 0;
    for (const auto& [layout, mb] : english.peakMb.at(largest)) {
        peak = std::max(peak, mb);
    }
    OutputFigures output;
    output.peakMb = peak;
    if (only.isEmpty()) {
        output = measureOutput(folders.back(), peak);
    }
    std::printf(
        "\nsummary: lines_ls1=%.2f columns_ls1=%.2f datesize_floor=%.2f "
        "datesize_floor_100k=%.2f growth_1m_100k=%.2f peak_mb_1m=%.0f settled_mb_1m=%.0f "
        "cli_peak_mb_1m=%.0f frozen_ms=%.0f print_frozen_ms=%.0f save_frozen_ms=%.0f "
        "print_paps=%.2f\n",
        english.ratio.at(largest).at(QStringLiteral("lines")),
        english.ratio.at(largest).at(QStringLiteral("columns")),
        english.ratio.at(largest).at(QStringLiteral("datesize")),
        folders.size() >= 2
            ? english.ratio.at(folders[folders.size() - 2].label).at(QStringLiteral("datesize"))
            : 0.0,
        growth, output.peakMb, output.settledMb, output.cliPeakMb, english.frozen,
        output.printFrozenMs, output.saveFrozenMs, output.printPaps);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 5 && std::string(argv[1]) == "--child-output") {
        return outputChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                           QString::fromLocal8Bit(argv[4]));
    }
    if (argc >= 5 && std::string(argv[1]) == "--child") {
        return child(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                     std::atoi(argv[4]), argc >= 6 && std::string(argv[5]) == "--cold");
    }
    QCoreApplication app(argc, argv);
    return driver(QCoreApplication::arguments().mid(1));
}
