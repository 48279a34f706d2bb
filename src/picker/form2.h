// SPDX-License-Identifier: MIT
#pragma once

#include "controls/notice.h"
#include "system/filesystem.h"

#include <QByteArray>
#include <QPointer>
#include <QWidget>

#include <vector>

class QComboBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tolvane::controls {
class PathBox;
}

namespace tolvane::picker {

// The directory picker: a drive list and a directory list that write the directory the list
// stands in into the main window's path box. It hands nothing else back. Paths keep the
// system's exact bytes, so a folder whose name is no UTF-8 can be opened and listed.
class Form2 final : public QWidget {
    Q_OBJECT

public:
    explicit Form2(controls::PathBox* pathBox);
    Q_DISABLE_COPY_MOVE(Form2)

    [[nodiscard]] const QByteArray& currentPath() const { return current_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void Drive1_Change(int index);
    void Dir1_Change(QTreeWidgetItem* item);
    void Dir1_Click();
    void Command1_Click();

    // Moves the directory list; a directory that cannot be read leaves it where it was and,
    // when asked to, is told to the user.
    bool changeDirectory(const QByteArray& path, bool tell);
    void fillDirectoryList(const std::vector<QByteArray>& subdirectories);
    void showDriveOf(const QByteArray& path);
    void writeCurrentPath();
    // Tells assistive technology where the focus is: a widget, or one of its children.
    static void tellFocus(QWidget* widget, int child);

    QPointer<controls::PathBox> pathBox_;
    QComboBox* Drive1 = nullptr;
    // Tells the drive chosen, which Qt's combo box does not tell a screen reader.
    controls::Notice* driveChosen_ = nullptr;
    QTreeWidget* Dir1 = nullptr;
    QPushButton* Command1 = nullptr;
    std::vector<system::Drive> drives_;
    QByteArray current_;
    int shownDrive_ = -1; // the drive the directory list is on
};

} // namespace tolvane::picker
