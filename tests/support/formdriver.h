// SPDX-License-Identifier: MIT
#pragma once

#include "mainwindow/form1.h"
#include "view/documentview.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace tolvane::test {

// The real main window, found control by control through object names.
class FormDriver {
public:
    FormDriver() {
        form.show();
        EXPECT_TRUE(waitForExposed());
    }

    template <typename T> T* find(const char* name) {
        T* widget = form.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QLineEdit* pathBox() { return find<QLineEdit>("Text2"); }
    QPushButton* listFiles() { return find<QPushButton>("Command3"); }
    QCheckBox* twoColumns() { return find<QCheckBox>("Check2"); }
    QCheckBox* dateAndSize() { return find<QCheckBox>("Check4"); }
    QPlainTextEdit* helpBox() { return find<QPlainTextEdit>("Text4"); }
    view::DocumentView* documentView() { return find<view::DocumentView>("RichTextBox1"); }
    QAction* action(const char* name) { return find<QAction>(name); }

    // Types the path, sets the layout and presses List Files; returns the document.
    QString list(const QString& path, bool twoCols = false, bool dateSize = false) {
        pathBox()->setText(path);
        twoColumns()->setChecked(twoCols);
        dateAndSize()->setChecked(dateSize);
        listFiles()->click();
        return form.documentBox().Text();
    }

    // Opens the Help menu and closes it again; whether it opened.
    bool helpMenuOpens();

    // Does what is given once the window shows the progress of its work (half a second into a
    // listing run, a save or a print), from inside that work's wait.
    void whenProgressShows(std::function<void()> action);

    mainwindow::Form1 form;

private:
    bool waitForExposed();
};

} // namespace tolvane::test
