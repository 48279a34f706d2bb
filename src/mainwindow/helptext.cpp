// SPDX-License-Identifier: MIT
#include "mainwindow/helptext.h"

namespace tolvane::mainwindow {

// Builds the help box's text as one fixed literal: the first four lines hold only spaces, and each
// doubled backslash comes out as a single one, so the menu paths read File\Print and Help\Help.
QString helpText() {
    return QStringLiteral(
        "   \r\n"
        "  \r\n"
        "  \r\n"
        " \r\n"
        " Tolvane is made so you can have files in a directory\r\n"
        " saved in a text or printed.\r\n"
        " \r\n"
        " Simply click browse to the directory, select to list in 2 columns or\r\n"
        " with date and size and click the List Files button.\r\n"
        "\r\n"
        " Once listed select File\\Print or File\\Save As to save it in a text.\r\n"
        "\r\n"
        " Click Help\\Help again to return,\r\n");
}

} // namespace tolvane::mainwindow
