#include "picker/form2.h"
#include "about/edition.h"

#include "mainwindow/windowicon.h"
#include "platform/messagebox.h"
#include "platform/twips.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

namespace tolvane {

namespace {

constexpr int pathRole = Qt::UserRole;

QString childPath(const QString& parent, const QString& name) {
    return parent == QLatin1String("/") ? parent + name : parent + QLatin1Char('/') + name;
}

} // namespace

Form2::Form2(QLineEdit* pathBox)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      pathBox_(pathBox) {
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Select directory"));
    setWindowIcon(tolvaneIcon());
    resize(platform::toPixels(2805), platform::toPixels(3090));

    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    platform::placeTwips(Drive1, 80, 120, 1815, 315);

    Dir1 = new QTreeWidget(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setHeaderHidden(true);
    Dir1->setRootIsDecorated(false);
    Dir1->setIndentation(platform::toPixels(150));
    Dir1->setExpandsOnDoubleClick(false);
    platform::placeTwips(Dir1, 80, 480, 2655, 2565);

    Command1 = new QPushButton(QStringLiteral("&Close"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    platform::placeTwips(Command1, 1980, 120, 735, 320);

    setTabOrder(Drive1, Dir1);
    setTabOrder(Dir1, Command1);

    drives_ = platform::mountedDrives();
    for (const platform::Drive& drive : drives_) {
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
    changeDirectory(QDir::currentPath());
    writeCurrentPath();
}

void Form2::Drive1_Change(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= drives_.size()) {
        return;
    }
    // POSIX keeps no current directory per drive: a drive opens at its mount point.
    if (changeDirectory(QFile::decodeName(drives_[static_cast<std::size_t>(index)].mountPoint))) {
        writeCurrentPath();
    }
}

void Form2::Dir1_Change(QTreeWidgetItem* item) {
    if (item != nullptr && changeDirectory(item->data(0, pathRole).toString())) {
        writeCurrentPath();
    }
}

void Form2::Dir1_Click() {
    writeCurrentPath();
}

void Form2::Command1_Click() {
    close();
}

bool Form2::changeDirectory(const QString& path) {
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    const platform::Subdirectories found =
        platform::listSubdirectories(QFile::encodeName(absolute));
    if (found.error != 0) {
        showDriveOf(current_);
        platform::MsgBox(this,
                         QStringLiteral("Cannot open \"%1\": %2")
                             .arg(QDir::toNativeSeparators(absolute), qt_error_string(found.error)),
                         platform::vbCritical, productName());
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
    // Ancestors from the root down, then the current directory, each one level deeper.
    QTreeWidgetItem* item = new QTreeWidgetItem(Dir1, {QStringLiteral("/")});
    item->setData(0, pathRole, QStringLiteral("/"));
    item->setIcon(0, openFolder);
    const QStringList parts = current_.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = QStringLiteral("/");
    for (const QString& part : parts) {
        path = childPath(path, part);
        item = new QTreeWidgetItem(item, {part});
        item->setData(0, pathRole, path);
        item->setIcon(0, openFolder);
    }
    QStringList names;
    for (const QByteArray& name : subdirectories) {
        names << QFile::decodeName(name);
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    for (const QString& name : names) {
        auto* child = new QTreeWidgetItem(item, {name});
        child->setData(0, pathRole, childPath(current_, name));
        child->setIcon(0, closedFolder);
    }
    Dir1->expandAll();
    Dir1->setCurrentItem(item);
}

void Form2::showDriveOf(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    int best = 0;
    qsizetype bestLength = -1;
    for (std::size_t i = 0; i < drives_.size(); ++i) {
        const QByteArray& mount = drives_[i].mountPoint;
        const bool contains = mount == "/" || encoded == mount || encoded.startsWith(mount + '/');
        if (contains && mount.size() > bestLength) {
            best = static_cast<int>(i);
            bestLength = mount.size();
        }
    }
    Drive1->setCurrentIndex(best);
}

void Form2::writeCurrentPath() {
    // The main window may be gone; then there is nothing to write into.
    if (pathBox_) {
        pathBox_->setText(current_);
    }
}

} // namespace tolvane
