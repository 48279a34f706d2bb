// SPDX-License-Identifier: MIT
#pragma once

#include "mainwindow/commandline.h"

#include <QString>

namespace tolvane::mainwindow {

// Lists the command line's folder without a window and writes the listing to its file as Save
// As would, byte for byte: the same job, the same width probe and font, the same writer. What
// goes wrong is told on standard error; gives the program's exit status. A QGuiApplication
// must exist (the probe needs its fonts; the offscreen platform serves without a display).
// `outputClosed`: the process was started without standard output, so "-" cannot be written.
[[nodiscard]] int saveFromCommandLine(const CommandLine& line, const QString& program,
                                      bool outputClosed);

} // namespace tolvane::mainwindow
