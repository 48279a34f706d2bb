// SPDX-License-Identifier: MIT
#include "mainwindow/commandline.h"

#include "support/fixturedir.h"
#include "support/formdriver.h"
#include "support/modalanswerer.h"
#include "support/slowfolder.h"
#include "support/testprograms.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvane::mainwindow {
namespace {

using test::FixtureDir;
using test::FormDriver;

// Splits a test's command line on single spaces and drops the empty pieces, so "" yields no
// arguments and "--layout  columns" yields two. Nothing is quoted, so no table row can hold an
// argument that contains a space.
QList<QByteArray> split(const char* line) {
    QList<QByteArray> arguments;
    for (const QByteArray& part : QByteArray(line).split(' ')) {
        if (!part.isEmpty()) {
            arguments << part;
        }
    }
    return arguments;
}

// One row of the parse table: the text handed to split, the action expected, and the layout,
// folder, save target and force flag expected when that action is Window or Save.
struct ParseCase {
    const char* arguments;
    CommandLine::Action action;
    std::optional<listing::ListingLayout> layout;
    QByteArray folder;
    QByteArray saveTo;
    bool force;
};

// A few rows fix the parser's precedence. "-- --save" takes what follows "--" as the folder, and
// "-platform offscreen" is passed over with its value so /srv stays the folder. "--version
// --layout bogus" is a usage error rather than Version, and "/srv --help" is Help even though a
// folder came first. Both the "=" form and the separate-word form of --layout and --save are
// accepted.
TEST(CommandLine, ReadsTheOptionsAndTheFolder) {
    using A = CommandLine::Action;
    const ParseCase cases[] = {
        {"", A::Window, std::nullopt, "", "", false},
        {"/srv", A::Window, std::nullopt, "/srv", "", false},
        {"--layout columns /srv", A::Window, listing::ListingLayout::TwoColumns, "/srv", "", false},
        {"--layout=datesize", A::Window, listing::ListingLayout::DateAndSize, "", "", false},
        {"--save out.txt /srv", A::Save, std::nullopt, "/srv", "out.txt", false},
        {"/srv --save=- --layout lines --force", A::Save, listing::ListingLayout::Lines, "/srv",
         "-", true},
        {"-- --save", A::Window, std::nullopt, "--save", "", false},
        {"-platform offscreen /srv", A::Window, std::nullopt, "/srv", "", false},
        {"--version --layout bogus", A::UsageError, std::nullopt, "", "", false},
        {"/srv --help", A::Help, std::nullopt, "", "", false},
        {"-h", A::Help, std::nullopt, "", "", false},
        {"--version", A::Version, std::nullopt, "", "", false},
    };
    for (const ParseCase& c : cases) {
        // Each expectation prints the row's argument text on failure, so a mismatch in this loop
        // names the row that caused it.
        const CommandLine line = parseCommandLine(split(c.arguments));
        EXPECT_EQ(line.action, c.action) << c.arguments;
        // Layout, folder, save target and force are compared only for Window and Save; for Help,
        // Version and UsageError the row's other fields are not checked.
        if (line.action == A::Window || line.action == A::Save) {
            EXPECT_EQ(line.layout, c.layout) << c.arguments;
            EXPECT_EQ(line.folder, c.folder) << c.arguments;
            EXPECT_EQ(line.saveTo, c.saveTo) << c.arguments;
            EXPECT_EQ(line.force, c.force) << c.arguments;
        }
    }
}

// Every row must give UsageError, and the error need only contain the fragment, so more wording
// may surround it. A --save with a file but no folder, --force without --save, and a second folder
// are all refused at parse time.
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

// status stays -1 unless finish sees a normal exit, so a crash never matches an expected status
// such as 0, 1 or 2.
struct ProgramRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Starts the real program, or a shell script that starts it as "$0", without any display.
void start(QProcess& program, const QStringList& arguments, const QString& script = {}) {
    // The child starts from the test's own environment with both display variables removed and the
    // platform forced to xcb. Any path that needs a window therefore fails for lack of a display,
    // while help, version and --save must succeed without one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(environment);
    // With no script the program is started directly. Otherwise /bin/sh -c runs the script with
    // the program's path as $0 and the arguments as $1 onward, so the script can set limits or
    // close descriptors and then exec "$0".
    if (script.isEmpty()) {
        program.start(test::testProgram("TOLVANE_PROGRAM_FILE", TOLVANE_PROGRAM_FILE), arguments);
    } else {
        program.start(QStringLiteral("/bin/sh"),
                      QStringList{QStringLiteral("-c"), script,
                                  test::testProgram("TOLVANE_PROGRAM_FILE", TOLVANE_PROGRAM_FILE)} +
                          arguments);
    }
}

ProgramRun finish(QProcess& program) {
    // Waits up to 60 seconds; a run that does not end in time fails this expectation, but whatever
    // it wrote so far is still returned.
    EXPECT_TRUE(program.waitForFinished(60000));
    // The exit code counts only after a normal exit; a crash becomes -1.
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            program.readAllStandardOutput(), program.readAllStandardError()};
}

// Runs the program directly with the given arguments and waits for it, keeping standard output and
// standard error apart.
ProgramRun run(const QStringList& arguments) {
    QProcess program;
    start(program, arguments);
    return finish(program);
}

// Runs the program under the given shell script, in which "$0" is the program and the arguments
// follow as "$1", "$2" and so on.
ProgramRun runInShell(const QString& script, const QStringList& arguments) {
    QProcess program;
    start(program, arguments, script);
    return finish(program);
}

// A file's content, by its name in the system's bytes, whatever they are.
QByteArray contents(const QByteArray& path) {
    QByteArray bytes;
    // The name goes to open() as raw bytes rather than through QFile, so a name that is not valid
    // UTF-8 is opened exactly as given. A name that cannot be opened yields empty bytes.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return bytes;
    }
    char block[4096];
    // Reads 4096-byte blocks until read returns 0 at the end or -1 on an error; after an error the
    // bytes read so far are returned.
    for (ssize_t read = ::read(fd, block, sizeof block); read > 0;
         read = ::read(fd, block, sizeof block)) {
        bytes.append(block, read);
    }
    ::close(fd);
    return bytes;
}

// Neither run has a display, so passing shows that --help and --version finish before anything
// needs one. The help output must equal usageText for the same program name, character for
// character.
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
    // Backslashes are removed from the page so that roff escapes such as "\-" read as the plain
    // hyphens the help text uses.
    const QString manual = QString::fromUtf8(page.readAll()).remove(QLatin1Char('\\'));
    const QString help = usageText(QStringLiteral("tolvane"));
    // The options are the words that begin the lines of the list of options.
    const QRegularExpression option(QStringLiteral("^  (-[a-z]), (--[a-z]+)|^  (--[a-z]+)"),
                                    QRegularExpression::MultilineOption);
    QStringList options;
    // Each match adds its non-empty groups in order, so "  -h, --help" adds "-h" then "--help",
    // and "  --save" adds "--save". The comparison below therefore fixes the order of the options
    // in the help as well as their names.
    for (const QRegularExpressionMatch& found : option.globalMatch(help)) {
        for (int group = 1; group <= 3; ++group) {
            if (!found.captured(group).isEmpty()) {
                options << found.captured(group);
            }
        }
    }
    EXPECT_EQ(options, (QStringList{"--layout", "--save", "--force", "-h", "--help", "--version"}));
    // Every option and each layout value must appear somewhere in the manual. The manual must also
    // show exit statuses 0, 1 and 2 with the bold macro, the same statuses the other tests expect.
    for (const QString& name : options + QStringList{"lines", "columns", "datesize"}) {
        EXPECT_TRUE(manual.contains(name)) << name.toStdString();
    }
    for (const char* status : {".B 0", ".B 1", ".B 2"}) {
        EXPECT_TRUE(manual.contains(QLatin1String(status))) << status;
    }
}

TEST(CommandLineProgram, SavesWhatTheWindowSavesForTheSameFolderAndLayout) {
    // The fixture mixes a name with a space, a capital, a hidden file and a long name. It adds a
    // 123456-byte file with a fixed modification time, so the date and size columns read the same
    // in both runs.
    FixtureDir listed;
    listed.addFiles(
        {"b report.txt", "A.txt", ".hidden", "c_a_rather_long_name_for_the_wide_class.doc"});
    listed.addFile("big.bin", 123456);
    listed.setModified("big.bin", 1797156309);
    QTemporaryDir out;
    FormDriver driver;
    // A layout as the command line names it, together with the two boxes the window ticks for that
    // same layout.
    struct Layout {
        const char* name;
        bool twoColumns;
        bool dateSize;
    };
    for (const Layout& layout : {Layout{"lines", false, false}, Layout{"columns", true, false},
                                 Layout{"datesize", false, true}}) {
        // The window lists the folder once per layout, and both extensions are then saved from
        // that one listing.
        driver.list(listed.path(), layout.twoColumns, layout.dateSize);
        for (const char* extension : {".txt", ".rtf"}) {
            const QString fromWindow =
                out.filePath(QStringLiteral("window-%1%2").arg(layout.name, extension));
            // The answerer is armed before Save As is triggered and answers the save dialog with
            // fromWindow. The command-line save goes to a different name in the same temporary
            // folder.
            test::ModalAnswerer answerer;
            test::SeenSaveDialog dialog;
            answerer.expect(test::answerSaveDialog(&dialog, fromWindow));
            driver.action("mnuSaveAs")->trigger();
            const QString fromCommand =
                out.filePath(QStringLiteral("command-%1%2").arg(layout.name, extension));
            const ProgramRun saved =
                run({QStringLiteral("--save"), fromCommand, QStringLiteral("--layout"),
                     QString::fromLatin1(layout.name), listed.path()});
            // A successful save prints nothing on either stream; on failure the error text is
            // shown with the expectation.
            EXPECT_EQ(saved.status, 0) << saved.err.constData();
            EXPECT_TRUE(saved.out.isEmpty());
            EXPECT_TRUE(saved.err.isEmpty()) << saved.err.constData();
            QFile window(fromWindow);
            QFile command(fromCommand);
            ASSERT_TRUE(window.open(QIODevice::ReadOnly) && command.open(QIODevice::ReadOnly));
            // Window and command line must produce byte-identical files for every layout and for
            // both .txt and .rtf.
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
    // existing holds "old", so the checks after the loop can show that no failing run touched it.
    const QString existing = dir.path() + QStringLiteral("/kept.txt");
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    const QString pipe = dir.path() + QStringLiteral("/pipe");
    // A named pipe with mode 0644 joins the targets; it must be refused as a pipe, with or without
    // --force.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    struct Case {
        QStringList arguments;
        int status;
        const char* told;
    };
    // Status 2 is a usage error and status 1 a failure while saving. The missing-folder and
    // not-a-directory rows fail on the folder; the later rows fail on the save target.
    const Case cases[] = {
        {{"--bogus"}, 2, "tolvane: unknown option \"--bogus\""},
        {{"--layout", "wide", dir.path()}, 2, "unknown layout \"wide\""},
        {{"--save", "x.txt"}, 2, "--save needs the folder"},
        {{"--save", "-", dir.path() + QStringLiteral("/missing")}, 1, "No such file or directory"},
        {{"--save", "-", existing}, 1, "Not a directory"},
        {{"--save", existing, dir.path()}, 1, "exists; --force replaces it"},
        // What is never written is refused first, not called a file that --force replaces.
        {{"--save", pipe, dir.path()}, 1, "named pipe"},
        {{"--save", pipe, "--force", dir.path()}, 1, "named pipe"},
        {{"--save", dir.path(), dir.path()}, 1, "Is a directory"},
        {{"--save", dir.path() + QStringLiteral("/no/such/folder/x.txt"), dir.path()},
         1,
         "No such file or directory"},
    };
    for (const Case& c : cases) {
        const ProgramRun failed = run(c.arguments);
        // Each failure must leave standard output empty and begin its message with the program's
        // name prefix.
        EXPECT_EQ(failed.status, c.status) << c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(failed.out.isEmpty()) << c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(failed.err.startsWith("tolvane: ")) << failed.err.constData();
        EXPECT_TRUE(failed.err.contains(c.told)) << failed.err.constData();
        // Usage errors point to --help; failures say only what went wrong.
        EXPECT_EQ(failed.err.contains("--help"), c.status == 2) << failed.err.constData();
    }
    // After all the failed runs, including the refusal without --force, the existing file still
    // holds "old".
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
    // With --force the file is replaced.
    const ProgramRun forced =
        run({QStringLiteral("--save"), existing, QStringLiteral("--force"), dir.path()});
    EXPECT_EQ(forced.status, 0) << forced.err.constData();
    kept.close();
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The forced run replaced it: the new content begins with the folder path and CRLF, the
    // listing's first line.
    EXPECT_TRUE(kept.readAll().startsWith(dir.path().toUtf8() + "\r\n"));
}

TEST(CommandLineProgram, AFileThatAppearsWhileTheFolderIsListedIsKept) {
    // The folder takes seconds to read, so the file surely appears after the program has
    // looked for it and before it writes.
    test::SlowFolder slow = test::SlowFolder::crawling(12000, 100);
    ASSERT_TRUE(slow.mounted());
    QTemporaryDir out;
    const QString target = out.filePath(QStringLiteral("listing.txt"));
    // The program is started directly rather than through run, so the test can act while the
    // program is still reading the folder.
    QProcess program;
    start(program, {QStringLiteral("--save"), target, slow.path()});
    ASSERT_TRUE(program.waitForStarted());
    // After one second the program must still be running. If it had already finished, the file
    // would not have appeared mid-run and the test would prove nothing.
    QTest::qWait(1000);
    ASSERT_EQ(program.state(), QProcess::Running);
    {
        QFile theirs(target);
        ASSERT_TRUE(theirs.open(QIODevice::WriteOnly));
        theirs.write("theirs");
    }
    // The save must be refused with status 1 because the target appeared, even though it was
    // absent when the program first looked.
    const ProgramRun saved = finish(program);
    EXPECT_EQ(saved.status, 1) << saved.err.constData();
    EXPECT_TRUE(saved.err.contains("exists; --force replaces it")) << saved.err.constData();
    // contents reads the target by its raw bytes, and it must still hold what the test wrote.
    EXPECT_EQ(contents(QFile::encodeName(target)), QByteArray("theirs"));
    // Hidden entries are included, so a leftover temporary file with a leading dot would fail this
    // check too; only listing.txt may remain.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"listing.txt"});
}

// Under a file-size limit (ulimit -f) a save that would pass it is told with the system's
// reason, status 1, and the file it was to replace, with one name or two, is as it was.
TEST(CommandLineProgram, AFileSizeLimitIsToldAndTheOldFileStaysWhole) {
    FixtureDir listed;
    // 2000 names of about 45 characters each make a listing of at least 88,000 bytes. That is well
    // above the 16 blocks allowed by ulimit -f, whether a block is 512 or 1024 bytes.
    for (int i = 0; i < 2000; ++i) {
        listed.addFile(
            QStringLiteral("a name long enough to fill the listing %1.txt").arg(i).toUtf8());
    }
    QTemporaryDir out;
    const QByteArray single = QFile::encodeName(out.filePath(QStringLiteral("single.txt")));
    const QByteArray linked = QFile::encodeName(out.filePath(QStringLiteral("linked.txt")));
    const QByteArray second = QFile::encodeName(out.filePath(QStringLiteral("second.txt")));
    for (const QByteArray& path : {single, linked}) {
        QFile old(QFile::decodeName(path));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old listing");
    }
    // second is a hard link to linked, giving linked.txt two names; the old content must survive
    // under both.
    ASSERT_EQ(::link(linked.constData(), second.constData()), 0);
    // The limit is set in the shell and passes to the program through exec, leaving the test
    // process itself unlimited.
    const QString script = QStringLiteral("ulimit -f 16 && exec \"$0\" \"$@\"");
    // The targets are a file with one name, a file with two names, and new.txt, which does not
    // exist yet. --force is given to all three so the existing ones are not refused as existing,
    // and each run must fail with EFBIG's text from qt_error_string.
    for (const QByteArray& path : {single, linked, QByteArray(out.filePath("new.txt").toUtf8())}) {
        const ProgramRun saved =
            runInShell(script, {QStringLiteral("--save"), QFile::decodeName(path),
                                QStringLiteral("--force"), listed.path()});
        EXPECT_EQ(saved.status, 1) << path.constData();
        EXPECT_TRUE(saved.err.contains(qt_error_string(EFBIG).toUtf8())) << saved.err.constData();
    }
    EXPECT_EQ(contents(single), "the old listing");
    EXPECT_EQ(contents(linked), "the old listing");
    EXPECT_EQ(contents(second), "the old listing");
    // Exactly the three old names remain: new.txt was not created and no temporary file was left
    // behind.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{"linked.txt", "second.txt", "single.txt"}));
}

// /dev/stdout names the pipe that standard output is: refused as a pipe is, before anything
// else, with or without --force.
TEST(CommandLineProgram, SavingToStandardOutputThroughItsNameRefusesThePipe) {
    FixtureDir listed;
    listed.addFiles({"alpha.txt"});
    // The same refusal is expected without and with --force.
    for (const QStringList& force : {QStringList{}, QStringList{QStringLiteral("--force")}}) {
        const ProgramRun saved =
            run(QStringList{QStringLiteral("--save"), QStringLiteral("/dev/stdout")} + force +
                QStringList{listed.path()});
        EXPECT_EQ(saved.status, 1);
        EXPECT_TRUE(
            saved.err.contains("it is a named pipe (FIFO), not a file; nothing was written"))
            << saved.err.constData();
        // Nothing was written to standard output.
        EXPECT_TRUE(saved.out.isEmpty());
    }
}

TEST(CommandLineProgram, TheFilesNameReachesTheFileSystemByteForByte) {
    FixtureDir listed;
    listed.addFile("one");
    QTemporaryDir out;
    const QByteArray folder = QFile::encodeName(out.path());
    // U+FFFD's bytes: what a name that is not UTF-8 would become if it were decoded.
    const QByteArray replacement = folder + "/\xef\xbf\xbd.txt";
    {
        QFile theirs(QFile::decodeName(replacement));
        ASSERT_TRUE(theirs.open(QIODevice::WriteOnly));
        theirs.write("theirs");
    }
    // In the script, $1 is the output folder and $2 the listed folder. printf turns the octal
    // escape \351 into the single byte \xe9, which alone is not valid UTF-8, and after cd that
    // byte plus ".txt" is the whole name given to --save.
    const QString script =
        QStringLiteral("cd \"$1\" && exec \"$0\" --save \"$(printf '\\351.txt')\" \"$2\"");
    const ProgramRun saved = runInShell(script, {out.path(), listed.path()});
    EXPECT_EQ(saved.status, 0) << saved.err.constData();
    // The listing went to the file named with the byte \xe9 itself, and the U+FFFD file made
    // beforehand still holds "theirs", so the name was not decoded and re-encoded on its way.
    EXPECT_TRUE(contents(folder + "/\xe9.txt").startsWith(listed.path().toUtf8() + "\r\n"));
    EXPECT_EQ(contents(replacement), QByteArray("theirs"));
    // Told, the name follows the "?" rule; it reaches the file system as given.
    const ProgramRun refused = runInShell(script, {out.path(), listed.path()});
    // The second run finds the file the first run made and refuses to replace it without --force.
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains("exists; --force replaces it")) << refused.err.constData();
    ::unlink((folder + "/\xe9.txt").constData()); // a name that Qt's own removal cannot spell
}

TEST(CommandLineProgram, ClosedStandardStreamsAreNeverWrittenInto) {
    FixtureDir listed;
    listed.addFiles({"a", "b"});
    // ">&-" closes standard output before exec, so the save to "-" must fail with status 1 and say
    // why on standard error.
    const ProgramRun noOutput =
        runInShell(QStringLiteral("exec \"$0\" --save - \"$1\" >&-"), {listed.path()});
    EXPECT_EQ(noOutput.status, 1);
    EXPECT_TRUE(noOutput.err.contains("cannot write to standard output: Bad file descriptor"))
        << noOutput.err.constData();
    // "<&-" closes standard input, which the save does not use. The output begins with the folder
    // path and a blank line, then "a" and "b", each line ending in CRLF.
    const ProgramRun noInput =
        runInShell(QStringLiteral("exec \"$0\" --save - \"$1\" <&-"), {listed.path()});
    EXPECT_EQ(noInput.status, 0) << noInput.err.constData();
    EXPECT_TRUE(noInput.out.startsWith(listed.path().toUtf8() + "\r\n\r\na\r\nb\r\n"));
    // Without standard error a failure is not told, and its status still says so.
    const ProgramRun noError = runInShell(
        QStringLiteral("exec \"$0\" --save \"$1/no/such/x.txt\" \"$1\" 2>&-"), {listed.path()});
    // The target's missing subfolder makes the save fail; status 1 is the only sign of it.
    EXPECT_EQ(noError.status, 1);
    EXPECT_TRUE(noError.out.isEmpty());
}

TEST(CommandLineProgram, WithoutADisplayTheWindowSaysSoInOneLine) {
    FixtureDir listed;
    // The first argument list opens the window. The second asks for a save but names a platform
    // with -platform, and both must fail with status 1 for lack of a display.
    for (const QStringList& arguments :
         {QStringList{listed.path()},
          QStringList{QStringLiteral("--save"), QStringLiteral("-"), QStringLiteral("-platform"),
                      QStringLiteral("xcb"), listed.path()}}) {
        const ProgramRun failed = run(arguments);
        // The message is one line that ends in a newline, starts with the name prefix and "no
        // display", and mentions --save.
        const QString told = QString::fromUtf8(failed.err);
        EXPECT_EQ(failed.status, 1) << told.toStdString();
        EXPECT_TRUE(told.startsWith(QStringLiteral("tolvane: no display"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("--save"))) << told.toStdString();
        EXPECT_EQ(told.count(QLatin1Char('\n')), 1) << told.toStdString();
        EXPECT_TRUE(told.endsWith(QLatin1Char('\n')));
        EXPECT_TRUE(failed.out.isEmpty());
    }
}

// Run as an unprivileged user: a folder that may be read but not searched gives its names and
// none of their facts.
TEST(CommandLineProgramUnprivileged, FactsThatCannotBeReadAreWarnedOfAndTheListingIsWhole) {
    // Running as root would read the unsearchable folder anyway, so the test is skipped.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permission cases run as an unprivileged user";
    }
    FixtureDir listed;
    listed.addFiles({"one", "two"});
    // Mode 0644 takes away the search bit: the names can be read, but not the facts behind them.
    ASSERT_EQ(::chmod(QFile::encodeName(listed.path()).constData(), 0644), 0);
    const ProgramRun saved = run({QStringLiteral("--layout"), QStringLiteral("datesize"),
                                  QStringLiteral("--save"), QStringLiteral("-"), listed.path()});
    ::chmod(QFile::encodeName(listed.path()).constData(), 0755);
    EXPECT_EQ(saved.status, 0);
    // Each of the two files gets "?" for its date and for its size, and the save still ends with
    // status 0.
    EXPECT_EQ(saved.out.count("?  \t\t?"), 2) << saved.out.constData();
    const QString told = QString::fromUtf8(saved.err);
    // The warning counts the files whose facts could not be read and carries the system's reason.
    EXPECT_TRUE(told.startsWith(QStringLiteral("tolvane: The date or size of 2 of the files in")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Permission denied"))) << told.toStdString();
}

TEST(CommandLineWindow, AFolderGivenIsListedAtOnceInTheLayoutGiven) {
    FixtureDir dir;
    dir.addFiles({"one", "two", "three"});
    FormDriver driver;
    // openWith takes the folder as bytes along with a layout; the two-column box is ticked and the
    // path box filled straight away.
    driver.form.openWith(QFile::encodeName(dir.path()), listing::ListingLayout::TwoColumns);
    EXPECT_TRUE(driver.twoColumns()->isChecked());
    EXPECT_FALSE(driver.dateAndSize()->isChecked());
    EXPECT_EQ(driver.pathBox()->text(), dir.path());
    // The listing arrives later, so the test waits for the document box to fill. It begins with
    // the folder, a blank line and "one", the first name in sorted order.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !driver.form.documentBox().Text().isEmpty(); }));
    EXPECT_TRUE(
        driver.form.documentBox().Text().startsWith(dir.path() + QStringLiteral("\r\n\r\none")));
    // pairToggle stays "0" after the listing.
    EXPECT_EQ(driver.form.pairToggle(), QStringLiteral("0"));
}

} // namespace
} // namespace tolvane::mainwindow
