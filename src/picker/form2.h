#pragma once

#include "platform/filesystem.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tolvane {

// The directory picker: a drive list and a directory list that write the directory the list
// stands in into the main window's path box. It hands nothing else back.
class Form2 : public QWidget {
    Q_OBJECT

public:
    explicit Form2(QLineEdit* pathBox);

    [[nodiscard]] const QString& currentPath() const { return current_; }

private:
    void Form_Load();
    void Drive1_Change(int index);
    void Dir1_Change(QTreeWidgetItem* item);
    void Dir1_Click();
    void Command1_Click();

    // Moves the directory list; a directory that cannot be read leaves it where it was and
    // is told to the user.
    bool changeDirectory(const QString& path);
    void fillDirectoryList(const std::vector<QByteArray>& subdirectories);
    void showDriveOf(const QString& path);
    void writeCurrentPath();

    QPointer<QLineEdit> pathBox_;
    QComboBox* Drive1 = nullptr;
    QTreeWidget* Dir1 = nullptr;
    QPushButton* Command1 = nullptr;
    std::vector<platform::Drive> drives_;
    QString current_;
};

} // namespace tolvane
