// SPDX-License-Identifier: MIT
#include "picker/form2.h"

#include "about/edition.h"
#include "controls/comboboxaccessible.h"
#include "controls/messagebox.h"
#include "controls/pathbox.h"
#include "controls/twips.h"
#include "controls/windowicon.h"
#include "controls/windowrole.h"
#include "listing/displayname.h"

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

namespace tolvane::picker {

namespace {

constexpr int pathRole = Qt::UserRole;

QByteArray childPath(const QByteArray& parent, const QByteArray& name) {
    return parent == "/" ? parent + name : parent + '/' + name;
}

// The absolute, clean form of a path, in bytes: "." and ".." and doubled slashes gone.
QByteArray cleanPath(const QByteArray& path) {
    const QByteArray absolute =
        path.startsWith('/') ? path : system::currentDirectory() + '/' + path;
    QByteArrayList parts;
    for (const QByteArray& part : absolute.split('/')) {
        if (part.isEmpty() || part == ".") {
            continue;
        }
        if (part == "..") {
            if (!parts.isEmpty()) {
                parts.removeLast();
            }
            continue;
        }
        parts << part;
    }
    return '/' + parts.join('/');
}

// Each folder is read with its depth, the root being level 1, so that a folder and its parent
// do not sound alike: Qt gives assistive technology no tree levels of its own.
void tellLevel(QTreeWidgetItem* item, int level) {
    item->setData(0, Qt::AccessibleTextRole,
                  QStringLiteral("%1, level %2").arg(item->text(0)).arg(level));
}

} // namespace

Form2::Form2(controls::PathBox* pathBox)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      pathBox_(pathBox) {
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Select directory"));
    setWindowIcon(controls::tolvaneIcon());
    controls::presentAsWindow(this);
    resize(controls::toPixels(2805), controls::toPixels(3090));

    controls::readComboBoxValues();
    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setAccessibleName(QStringLiteral("Drive"));
    controls::placeTwips(Drive1, 80, 120, 1815, 315);
    // A combo box is named by the label that labels it; this one is never shown.
    auto* driveLabel = new QLabel(QStringLiteral("Drive"), this);
    driveLabel->setObjectName(QStringLiteral("Drive1Label"));
    driveLabel->setBuddy(Drive1);
    driveLabel->hide();
    driveChosen_ = new controls::Notice(controls::Notice::Seen::No, this);
    driveChosen_->setObjectName(QStringLiteral("Drive1Chosen"));

    Dir1 = new QTreeWidget(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setAccessibleName(QStringLiteral("Folders"));
    Dir1->setHeaderHidden(true);
    Dir1->setRootIsDecorated(false);
    Dir1->setIndentation(controls::toPixels(150));
    Dir1->setExpandsOnDoubleClick(false);
    Dir1->installEventFilter(this);
    controls::placeTwips(Dir1, 80, 480, 2655, 2565);

    Command1 = new QPushButton(QStringLiteral("&Close"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    controls::placeTwips(Command1, 1980, 120, 735, 320);

    setTabOrder(Drive1, Dir1);
    setTabOrder(Dir1, Command1);

    drives_ = system::mountedDrives();
    for (const system::Drive& drive : drives_) {
        const QString mountPoint = QFile::decodeName(drive.mountPoint);
        Drive1->addItem(drive.volumeName.isEmpty()
                            ? mountPoint
                            : mountPoint + QStringLiteral(" [") +
                                  QFile::decodeName(drive.volumeName) + QLatin1Char(']'));
    }

    connect(Drive1, &QComboBox::activated, this, &Form2::Drive1_Change);
    connect(Dir1, &QTreeWidget::itemDoubleClicked, this, &Form2::Dir1_Change);
    connect(Dir1, &QTreeWidget::itemClicked, this, &Form2::Dir1_Click);
    connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);

    Form_Load();
    Drive1->setFocus();
}

void Form2::Form_Load() {
    const QByteArray start = system::currentDirectory();
    if (changeDirectory(start, true)) {
        writeCurrentPath();
        return;
    }
    // Where the picker cannot read where it starts, it says so, writes nothing, and starts at
    // the nearest folder above that it can read.
    QByteArray above = cleanPath(start);
    while (above != "/") {
        above = above.left(std::max<qsizetype>(1, above.lastIndexOf('/')));
        if (changeDirectory(above, false)) {
            return;
        }
    }
    changeDirectory("/", false);
}

void Form2::Drive1_Change(int index) {
    // Only another drive than the one the list is on moves the list.
    if (index < 0 || static_cast<std::size_t>(index) >= drives_.size() || index == shownDrive_) {
        return;
    }
    // POSIX keeps no current directory per drive: a drive opens at its mount point.
    if (changeDirectory(drives_[static_cast<std::size_t>(index)].mountPoint, true)) {
        writeCurrentPath();
    }
    // The folder list's new current folder was told as the focus; the focus is the drive box,
    // and what a screen reader is to say is the drive chosen.
    if (Drive1->hasFocus()) {
        tellFocus(Drive1, -1);
        driveChosen_->announce(Drive1->currentText());
    }
}

void Form2::tellFocus(QWidget* widget, int child) {
    QAccessibleEvent focused(widget, QAccessible::Focus);
    if (child >= 0) {
        focused.setChild(child);
    }
    QAccessible::updateAccessibility(&focused);
}

void Form2::Dir1_Change(QTreeWidgetItem* item) {
    if (item != nullptr && changeDirectory(item->data(0, pathRole).toByteArray(), true)) {
        writeCurrentPath();
    }
}

void Form2::Dir1_Click() {
    writeCurrentPath();
}

void Form2::Command1_Click() {
    close();
}

bool Form2::eventFilter(QObject* watched, QEvent* event) {
    // Coming into the folder list, a screen reader hears the folder the list stands in, not
    // only the list.
    if (watched == Dir1 && event->type() == QEvent::FocusIn && QAccessible::isActive()) {
        QTimer::singleShot(0, this, [this] {
            QAccessibleInterface* list = QAccessible::queryAccessibleInterface(Dir1);
            QTreeWidgetItem* current = Dir1->currentItem();
            if (list == nullptr || current == nullptr || !Dir1->hasFocus()) {
                return;
            }
            for (int i = 0; i < list->childCount(); ++i) {
                QAccessibleInterface* cell = list->child(i);
                if (cell != nullptr && cell->role() == QAccessible::TreeItem &&
                    cell->state().focused) {
                    tellFocus(Dir1, i);
                    return;
                }
            }
        });
    }
    // Return or Enter opens the highlighted folder, as a double click does.
    if (watched == Dir1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Dir1_Change(Dir1->currentItem());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool Form2::changeDirectory(const QByteArray& path, bool tell) {
    const QByteArray absolute = cleanPath(path);
    const system::Subdirectories found = system::listSubdirectories(absolute);
    if (found.error != 0) {
        showDriveOf(current_);
        if (tell) {
            controls::MsgBox(this,
                             QStringLiteral("Cannot open \"%1\": %2")
                                 .arg(listing::displayName(absolute), qt_error_string(found.error)),
                             controls::vbCritical, about::productName());
        }
        return false;
    }
    current_ = absolute;
    fillDirectoryList(found.names);
    showDriveOf(current_);
    return true;
}

void Form2::fillDirectoryList(const std::vector<QByteArray>& subdirectories) {
    Dir1->clear();
    const QIcon openFolder = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedFolder = style()->standardIcon(QStyle::SP_DirClosedIcon);
    // Ancestors from the root down, then the current directory, each one level deeper. Each
    // item keeps its path in bytes and shows it as text.
    QTreeWidgetItem* item = new QTreeWidgetItem(Dir1, {QStringLiteral("/")});
    item->setData(0, pathRole, QByteArray("/"));
    item->setIcon(0, openFolder);
    tellLevel(item, 1);
    QByteArray path = "/";
    int level = 1;
    for (const QByteArray& part : current_.split('/')) {
        if (part.isEmpty()) {
            continue;
        }
        path = childPath(path, part);
        item = new QTreeWidgetItem(item, {listing::displayName(part)});
        item->setData(0, pathRole, path);
        item->setIcon(0, openFolder);
        tellLevel(item, ++level);
    }
    struct Named {
        QString shown;
        QByteArray name;
    };
    std::vector<Named> names;
    names.reserve(subdirectories.size());
    for (const QByteArray& name : subdirectories) {
        names.push_back({listing::displayName(name), name});
    }
    std::sort(names.begin(), names.end(), [](const Named& a, const Named& b) {
        const int folded = a.shown.compare(b.shown, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a.name < b.name;
    });
    for (const Named& named : names) {
        auto* child = new QTreeWidgetItem(item, {named.shown});
        child->setData(0, pathRole, childPath(current_, named.name));
        child->setIcon(0, closedFolder);
        tellLevel(child, level + 1);
    }
    // The current directory and its ancestors stand open; its subfolders are closed, and
    // assistive technology hears them so.
    for (QTreeWidgetItem* open = item; open != nullptr; open = open->parent()) {
        open->setExpanded(open->childCount() > 0);
    }
    Dir1->setCurrentItem(item);
}

void Form2::showDriveOf(const QByteArray& path) {
    int best = 0;
    qsizetype bestLength = -1;
    for (std::size_t i = 0; i < drives_.size(); ++i) {
        const QByteArray& mount = drives_[i].mountPoint;
        const bool contains = mount == "/" || path == mount || path.startsWith(mount + '/');
        if (contains && mount.size() > bestLength) {
            best = static_cast<int>(i);
            bestLength = mount.size();
        }
    }
    shownDrive_ = best;
    Drive1->setCurrentIndex(best);
}

void Form2::writeCurrentPath() {
    // The main window may be gone; then there is nothing to write into.
    if (pathBox_) {
        pathBox_->setNativePath(current_);
    }
}

} // namespace tolvane::picker
