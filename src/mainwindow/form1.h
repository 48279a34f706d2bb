// SPDX-License-Identifier: MIT
#pragma once

#include "about/edition.h"
#include "about/frmabout.h"
#include "controls/commondialog.h"
#include "controls/notice.h"
#include "controls/pathbox.h"
#include "controls/richtextbox.h"
#include "controls/textprobe.h"
#include "listing/listingtypes.h"
#include "picker/form2.h"
#include "printing/textprinter.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QEventLoop;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace tolvane::mainwindow {

// The main window: the path box, the option boxes, the document box and the help box, the
// menus, and the working state of a listing run.
class Form1 final : public QMainWindow {
    Q_OBJECT

public:
    // What the window is doing: while it works, List Files, the option boxes, Save As and Print
    // are held off, and Escape stops the work.
    enum class Work { Idle, Listing, Saving, Printing };

    explicit Form1(about::Edition edition = about::Edition::English, QWidget* parent = nullptr);
    ~Form1() override;
    Q_DISABLE_COPY_MOVE(Form1)

    // Puts a folder from the command line into the path box and lists it at once, in a layout
    // from the command line (the option boxes show it); either may be missing.
    void openWith(const QByteArray& folder, std::optional<listing::ListingLayout> layout);

    // Read access for whoever drives the window (tests, the benchmark).
    [[nodiscard]] std::int32_t listingUnsaved() const { return ListingUnsaved; }
    [[nodiscard]] int helpState() const { return Check1; }
    [[nodiscard]] const QString& pairToggle() const { return Text1; }
    [[nodiscard]] const QString& columnBuffer() const { return RichTextBox2; }
    [[nodiscard]] const QString& probeCaption() const { return Label1.caption(); }
    [[nodiscard]] const controls::RichTextBox& documentBox() const { return RichTextBox1; }
    [[nodiscard]] bool listingRunning() const { return work_ == Work::Listing; }
    [[nodiscard]] Work work() const { return work_; }
    [[nodiscard]] picker::Form2* picker() const { return picker_; }
    [[nodiscard]] about::frmAbout* aboutBox() const { return about_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void createControls();
    void createButtons();
    void createOptionBoxes();
    void createHelpBox();
    void createMenus();
    // Ticks the option boxes that choose the layout.
    void showLayout(listing::ListingLayout layout);
    // Starts a kind of work, or ends it with Idle. A control held off keeps the focus; a
    // listing shows the document box in place of the help box.
    void setWork(Work work);
    // Closes the window now if a close was asked for while it worked.
    void closeIfAsked();
    // Shows one of the two boxes that share a place and hides the other; the focus never stays
    // in the hidden one.
    void showBox(QWidget* shown, QWidget* hidden);

    // Handlers.
    void Command2_Click();
    void mnuAbout_Click();
    void Command3_Click();
    void Check2_Click();
    void Check4_Click();
    void mnuHelp_Click();
    void Form_Resize();
    // Runs the listing away from the window, which stays usable meanwhile; false when the run
    // was stopped.
    bool runListing(listing::ListingRequest request, listing::ListingOutcome& outcome);
    // What List Files asks of the listing: the path box's text as the heading, its path in the
    // system's bytes, and the layout the option boxes choose.
    [[nodiscard]] listing::ListingRequest listingRequest(const QString& pathBoxText) const;
    // Tells the end of a run: heard, or told in a message box where something went wrong.
    void tellRunEnd(bool finished, const listing::ListingOutcome& outcome,
                    const QString& pathBoxText);
    // Stops the listing run, the save or the print in hand (Escape).
    void stopWork();
    // Keeps the window's events going until `loop` quits: when the work signals its end, when
    // `finished` (asked every pollMs) says so, or on Escape. From half a second on it shows
    // what `progressText` says. True when Escape stopped the work.
    bool waitForWork(QEventLoop& loop, int pollMs, const std::function<bool()>& finished,
                     const std::function<QString()>& progressText);
    // Shows the progress, announced as it appears.
    void showProgress(const QString& text);
    // Keeps the progress centred on the document box.
    void placeProgress();
    void takeListing(listing::ListingOutcome& outcome);
    void mnuSaveAs_Click();
    void mnuPrint_Click();
    // Prints away from the window, which stays usable; nothing when the print was stopped or
    // given up, which hands nothing more over.
    std::optional<printing::PrintOutcome> runPrint();
    void Form_Unload(int& Cancel);
    // Asks for the name to save under, and whether to replace an existing file; false when
    // the user cancelled or declined. `overwrite` says whether the file may be replaced: only
    // after the user said so.
    bool askFileName(QString& fileName, system::Overwrite& overwrite);
    // Asks whether to replace the existing file.
    bool askOverwrite(const QString& fileName);
    // Writes the document by the extension rule; a failure is told to the user. A file that took
    // the name while the listing was written is replaced only after the user says so.
    bool saveListing(const QString& fileName, system::Overwrite overwrite);
    // Saves away from the window, which stays usable; nothing when the save was stopped or
    // given up, which leaves the file as it was.
    std::optional<system::WriteOutcome>
    runSave(const QString& fileName, text::DocumentFormat format, system::Overwrite overwrite);

    // A run or a save that takes longer than this shows what it is doing.
    static constexpr int progressDelayMs = 500;

    QWidget* inner_ = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    controls::PathBox* Text2 = nullptr;
    QCheckBox* Check4 = nullptr;
    QCheckBox* Check2 = nullptr;
    QPlainTextEdit* Text4 = nullptr;
    controls::RichTextBox RichTextBox1;

    QMenu* mnuFile = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuHelp1 = nullptr;
    QAction* mnuHelp = nullptr;
    QAction* mnuAbout = nullptr;

    // Hidden working storage of a listing run. The entry list lives in the listing job.
    int Check1 = 0;
    QString Text1 = QStringLiteral("0");
    controls::TextProbe Label1;
    QString RichTextBox2;

    controls::CommonDialog CommonDialog1;
    std::int32_t ListingUnsaved = 0;

    about::Edition edition_;
    QPointer<picker::Form2> picker_;
    QPointer<about::frmAbout> about_;
    controls::Notice* progress_ = nullptr;
    controls::Notice* runEnd_ = nullptr;
    QAction* stopAction_ = nullptr;
    QEventLoop* runLoop_ = nullptr;
    Work work_ = Work::Idle;
    bool stopRequested_ = false;
    bool closePending_ = false;
    bool listWhenShown_ = false; // a folder from the command line, listed once in sight
    bool holdingFocus_ = false;  // a control is being held off and keeps the focus
};

} // namespace tolvane::mainwindow
