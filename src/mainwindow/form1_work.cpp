// SPDX-License-Identifier: MIT
// The main window at work: what is held off while a listing is made, saved or printed, the
// wait that keeps the window's events going meanwhile, its progress, and Escape.
#include "mainwindow/form1.h"

#include "view/documentview.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace tolvane::mainwindow {

void Form1::setWork(Work work) {
    switch (work) {
    case Work::Listing:
        showBox(RichTextBox1.view(), Text4);
        break;
    case Work::Idle:
    case Work::Saving:
    case Work::Printing:
        break;
    }
    work_ = work;
    const bool held = work != Work::Idle;
    // A control held off keeps the focus, as it would pass it on: a screen reader would tell
    // the focus going to the next control and coming back at the end of every run.
    holdingFocus_ = true;
    for (QWidget* control : std::initializer_list<QWidget*>{Command3, Check2, Check4}) {
        control->setEnabled(!held);
    }
    holdingFocus_ = false;
    mnuSaveAs->setEnabled(!held);
    mnuPrint->setEnabled(!held);
    stopAction_->setEnabled(held);
}

bool Form1::focusNextPrevChild(bool next) {
    if (holdingFocus_) {
        return true;
    }
    return QMainWindow::focusNextPrevChild(next);
}

void Form1::closeIfAsked() {
    if (closePending_) {
        closePending_ = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void Form1::stopWork() {
    stopRequested_ = true;
    if (runLoop_ != nullptr) {
        runLoop_->quit();
    }
}

bool Form1::waitForWork(QEventLoop& loop, int pollMs, const std::function<bool()>& finished,
                        const std::function<QString()>& progressText) {
    QElapsedTimer clock;
    clock.start();
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] {
        if (finished()) {
            loop.quit();
        } else if (clock.elapsed() >= progressDelayMs) {
            showProgress(progressText());
        }
    });
    ticker.start(pollMs);
    stopRequested_ = false;
    runLoop_ = &loop;
    loop.exec();
    runLoop_ = nullptr;
    ticker.stop();
    if (progress_->isVisible()) {
        progress_->hide();
        QApplication::restoreOverrideCursor();
    }
    return stopRequested_;
}

void Form1::showProgress(const QString& text) {
    // Announced as it appears; the counts that follow are there to be read, not spoken.
    if (progress_->isVisible()) {
        progress_->setText(text);
    } else {
        progress_->announce(text);
        QApplication::setOverrideCursor(Qt::BusyCursor);
    }
    placeProgress();
}

void Form1::placeProgress() {
    const QRect box = RichTextBox1.view()->geometry();
    const int width = box.width() * 3 / 4;
    const int height = progress_->heightForWidth(width) > 0 ? progress_->heightForWidth(width)
                                                            : progress_->sizeHint().height();
    progress_->setGeometry(box.left() + (box.width() - width) / 2,
                           box.top() + (box.height() - height) / 2, width, height);
}

} // namespace tolvane::mainwindow
