// SPDX-License-Identifier: MIT
#include "mainwindow/form1.h"

#include "about/frmabout.h"
#include "controls/fonts.h"
#include "controls/twips.h"
#include "controls/windowicon.h"
#include "mainwindow/helptext.h"
#include "mainwindow/layoutrule.h"
#include "picker/form2.h"
#include "view/documentview.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace tolvane::mainwindow {

namespace {

constexpr int innerWidthTwips = 7005;
constexpr int innerHeightTwips = 5835;
constexpr double helpFontPoints = 9.75;

} // namespace

Form1::Form1(about::Edition edition, QWidget* parent)
    : QMainWindow(parent), inner_(new QWidget(this)),
      RichTextBox1(inner_, QStringLiteral("RichTextBox1")), Label1(controls::windowFont()),
      edition_(edition) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(about::productName());
    setWindowIcon(controls::tolvaneIcon());
    setFont(controls::windowFont());
    inner_->setObjectName(QStringLiteral("innerArea"));
    setCentralWidget(inner_);
    createControls();
    createMenus();
    inner_->installEventFilter(this);
    resize(controls::toPixels(innerWidthTwips),
           controls::toPixels(innerHeightTwips) + menuBar()->sizeHint().height());
    Command2->setFocus();
}

Form1::~Form1() = default;

void Form1::createControls() {
    createButtons();
    Text2 = new controls::PathBox(inner_);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setAccessibleName(QStringLiteral("Directory to list"));
    controls::placeTwips(Text2, 1800, 60, 5100, 340);
    createOptionBoxes();
    createHelpBox();

    setTabOrder(Command2, Text2);
    setTabOrder(Text2, Command3);
    setTabOrder(Command3, RichTextBox1.view());
    setTabOrder(RichTextBox1.view(), Check2);
    setTabOrder(Check2, Check4);
    setTabOrder(Check4, Text4);

    progress_ = new controls::Notice(controls::Notice::Seen::Yes, inner_);
    progress_->setObjectName(QStringLiteral("RunProgress"));
    runEnd_ = new controls::Notice(controls::Notice::Seen::No, inner_);
    runEnd_->setObjectName(QStringLiteral("RunEnd"));
}

void Form1::createButtons() {
    Command2 = new QPushButton(QStringLiteral("Browse"), inner_);
    Command2->setObjectName(QStringLiteral("Command2"));
    controls::placeTwips(Command2, 60, 60, 800, 340);

    Command3 = new QPushButton(QStringLiteral("List Files"), inner_);
    Command3->setObjectName(QStringLiteral("Command3"));
    controls::placeTwips(Command3, 900, 60, 800, 340);

    // No button reacts to Enter or Esc.
    for (QPushButton* button : {Command2, Command3}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
}

void Form1::createOptionBoxes() {
    Check4 = new QCheckBox(QStringLiteral("Include Date && size"), inner_);
    Check4->setObjectName(QStringLiteral("Check4"));
    Check4->setAccessibleName(QStringLiteral("Include Date & size"));
    controls::placeTwips(Check4, 1800, 480, 1800, 195);

    Check2 = new QCheckBox(QStringLiteral("2 columns"), inner_);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check2->setAccessibleName(QStringLiteral("2 columns"));
    controls::placeTwips(Check2, 4000, 480, 1215, 195);
    // 195 twips is less than the style's box needs: the boxes grow downwards, where the band
    // has room, so that they are drawn whole.
    for (QCheckBox* box : {Check4, Check2}) {
        box->resize(box->width(), std::max(box->height(), box->sizeHint().height()));
    }
    // toggled fires for the program's own changes too, which the exclusion relies on.
    connect(Check2, &QCheckBox::toggled, this, &Form1::Check2_Click);
    connect(Check4, &QCheckBox::toggled, this, &Form1::Check4_Click);
}

void Form1::createHelpBox() {
    Text4 = new QPlainTextEdit(inner_);
    Text4->setObjectName(QStringLiteral("Text4"));
    Text4->setAccessibleName(QStringLiteral("Help"));
    Text4->setFont(controls::sansSerif(helpFontPoints));
    Text4->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text4->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text4->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves on to the next control, as in every other box of the window.
    Text4->setTabChangesFocus(true);
    Text4->setPlainText(helpText());
    Text4->setVisible(false);
}

void Form1::createMenus() {
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuSaveAs = mnuFile->addAction(QStringLiteral("&Save As"));
    mnuSaveAs->setObjectName(QStringLiteral("mnuSaveAs"));
    mnuPrint = mnuFile->addAction(QStringLiteral("&Print"));
    mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    mnuPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuExit = mnuFile->addAction(QStringLiteral("E&xit"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));

    mnuHelp1 = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelp1->setObjectName(QStringLiteral("mnuHelp1"));
    mnuHelp = mnuHelp1->addAction(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuAbout = mnuHelp1->addAction(QStringLiteral("&About"));
    mnuAbout->setObjectName(QStringLiteral("mnuAbout"));

    // Exit closes the window as its close box does, so an unsaved listing is offered first.
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);
    connect(mnuSaveAs, &QAction::triggered, this, &Form1::mnuSaveAs_Click);
    connect(mnuPrint, &QAction::triggered, this, &Form1::mnuPrint_Click);
    connect(mnuHelp, &QAction::triggered, this, &Form1::mnuHelp_Click);
    connect(mnuAbout, &QAction::triggered, this, &Form1::mnuAbout_Click);

    // Escape stops a listing run, a save or a print; at any other time it does nothing.
    stopAction_ = new QAction(this);
    stopAction_->setObjectName(QStringLiteral("stopWork"));
    stopAction_->setShortcut(QKeySequence(Qt::Key_Escape));
    stopAction_->setEnabled(false);
    addAction(stopAction_);
    connect(stopAction_, &QAction::triggered, this, &Form1::stopWork);
}

void Form1::showBox(QWidget* shown, QWidget* hidden) {
    shown->setVisible(true);
    QWidget* focus = focusWidget();
    if (focus != nullptr && (focus == hidden || hidden->isAncestorOf(focus))) {
        shown->setFocus(Qt::OtherFocusReason);
    }
    hidden->setVisible(false);
}

void Form1::openWith(const QByteArray& folder, std::optional<listing::ListingLayout> layout) {
    if (layout) {
        showLayout(*layout);
    }
    if (!folder.isEmpty()) {
        Text2->setNativePath(folder);
        // Once the window is on the screen, in its place, as if the user pressed List Files: a
        // message of the run then stands over the window, not where it was before the window
        // manager placed it.
        listWhenShown_ = true;
        inner_->update();
    }
}

void Form1::showLayout(listing::ListingLayout layout) {
    bool dated = false;
    bool columns = false;
    switch (layout) {
    case listing::ListingLayout::Lines:
        break;
    case listing::ListingLayout::TwoColumns:
        columns = true;
        break;
    case listing::ListingLayout::DateAndSize:
        dated = true;
        break;
    }
    Check4->setChecked(dated);
    Check2->setChecked(columns);
}

// The picker and the About box have no owner window, so they can go behind this one; each
// exists at most once and is brought forward when asked for again.
void Form1::Command2_Click() {
    if (picker_ == nullptr) {
        picker_ = new picker::Form2(Text2);
    }
    picker_->show();
    picker_->raise();
    picker_->activateWindow();
}

void Form1::mnuAbout_Click() {
    if (about_ == nullptr) {
        about_ = new about::frmAbout(about::editionTexts(edition_));
    }
    about_->show();
    about_->raise();
    about_->activateWindow();
}

void Form1::Check2_Click() {
    if (Check2->isChecked()) {
        Check4->setChecked(false);
    }
}

void Form1::Check4_Click() {
    if (Check4->isChecked()) {
        Check2->setChecked(false);
    }
}

void Form1::mnuHelp_Click() {
    if (Check1 == 0) {
        Check1 = 1;
        showBox(Text4, RichTextBox1.view());
    } else {
        Check1 = 0;
        showBox(RichTextBox1.view(), Text4);
    }
}

void Form1::Form_Resize() {
    if (isMinimized()) {
        return;
    }
    const controls::TwipsRect place =
        boxPlacement(controls::toTwips(inner_->width()), controls::toTwips(inner_->height()));
    RichTextBox1.Move(place.left, place.top, place.width, place.height);
    controls::placeTwips(Text4, place.left, place.top, place.width, place.height);
    if (progress_->isVisible()) {
        placeProgress();
    }
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == inner_ && event->type() == QEvent::Resize) {
        Form_Resize();
    }
    if (watched == inner_ && event->type() == QEvent::Paint && listWhenShown_) {
        listWhenShown_ = false;
        QTimer::singleShot(0, this, &Form1::Command3_Click);
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        Form_Resize();
    }
    QMainWindow::changeEvent(event);
}

void Form1::closeEvent(QCloseEvent* event) {
    switch (work_) {
    case Work::Idle:
        break;
    case Work::Saving:
        // The save goes on, or is stopped with Escape; the listing is never lost to a close.
        closePending_ = true;
        event->ignore();
        return;
    case Work::Listing:
        // Closing stops the run, which leaves the listing as it was; then the window closes.
    case Work::Printing:
        // Closing stops the print; then the window closes, offering an unsaved listing.
        closePending_ = true;
        stopWork();
        event->ignore();
        return;
    }
    int cancel = 0;
    Form_Unload(cancel);
    closePending_ = false; // a close asked for during the offer's save is this one
    if (cancel != 0) {
        event->ignore();
        return;
    }
    // Closing the main window ends the program: the picker and the About box go with it.
    for (QWidget* other : std::initializer_list<QWidget*>{picker_, about_}) {
        if (other != nullptr) {
            other->close();
        }
    }
    event->accept();
}

} // namespace tolvane::mainwindow
