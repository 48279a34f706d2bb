// SPDX-License-Identifier: MIT
#pragma once

#include "listing/listingtypes.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace tolvane::mainwindow {

// What the command line asks for: tolvane [OPTIONS] [FOLDER].
struct CommandLine {
    enum class Action { Window, Save, Help, Version, UsageError };
    Action action = Action::Window;
    std::optional<listing::ListingLayout> layout;
    QByteArray folder;  // as given, in the system's bytes; empty when none is
    QByteArray saveTo;  // --save FILE; "-" is standard output
    bool force = false; // --force: --save may replace an existing file
    QString error;      // what is wrong, for a usage error
};

// Reads the arguments after the program's name. The options of the window system that Qt
// takes for itself (-platform, -display, -style and the like) pass through untouched.
[[nodiscard]] CommandLine parseCommandLine(const QList<QByteArray>& arguments);

// The text of --help and of --version, for a program of that name.
[[nodiscard]] QString usageText(const QString& program);
[[nodiscard]] QString versionText(const QString& program);

} // namespace tolvane::mainwindow
