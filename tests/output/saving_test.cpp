// SPDX-License-Identifier: MIT
#include "output/extensionrule.h"
#include "output/savetexts.h"
#include "support/fixturedir.h"
#include "support/formdriver.h"
#include "support/modalanswerer.h"
#include "support/rtfreader.h"
#include "support/slowfolder.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace tolvane::output {
namespace {

using test::FixtureDir;
using test::FormDriver;
using test::ModalAnswerer;
using test::SeenMessage;
using test::SeenSaveDialog;

// Reads the whole file at path; a missing or unopenable file gives an empty array, so a comparison
// against expected bytes fails instead of stopping the test.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates or truncates the file at path and writes the bytes. On failure, ASSERT_TRUE returns only
// from this void helper, so the calling test carries on with whatever is on disk.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Runs Save As, answering the dialog with the name (empty: cancel) and then any further
// message box with the given button.
struct SaveRun {
    // Records what the save dialog showed and how it was answered; its seen flag stays false if no
    // dialog appeared.
    SeenSaveDialog dialog;
    // Records the message box answered after the dialog, if the run expected one.
    SeenMessage message;
    // Count the answerer reports once the action has returned, taken before the answerer goes out
    // of scope at the end of saveAs.
    int unexpected = 0;
};

// Queues the answers in the order the windows are to appear: the save dialog first, then the
// message box only when expectMessage is set. With the defaults only the dialog is answered, and
// No is used just when a message is expected.
SaveRun saveAs(FormDriver& driver, const QString& name,
               QMessageBox::StandardButton answer = QMessageBox::No, bool expectMessage = false) {
    SaveRun run;
    ModalAnswerer answerer;
    answerer.expect(test::answerSaveDialog(&run.dialog, name));
    if (expectMessage) {
        answerer.expect(test::answerMessage(&run.message, answer));
    }
    // The unexpected count is read after the trigger returns, while the local answerer still
    // exists.
    driver.action("mnuSaveAs")->trigger();
    run.unexpected = answerer.unexpected();
    return run;
}

// "listtxt" and "txt" have no dot yet count as plain text, so only the last three characters
// matter, in any case. "tx" and "" are too short and fall to rich text, and "a.txt.rtf" ends in
// rtf.
TEST(ExtensionRule, LastThreeCharactersDecideInAnyCase) {
    for (const char* plain : {"a.txt", "B.TXT", "c.Txt", "listtxt", "txt"}) {
        EXPECT_EQ(formatForName(QString::fromLatin1(plain)), text::DocumentFormat::PlainText)
            << plain;
    }
    for (const char* rich : {"a.rtf", "a.text", "list", "tx", "", "a.txt.rtf"}) {
        EXPECT_EQ(formatForName(QString::fromLatin1(rich)), text::DocumentFormat::RichText) << rich;
    }
}

// The question uses lone carriage returns. The overwrite test below expects the shown message box
// to hold the same words separated by newlines.
TEST(SaveTexts, OverwriteQuestionSeparatesWithCarriageReturnsAlone) {
    EXPECT_EQ(overwriteQuestion(QStringLiteral("/x/y.txt")),
              QStringLiteral("/x/y.txt\rThis  file  already  exist.\r\rReplace  existing  file?"));
    // The filter is one string of alternating description and pattern, separated by vertical bars:
    // three pairs.
    EXPECT_EQ(
        saveFilter(),
        QStringLiteral("All Files (*.*)|*.*|Rich Text(*.rtf)|*.rtf|Text Files (*.txt)|*.txt"));
}

// The listed folder holds a non-ASCII name, so the byte-for-byte check also covers the UTF-8
// encoding of the document.
TEST(SaveAs, NameDecidesTheFormatAndPlainTextIsTheDocumentByteForByte) {
    FixtureDir listed;
    listed.addFiles({"b.txt", "A.txt", "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac.doc"});
    FixtureDir out;
    FormDriver driver;
    const QString document = driver.list(listed.path(), true);
    // Every name ending in txt, in any case, is written as the exact UTF-8 bytes of the listing.
    // Each save also clears the unsaved mark.
    for (const char* name : {"one.txt", "two.TXT", "three.Txt", "listtxt"}) {
        const QString path = out.path() + QLatin1Char('/') + QLatin1String(name);
        const SaveRun run = saveAs(driver, path);
        EXPECT_TRUE(run.dialog.seen);
        EXPECT_EQ(contents(path), document.toUtf8()) << name;
        EXPECT_EQ(driver.form.listingUnsaved(), 0);
    }
    // Names not ending in txt get an RTF header, and the text lines read back from the RTF must
    // match the folded lines of the listing.
    for (const char* name : {"one.rtf", "two.text", "list"}) {
        const QString path = out.path() + QLatin1Char('/') + QLatin1String(name);
        saveAs(driver, path);
        EXPECT_TRUE(contents(path).startsWith("{\\rtf1\\ansi")) << name;
        EXPECT_EQ(test::readRtfLines(path), test::foldedLines(document)) << name;
    }
}

// Saves once with nothing listed, then cancels a second save to see which name the dialog offers.
TEST(SaveAs, DialogOffersTheFilterWithRichTextPreselectedAndRemembersTheName) {
    FixtureDir out;
    FormDriver driver;
    const QString first = out.path() + QStringLiteral("/first.rtf");
    const SaveRun run = saveAs(driver, first);
    // The dialog's filters are the description halves of saveFilter, in the same order.
    EXPECT_EQ(run.dialog.filterTexts,
              (QStringList{"All Files (*.*)", "Rich Text(*.rtf)", "Text Files (*.txt)"}));
    EXPECT_EQ(run.dialog.selectedFilter, QStringLiteral("Rich Text(*.rtf)"));
    // The program asks about overwriting itself, so the dialog must neither confirm nor be the
    // platform's native one.
    EXPECT_FALSE(run.dialog.confirmsOverwrite);
    EXPECT_FALSE(run.dialog.nativeDialog);
    // Before any run the empty document is written, and the listing stays saved.
    EXPECT_EQ(contents(first), contents(QStringLiteral(TOLVANE_GOLDEN_DIR "/empty.rtf")));
    EXPECT_EQ(driver.form.listingUnsaved(), 0);

    SeenMessage message;
    // An empty name cancels the dialog. It then offers the previous file's name without its
    // folder.
    const SaveRun second = saveAs(driver, QString(), QMessageBox::No, false);
    EXPECT_EQ(second.dialog.initialName, QStringLiteral("first.rtf"));
    EXPECT_EQ(second.unexpected, 0); // cancelling is quiet
}

// Picks the first filter, "All Files (*.*)", and reads what the dialog's file model was given. The
// model must get "*" rather than "*.*", so names without a dot are still shown.
TEST(SaveAs, AllFilesShowsNamesWithoutADot) {
    FormDriver driver;
    ModalAnswerer answerer;
    QStringList modelFilters;
    answerer.expect([&modelFilters](QWidget* modal) {
        auto* dialog = test::expected<QFileDialog>(modal);
        // A null here means the modal was not a file dialog, and the handler leaves it unanswered.
        if (dialog == nullptr) {
            return;
        }
        dialog->selectNameFilter(dialog->nameFilters().constFirst());
        if (auto* model = dialog->findChild<QFileSystemModel*>()) {
            modelFilters = model->nameFilters();
        }
        // Queued so that the dialog closes only after this handler has returned to its event loop.
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
    });
    driver.action("mnuSaveAs")->trigger();
    EXPECT_EQ(modelFilters, QStringList{"*"});
}

// The help action puts the help text in view. Saving must still write the listing, not the text on
// screen.
TEST(SaveAs, WritesTheListingWhileTheHelpTextIsInView) {
    FixtureDir listed;
    listed.addFile("only.txt");
    FixtureDir out;
    FormDriver driver;
    const QString document = driver.list(listed.path());
    driver.action("mnuHelp")->trigger();
    const QString path = out.path() + QStringLiteral("/help.txt");
    saveAs(driver, path);
    EXPECT_EQ(contents(path), document.toUtf8());
}

// A hidden name starting with a dot is checked alongside an ordinary one, so both get the
// question.
TEST(SaveAs, ExistingFileIsReplacedOnlyAfterYes) {
    FixtureDir listed;
    listed.addFile("x");
    FixtureDir out;
    FormDriver driver;
    const QString document = driver.list(listed.path());
    for (const char* name : {"kept.txt", ".hidden.txt"}) {
        const QString path = out.path() + QLatin1Char('/') + QLatin1String(name);
        writeFile(path, "old");

        // Answering No leaves "old" in place and keeps the listing unsaved (1).
        SaveRun no = saveAs(driver, path, QMessageBox::No, true);
        EXPECT_TRUE(no.message.seen) << name;
        EXPECT_EQ(no.message.title, QStringLiteral("MsgBox Confirmation"));
        // Wide enough that the window manager shows the whole title.
        EXPECT_GE(no.message.width, no.message.titleRoom);
        EXPECT_EQ(no.message.text,
                  path +
                      QStringLiteral("\nThis  file  already  exist.\n\nReplace  existing  file?"));
        EXPECT_EQ(no.message.icon, QMessageBox::Critical);
        EXPECT_EQ(no.message.buttons, (QStringList{"Yes", "No"}));
        EXPECT_EQ(no.message.defaultButton, QStringLiteral("No"));
        EXPECT_EQ(contents(path), QByteArray("old"));
        EXPECT_EQ(driver.form.listingUnsaved(), 1);

        // Answering Yes writes the listing and clears the unsaved mark.
        SaveRun yes = saveAs(driver, path, QMessageBox::Yes, true);
        EXPECT_TRUE(yes.message.seen);
        EXPECT_EQ(contents(path), document.toUtf8());
        EXPECT_EQ(driver.form.listingUnsaved(), 0);
        // Lists again so the next name starts with an unsaved listing.
        driver.list(listed.path());
    }
}

// The link exists but its target does not. The save still asks before replacing, writes into the
// target through the link, and leaves the link itself in place.
TEST(SaveAs, ADanglingLinkIsAskedAboutThenWrittenThroughAndStaysALink) {
    FixtureDir listed;
    listed.addFile("x");
    FixtureDir out;
    out.addSymlink("dang.txt", "nowhere.txt");
    FormDriver driver;
    const QString document = driver.list(listed.path());
    const QString link = out.path() + QStringLiteral("/dang.txt");
    const SaveRun yes = saveAs(driver, link, QMessageBox::Yes, true);
    EXPECT_TRUE(yes.message.seen);
    EXPECT_EQ(yes.message.title, QStringLiteral("MsgBox Confirmation"));
    EXPECT_EQ(yes.unexpected, 0);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contents(out.path() + QStringLiteral("/nowhere.txt")), document.toUtf8());
    EXPECT_EQ(driver.form.listingUnsaved(), 0);
}

// Both cases end with a message titled "Tolvane" that names the path and the reason. The listing
// stays unsaved (1).
TEST(SaveAs, AFailedWriteIsToldAndKeepsTheListingUnsaved) {
    FixtureDir listed;
    listed.addFile("x");
    // A named pipe without a reader would hold the window for ever if it were opened.
    const QString fifo = listed.path() + QStringLiteral("/pipe");
    // The pipe lies in the listed folder, so it also appears in the listing. mkfifo returns 0 on
    // success.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    FormDriver driver;
    driver.list(listed.path());
    // A device may be written once the user agrees to replace what is there; a pipe never is,
    // and is refused at once, before any question.
    struct Case {
        QString path;
        const char* reason;
        bool asked;
    };
    const Case cases[] = {
        {QStringLiteral("/dev/full"), "No space left on device", true},
        {fifo, "named pipe", false},
    };
    // Each case gets a fresh answerer whose expected windows follow the order of appearance:
    // dialog, the overwrite question when asked, then the failure message.
    for (const Case& c : cases) {
        SaveRun run;
        ModalAnswerer answerer;
        SeenMessage question;
        answerer.expect(test::answerSaveDialog(&run.dialog, c.path));
        if (c.asked) {
            answerer.expect(test::answerMessage(&question, QMessageBox::Yes));
        }
        answerer.expect(test::answerMessage(&run.message));
        driver.action("mnuSaveAs")->trigger();
        EXPECT_EQ(answerer.unexpected(), 0) << c.path.toStdString();
        EXPECT_EQ(question.seen, c.asked) << c.path.toStdString();
        EXPECT_TRUE(run.message.seen) << c.path.toStdString();
        EXPECT_EQ(run.message.title, QStringLiteral("Tolvane"));
        EXPECT_TRUE(run.message.text.contains(c.path)) << run.message.text.toStdString();
        EXPECT_TRUE(run.message.text.contains(QLatin1String(c.reason), Qt::CaseInsensitive))
            << run.message.text.toStdString();
        EXPECT_EQ(driver.form.listingUnsaved(), 1);
    }
    // After both cases the device is still a character device and the pipe still a pipe, so
    // neither was replaced by a regular file.
    struct stat info {};
    ASSERT_EQ(stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode)); // written in place, never replaced by a file
    ASSERT_EQ(stat(QFile::encodeName(fifo).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// Two situations with nothing unsaved: a form that never listed, and one whose listing was saved.
// In both, close succeeds without opening any modal window.
TEST(ClosingOffer, NothingOpensWithoutAnUnsavedListing) {
    FixtureDir listed;
    FixtureDir out;
    {
        FormDriver driver;
        ModalAnswerer answerer;
        EXPECT_TRUE(driver.form.close());
        EXPECT_EQ(answerer.unexpected(), 0);
    }
    {
        FormDriver driver;
        driver.list(listed.path());
        saveAs(driver, out.path() + QStringLiteral("/saved.txt"));
        ModalAnswerer answerer;
        EXPECT_TRUE(driver.form.close());
        EXPECT_EQ(answerer.unexpected(), 0);
    }
}

// An unsaved listing makes close open the save dialog with Rich Text preselected. Cancelling it
// still closes the window and writes nothing.
TEST(ClosingOffer, OpensTheDialogOnceAndCancelClosesWithoutWriting) {
    FixtureDir listed;
    FormDriver driver;
    driver.list(listed.path());
    ModalAnswerer answerer;
    SeenSaveDialog dialog;
    answerer.expect(test::answerSaveDialog(&dialog, QString()));
    EXPECT_TRUE(driver.form.close());
    EXPECT_TRUE(dialog.seen);
    EXPECT_EQ(dialog.selectedFilter, QStringLiteral("Rich Text(*.rtf)"));
    EXPECT_EQ(answerer.unexpected(), 0);
    EXPECT_FALSE(driver.form.isVisible());
}

// Each case uses a fresh form, so only one save offer is made per close. The format follows the
// name's last three characters, and only the existing file brings the Yes question.
TEST(ClosingOffer, WritesByTheExtensionRuleForNewAndReplacedFiles) {
    FixtureDir listed;
    listed.addFile("x");
    FixtureDir out;
    const QString replacedTxt = out.path() + QStringLiteral("/replaced.txt");
    writeFile(replacedTxt, "old");
    struct Case {
        QString path;
        bool exists;
        bool plain;
    };
    const Case cases[] = {
        {out.path() + QStringLiteral("/new.rtf"), false, false},
        {out.path() + QStringLiteral("/new.txt"), false, true},
        {replacedTxt, true, true},
    };
    for (const Case& c : cases) {
        FormDriver driver;
        const QString document = driver.list(listed.path());
        ModalAnswerer answerer;
        SeenSaveDialog dialog;
        SeenMessage question;
        answerer.expect(test::answerSaveDialog(&dialog, c.path));
        if (c.exists) {
            answerer.expect(test::answerMessage(&question, QMessageBox::Yes));
        }
        EXPECT_TRUE(driver.form.close());
        EXPECT_EQ(question.seen, c.exists);
        if (c.plain) {
            EXPECT_EQ(contents(c.path), document.toUtf8()) << c.path.toStdString();
        } else {
            EXPECT_TRUE(contents(c.path).startsWith("{\\rtf1")) << c.path.toStdString();
        }
        EXPECT_EQ(driver.form.listingUnsaved(), 0);
    }
}

// The first close fails on /dev/full, so close returns false, the window stays and the listing
// stays unsaved. The same answerer serves both closes, so its final unexpected count covers both.
TEST(ClosingOffer, AFailedWriteKeepsTheWindowOpenAndOffersAgain) {
    FixtureDir listed;
    listed.addFile("x");
    FixtureDir out;
    FormDriver driver;
    driver.list(listed.path());
    ModalAnswerer answerer;
    SeenSaveDialog dialog;
    SeenMessage question;
    SeenMessage failure;
    answerer.expect(test::answerSaveDialog(&dialog, QStringLiteral("/dev/full")));
    answerer.expect(test::answerMessage(&question, QMessageBox::Yes));
    answerer.expect(test::answerMessage(&failure));
    EXPECT_FALSE(driver.form.close());
    EXPECT_TRUE(failure.seen);
    EXPECT_EQ(failure.title, QStringLiteral("Tolvane"));
    EXPECT_TRUE(driver.form.isVisible());
    EXPECT_EQ(driver.form.listingUnsaved(), 1);

    // The second close offers the dialog again, and a writable name lets the window close.
    SeenSaveDialog again;
    const QString good = out.path() + QStringLiteral("/good.rtf");
    answerer.expect(test::answerSaveDialog(&again, good));
    EXPECT_TRUE(driver.form.close());
    EXPECT_TRUE(again.seen);
    EXPECT_TRUE(QFile::exists(good));
    EXPECT_EQ(answerer.unexpected(), 0);
}

} // namespace
} // namespace tolvane::output

namespace tolvane::output {
namespace {

// Run as an unprivileged user (root may write everywhere); see tests/run-unprivileged.sh.
TEST(SaveAsUnprivileged, WritesThatThePermissionsForbidAreToldAndChangeNothing) {
    // Root bypasses the permission bits set below, so these cases only hold for other users.
    if (geteuid() == 0) {
        GTEST_SKIP() << "permission cases run as an unprivileged user";
    }
    FixtureDir listed;
    listed.addFile("x");
    FixtureDir out;
    // The folder is made read-only and searchable (0555), so no new file can be created inside it.
    out.addDirectory("locked");
    const QString readOnly = out.path() + QStringLiteral("/readonly.txt");
    writeFile(readOnly, "old");
    // 0444 makes the existing file unwritable for its owner too.
    ASSERT_EQ(chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    ASSERT_EQ(chmod(QFile::encodeName(out.path() + QStringLiteral("/locked")).constData(), 0555),
              0);
    FormDriver driver;
    driver.list(listed.path());

    // The file does not exist yet, so no overwrite question comes. The only message is the
    // failure, answered with Ok.
    const SaveRun locked =
        saveAs(driver, out.path() + QStringLiteral("/locked/new.rtf"), QMessageBox::Ok, true);
    EXPECT_TRUE(locked.message.seen);
    EXPECT_EQ(locked.message.title, QStringLiteral("Tolvane"));
    EXPECT_TRUE(locked.message.text.contains(QStringLiteral("/locked/new.rtf")));
    EXPECT_FALSE(QFile::exists(out.path() + QStringLiteral("/locked/new.rtf")));
    EXPECT_EQ(driver.form.listingUnsaved(), 1);

    // Replacing the read-only file is asked about first. After Yes, the failure message follows
    // and the old content survives.
    SaveRun replace;
    ModalAnswerer answerer;
    SeenMessage question;
    answerer.expect(test::answerSaveDialog(&replace.dialog, readOnly));
    answerer.expect(test::answerMessage(&question, QMessageBox::Yes));
    answerer.expect(test::answerMessage(&replace.message));
    driver.action("mnuSaveAs")->trigger();
    EXPECT_TRUE(question.seen);
    EXPECT_TRUE(replace.message.seen);
    EXPECT_TRUE(replace.message.text.contains(readOnly));
    EXPECT_EQ(contents(readOnly), QByteArray("old"));
    EXPECT_EQ(driver.form.listingUnsaved(), 1);
    // Gives the folder write permission back so the fixture can remove its contents.
    chmod(QFile::encodeName(out.path() + QStringLiteral("/locked")).constData(), 0755);
}

// A save into a file system that hangs: the window stays usable, shows that it saves, and
// Escape stops the save, which writes nothing, says nothing and leaves the listing unsaved.
TEST(SavingAway, AHungSaveLeavesTheWindowUsableAndEscapeStopsItWithNothingLost) {
    // A folder whose writes never finish. The test cannot run without it being mounted.
    test::SlowFolder hung = test::SlowFolder::hangingWrites();
    ASSERT_TRUE(hung.mounted());
    FixtureDir listed;
    listed.addFiles({"a.txt", "b.txt"});
    FormDriver driver;
    const QString listing = driver.list(listed.path());
    const QString target = hung.path() + QStringLiteral("/listing.rtf");
    bool held = false;
    bool menuOpened = false;
    bool helpShown = false;
    QString progress;
    // Runs once the saving progress shows. It checks that the list, Save As and Print controls are
    // disabled, that the label shows the saving text, and that the help menu and help box still
    // respond. It shows and then hides the help box, then presses Escape on the main window to
    // stop the save.
    driver.whenProgressShows([&] {
        held = !driver.listFiles()->isEnabled() && !driver.action("mnuSaveAs")->isEnabled() &&
               !driver.action("mnuPrint")->isEnabled();
        auto* label = driver.find<QLabel>("RunProgress");
        progress = label->isVisible() ? label->text() : QString();
        menuOpened = driver.helpMenuOpens();
        driver.action("mnuHelp")->trigger();
        helpShown = driver.helpBox()->isVisible();
        driver.action("mnuHelp")->trigger();
        QApplication::setActiveWindow(&driver.form); // the dialog had it
        QTest::keyClick(&driver.form, Qt::Key_Escape);
    });
    // Only the dialog is answered; any other modal would raise the unexpected count.
    const SaveRun run = saveAs(driver, target);
    EXPECT_TRUE(run.dialog.seen);
    EXPECT_EQ(run.unexpected, 0); // no message: a stopped save is the user's own doing
    EXPECT_TRUE(held);
    EXPECT_TRUE(menuOpened);
    EXPECT_TRUE(helpShown);
    // The label's text is taken only while it is visible; otherwise an empty string is recorded
    // and this fails.
    EXPECT_EQ(progress, savingMessage());
    // The folder is still locked by the making of the file, which never ends; a look into it
    // would hang too. That a stopped write puts nothing in place is shown by the writer's tests.
    EXPECT_EQ(driver.form.listingUnsaved(), 1);
    // The document box still holds the listing as it was before the save.
    EXPECT_EQ(driver.form.documentBox().Text(), listing);
    EXPECT_TRUE(driver.listFiles()->isEnabled());
    EXPECT_TRUE(driver.action("mnuSaveAs")->isEnabled());
    EXPECT_FALSE(driver.find<QLabel>("RunProgress")->isVisible());
}

// Closing the window while it saves waits for the save; once it is stopped, the unsaved
// listing is offered again before the window closes.
TEST(SavingAway, ClosingDuringASaveWaitsAndAStoppedSaveIsOfferedAgain) {
    // The window is closed while the save hangs. After 100 ms it must still be open with the
    // listing unsaved, and then Escape stops the save.
    test::SlowFolder hung = test::SlowFolder::hangingWrites();
    ASSERT_TRUE(hung.mounted());
    FixtureDir listed;
    listed.addFiles({"a.txt"});
    FormDriver driver;
    driver.list(listed.path());
    bool stayedOpen = false;
    // close is called from inside the progress callback, so the save is still running when it is
    // asked.
    driver.whenProgressShows([&] {
        driver.form.close();
        QTest::qWait(100);
        stayedOpen = driver.form.isVisible() && driver.form.listingUnsaved() == 1;
        QApplication::setActiveWindow(&driver.form); // the dialog had it
        QTest::keyClick(&driver.form, Qt::Key_Escape);
    });
    ModalAnswerer answerer;
    SeenSaveDialog first;
    SeenSaveDialog offer;
    // The first answer starts the hanging save. The second answers the save offer made by the
    // close once the save has stopped.
    answerer.expect(test::answerSaveDialog(&first, hung.path() + QStringLiteral("/listing.txt")));
    answerer.expect(test::answerSaveDialog(&offer, QString())); // cancelled: close unsaved
    driver.action("mnuSaveAs")->trigger();
    // Waits up to five seconds for the window to go, which happens only after the cancelled offer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !driver.form.isVisible(); }, 5000));
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(first.seen);
    EXPECT_TRUE(offer.seen);
    // The offer keeps the name but opens away from the folder that hangs (which would hang it).
    EXPECT_EQ(offer.initialName, QStringLiteral("listing.txt"));
    EXPECT_EQ(answerer.unexpected(), 0);
}

} // namespace
} // namespace tolvane::output
