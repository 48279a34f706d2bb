// SPDX-License-Identifier: MIT
#include "mainwindow/commandline.h"

#include "support/fixturedir.h"
#include "support/formdriver.h"
#include "support/modalanswerer.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tolvane {
namespace {

using test::FixtureDir;
using test::FormDriver;

QList<QByteArray> split(const char* line) {
    QList<QByteArray> arguments;
    for (const QByteArray& part : QByteArray(line).split(' ')) {
        if (!part.isEmpty()) {
            arguments << part;
        }
    }
    return arguments;
}

struct ParseCase {
    const char* arguments;
    CommandLine::Action action;
    std::optional<ListingLayout> layout;
    QByteArray folder;
    QByteArray saveTo;
    bool force;
};

TEST(CommandLine, ReadsTheOptionsAndTheFolder) {
    using A = CommandLine::Action;
    const ParseCase cases[] = {
        {"", A::Window, std::nullopt, "", "", false},
        {"/srv", A::Window, std::nullopt, "/srv", "", false},
        {"--layout columns /srv", A::Window, ListingLayout::TwoColumns, "/srv", "", false},
        {"--layout=datesize", A::Window, ListingLayout::DateAndSize, "", "", false},
        {"--save out.txt /srv", A::Save, std::nullopt, "/srv", "out.txt", false},
        {"/srv --save=- --layout lines --force", A::Save, ListingLayout::Lines, "/srv", "-", true},
        {"-- --save", A::Window, std::nullopt, "--save", "", false},
        {"-platform offscreen /srv", A::Window, std::nullopt, "/srv", "", false},
        {"--version --layout bogus", A::UsageError, std::nullopt, "", "", false},
        {"/srv --help", A::Help, std::nullopt, "", "", false},
        {"-h", A::Help, std::nullopt, "", "", false},
        {"--version", A::Version, std::nullopt, "", "", false},
    };
    for (const ParseCase& c : cases) {
        const CommandLine line = parseCommandLine(split(c.arguments));
        EXPECT_EQ(line.action, c.action) << c.arguments;
        if (line.action == A::Window || line.action == A::Save) {
            EXPECT_EQ(line.layout, c.layout) << c.arguments;
            EXPECT_EQ(line.folder, c.folder) << c.arguments;
            EXPECT_EQ(line.saveTo, c.saveTo) << c.arguments;
            EXPECT_EQ(line.force, c.force) << c.arguments;
        }
    }
}

TEST(CommandLine, TellsWhatIsWrong) {
    const std::pair<const char*, const char*> cases[] = {
        {"--bogus", "unknown option \"--bogus\""},
        {"--layout", "--layout needs"},
        {"--layout wide /srv", "unknown layout \"wide\""},
        {"--save", "--save needs a file"},
        {"--save out.txt", "--save needs the folder"},
        {"--force /srv", "--force goes with --save"},
        {"/srv /tmp", "only one folder"},
    };
    for (const auto& [arguments, error] : cases) {
        const CommandLine line = parseCommandLine(split(arguments));
        EXPECT_EQ(line.action, CommandLine::Action::UsageError) << arguments;
        EXPECT_TRUE(line.error.contains(QLatin1String(error))) << line.error.toStdString();
    }
}

struct ProgramRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the real program, without any display.
ProgramRun run(const QStringList& arguments) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TOLVANE_PROGRAM_FILE), arguments);
    EXPECT_TRUE(program.waitForFinished(60000));
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            program.readAllStandardOutput(), program.readAllStandardError()};
}

TEST(CommandLineProgram, HelpAndVersionNeedNoDisplay) {
    const ProgramRun help = run({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(QString::fromUtf8(help.out), usageText(QStringLiteral("tolvane")));
    EXPECT_TRUE(help.err.isEmpty()) << help.err.constData();
    const ProgramRun version = run({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, QByteArray("tolvane 1.0.0.0\n"));
    EXPECT_TRUE(version.err.isEmpty());
}

TEST(CommandLineProgram, HelpAgreesWithTheManualPage) {
    QFile page(QStringLiteral(TOLVANE_MANUAL_PAGE));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString manual = QString::fromUtf8(page.readAll()).remove(QLatin1Char('\\'));
    const QString help = usageText(QStringLiteral("tolvane"));
    // The options are the words that begin the lines of the list of options.
    const QRegularExpression option(QStringLiteral("^  (-[a-z]), (--[a-z]+)|^  (--[a-z]+)"),
                                    QRegularExpression::MultilineOption);
    QStringList options;
    for (const QRegularExpressionMatch& found : option.globalMatch(help)) {
        for (int group = 1; group <= 3; ++group) {
            if (!found.captured(group).isEmpty()) {
                options << found.captured(group);
            }
        }
    }
    EXPECT_EQ(options, (QStringList{"--layout", "--save", "--force", "-h", "--help", "--version"}));
    for (const QString& name : options + QStringList{"lines", "columns", "datesize"}) {
        EXPECT_TRUE(manual.contains(name)) << name.toStdString();
    }
    for (const char* status : {".B 0", ".B 1", ".B 2"}) {
        EXPECT_TRUE(manual.contains(QLatin1String(status))) << status;
    }
}

TEST(CommandLineProgram, SavesWhatTheWindowSavesForTheSameFolderAndLayout) {
    FixtureDir listed;
    listed.addFiles(
        {"b report.txt", "A.txt", ".hidden", "c_a_rather_long_name_for_the_wide_class.doc"});
    listed.addFile("big.bin", 123456);
    listed.setModified("big.bin", 1797156309);
    QTemporaryDir out;
    FormDriver driver;
    struct Layout {
        const char* name;
        bool twoColumns;
        bool dateSize;
    };
    for (const Layout& layout : {Layout{"lines", false, false}, Layout{"columns", true, false},
                                 Layout{"datesize", false, true}}) {
        driver.list(listed.path(), layout.twoColumns, layout.dateSize);
        for (const char* extension : {".txt", ".rtf"}) {
            const QString fromWindow =
                out.filePath(QStringLiteral("window-%1%2").arg(layout.name, extension));
            test::ModalAnswerer answerer;
            test::SeenSaveDialog dialog;
            answerer.expect(test::answerSaveDialog(&dialog, fromWindow));
            driver.action("mnuSaveAs")->trigger();
            const QString fromCommand =
                out.filePath(QStringLiteral("command-%1%2").arg(layout.name, extension));
            const ProgramRun saved =
                run({QStringLiteral("--save"), fromCommand, QStringLiteral("--layout"),
                     QString::fromLatin1(layout.name), listed.path()});
            EXPECT_EQ(saved.status, 0) << saved.err.constData();
            EXPECT_TRUE(saved.out.isEmpty());
            EXPECT_TRUE(saved.err.isEmpty()) << saved.err.constData();
            QFile window(fromWindow);
            QFile command(fromCommand);
            ASSERT_TRUE(window.open(QIODevice::ReadOnly) && command.open(QIODevice::ReadOnly));
            EXPECT_EQ(command.readAll(), window.readAll()) << layout.name << extension;
        }
    }
    // "-" writes the plain text to standard output.
    const QString document = driver.list(listed.path());
    const ProgramRun printed = run({QStringLiteral("--save"), QStringLiteral("-"), listed.path()});
    EXPECT_EQ(printed.status, 0);
    EXPECT_EQ(printed.out, document.toUtf8());
}

TEST(CommandLineProgram, EveryFailureIsToldOnStandardErrorWithItsStatus) {
    FixtureDir dir;
    const QString existing = dir.path() + QStringLiteral("/kept.txt");
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    const QString pipe = dir.path() + QStringLiteral("/pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    struct Case {
        QStringList arguments;
        int status;
        const char* told;
    };
    const Case cases[] = {
        {{"--bogus"}, 2, "tolvane: unknown option \"--bogus\""},
        {{"--layout", "wide", dir.path()}, 2, "unknown layout \"wide\""},
        {{"--save", "x.txt"}, 2, "--save needs the folder"},
        {{"--save", "-", dir.path() + QStringLiteral("/missing")}, 1, "No such file or directory"},
        {{"--save", "-", existing}, 1, "Not a directory"},
        {{"--save", existing, dir.path()}, 1, "exists; --force replaces it"},
        {{"--save", pipe, "--force", dir.path()}, 1, "named pipe"},
        {{"--save", dir.path() + QStringLiteral("/no/such/folder/x.txt"), dir.path()},
         1,
         "No such file or directory"},
    };
    for (const Case& c : cases) {
        const ProgramRun failed = run(c.arguments);
        EXPECT_EQ(failed.status, c.status) << c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(failed.out.isEmpty()) << c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(failed.err.startsWith("tolvane: ")) << failed.err.constData();
        EXPECT_TRUE(failed.err.contains(c.told)) << failed.err.constData();
        // Usage errors point to --help; failures say only what went wrong.
        EXPECT_EQ(failed.err.contains("--help"), c.status == 2) << failed.err.constData();
    }
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
    // With --force the file is replaced.
    const ProgramRun forced =
        run({QStringLiteral("--save"), existing, QStringLiteral("--force"), dir.path()});
    EXPECT_EQ(forced.status, 0) << forced.err.constData();
    kept.close();
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll().startsWith(dir.path().toUtf8() + "\r\n"));
}

TEST(CommandLineWindow, AFolderGivenIsListedAtOnceInTheLayoutGiven) {
    FixtureDir dir;
    dir.addFiles({"one", "two", "three"});
    FormDriver driver;
    driver.form.openWith(QFile::encodeName(dir.path()), ListingLayout::TwoColumns);
    EXPECT_TRUE(driver.twoColumns()->isChecked());
    EXPECT_FALSE(driver.dateAndSize()->isChecked());
    EXPECT_EQ(driver.pathBox()->text(), dir.path());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !driver.form.documentBox().Text().isEmpty(); }));
    EXPECT_TRUE(
        driver.form.documentBox().Text().startsWith(dir.path() + QStringLiteral("\r\n\r\none")));
    EXPECT_EQ(driver.form.pairToggle(), QStringLiteral("0"));
}

} // namespace
} // namespace tolvane
