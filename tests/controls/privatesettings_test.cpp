// SPDX-License-Identifier: MIT
#include "controls/privatesettings.h"

#include "controls/commondialog.h"
#include "support/modalanswerer.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace tolvane::controls {
namespace {

// A home of its own for the case (each case runs in a process of its own, before anything has
// read a setting): the files that saving once through Qt's file dialog leaves in it.
QStringList filesLeftBySaving(bool keptPrivate) {
    QTemporaryDir home;
    const QString config = home.filePath(QStringLiteral("config"));
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral("cache"))));
    std::optional<PrivateSettings> kept;
    if (keptPrivate) {
        kept.emplace();
    }
    QTemporaryDir target;
    {
        test::ModalAnswerer answerer;
        test::SeenSaveDialog seen;
        answerer.expect(
            test::answerSaveDialog(&seen, target.filePath(QStringLiteral("listing.rtf"))));
        CommonDialog dialog;
        dialog.Filter = QStringLiteral("Rich Text(*.rtf)|*.rtf");
        dialog.ShowSave(nullptr);
        EXPECT_TRUE(seen.seen);
        EXPECT_EQ(dialog.FileName, target.filePath(QStringLiteral("listing.rtf")));
    }
    QStringList files;
    QDirIterator all(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (all.hasNext()) {
        files << all.next().mid(home.path().size() + 1);
    }
    return files;
}

// The premise: Qt's own dialog keeps its state where the user's settings go.
TEST(PrivateSettings, QtsFileDialogOtherwiseStoresItsStateInTheUsersConfiguration) {
    EXPECT_EQ(filesLeftBySaving(false), QStringList{QStringLiteral("config/QtProject.conf")});
}

TEST(PrivateSettings, NothingIsWrittenUnderTheUsersFolders) {
    EXPECT_EQ(filesLeftBySaving(true), QStringList());
}

} // namespace
} // namespace tolvane::controls
