#pragma once

#include "about/edition.h"
#include "about/frmabout.h"
#include "picker/form2.h"
#include "platform/commondialog.h"
#include "platform/eventpump.h"
#include "platform/richtextbox.h"
#include "platform/sortedlist.h"
#include "platform/textprobe.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <cstdint>

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace tolvane {

// The main window: the path box, the option boxes, the document box and the help box, the
// menus, and the working state of a listing run.
class Form1 : public QMainWindow {
    Q_OBJECT

public:
    explicit Form1(Edition edition = Edition::English, QWidget* parent = nullptr);
    ~Form1() override;

    // Read access for whoever drives the window (tests, the benchmark).
    [[nodiscard]] std::int32_t listingUnsaved() const { return ListingUnsaved; }
    [[nodiscard]] int helpState() const { return Check1; }
    [[nodiscard]] const QString& pairToggle() const { return Text1; }
    [[nodiscard]] const QString& columnBuffer() const { return RichTextBox2; }
    [[nodiscard]] const QString& probeCaption() const { return Label1.caption(); }
    [[nodiscard]] int entryCount() const { return List1.ListCount(); }
    [[nodiscard]] const platform::RichTextBox& documentBox() const { return RichTextBox1; }
    [[nodiscard]] bool listingRunning() const { return running_; }
    [[nodiscard]] long long eventsProcessed() const { return events_.count(); }
    [[nodiscard]] Form2* picker() const { return picker_; }
    [[nodiscard]] frmAbout* aboutBox() const { return about_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ScanReport {
        int error = 0;      // errno when the directory could not be read
        int incomplete = 0; // entries whose date or size could not be read
        int firstFactsError = 0;
    };

    void createControls();
    void createMenus();
    void setRunning(bool running);

    // Handlers.
    void Command2_Click();
    void mnuAbout_Click();
    void Command3_Click();
    void Check2_Click();
    void Check4_Click();
    void mnuHelp_Click();
    void Form_Resize();
    ScanReport RecurseTree(const QString& CurrentPath);
    void mnuSaveAs_Click();
    void mnuPrint_Click();
    void Form_Unload(int& Cancel);
    // Asks for the name to save under, and whether to replace an existing file; false when
    // the user cancelled or declined.
    bool askFileName(QString& fileName);
    // Writes the document by the extension rule; a failure is told to the user.
    bool saveListing(const QString& fileName);

    QWidget* inner_ = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QLineEdit* Text2 = nullptr;
    QCheckBox* Check4 = nullptr;
    QCheckBox* Check2 = nullptr;
    QPlainTextEdit* Text4 = nullptr;
    platform::RichTextBox RichTextBox1;

    QMenu* mnuFile = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuHelp1 = nullptr;
    QAction* mnuHelp = nullptr;
    QAction* mnuAbout = nullptr;

    // Hidden working storage of a listing run.
    int Check1 = 0;
    QString Text1 = QStringLiteral("0");
    platform::SortedList List1;
    platform::TextProbe Label1;
    QString RichTextBox2;

    platform::CommonDialog CommonDialog1;
    std::int32_t ListingUnsaved = 0;

    Edition edition_;
    QPointer<Form2> picker_;
    QPointer<frmAbout> about_;
    platform::EventPump events_;
    bool running_ = false;
    bool closePending_ = false;
};

} // namespace tolvane
