// SPDX-License-Identifier: MIT
#include "mainwindow/commandline.h"

#include "about/edition.h"

#include <QSet>

namespace tolvane {

namespace {

// Qt's own options that take a value, and those that do not.
const QSet<QByteArray>& qtOptionsWithValue() {
    static const QSet<QByteArray> options = {"-platform",
                                             "-platformpluginpath",
                                             "-platformtheme",
                                             "-plugin",
                                             "-qwindowgeometry",
                                             "-qwindowicon",
                                             "-qwindowtitle",
                                             "-display",
                                             "-geometry",
                                             "-style",
                                             "-stylesheet",
                                             "-session",
                                             "-name",
                                             "-title",
                                             "-visual"};
    return options;
}

const QSet<QByteArray>& qtOptionsAlone() {
    static const QSet<QByteArray> options = {"-reverse", "-nograb", "-dograb", "-sync",
                                             "-widgetcount"};
    return options;
}

std::optional<ListingLayout> layoutNamed(const QByteArray& name) {
    if (name == "lines") {
        return ListingLayout::Lines;
    }
    if (name == "columns") {
        return ListingLayout::TwoColumns;
    }
    if (name == "datesize") {
        return ListingLayout::DateAndSize;
    }
    return std::nullopt;
}

CommandLine usageError(const QString& error) {
    CommandLine line;
    line.action = CommandLine::Action::UsageError;
    line.error = error;
    return line;
}

} // namespace

CommandLine parseCommandLine(const QList<QByteArray>& arguments) {
    CommandLine line;
    bool saving = false;
    bool optionsEnded = false;
    bool help = false;
    bool version = false;
    std::optional<QByteArray> folder;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QByteArray& argument = arguments[i];
        if (optionsEnded || !argument.startsWith('-') || argument == "-") {
            if (folder) {
                return usageError(QStringLiteral("only one folder can be listed"));
            }
            folder = argument;
            continue;
        }
        // --name=value is --name value.
        QByteArray name = argument;
        std::optional<QByteArray> value;
        if (argument.startsWith("--") && argument.contains('=')) {
            name = argument.left(argument.indexOf('='));
            value = argument.mid(argument.indexOf('=') + 1);
        }
        auto takeValue = [&]() -> std::optional<QByteArray> {
            if (value) {
                return value;
            }
            if (i + 1 < arguments.size()) {
                return arguments[++i];
            }
            return std::nullopt;
        };
        if (name == "--") {
            optionsEnded = true;
        } else if (name == "--help" || name == "-h") {
            help = true;
        } else if (name == "--version") {
            version = true;
        } else if (name == "--force") {
            line.force = true;
        } else if (name == "--layout") {
            const std::optional<QByteArray> chosen = takeValue();
            if (!chosen) {
                return usageError(QStringLiteral("--layout needs lines, columns or datesize"));
            }
            line.layout = layoutNamed(*chosen);
            if (!line.layout) {
                return usageError(QStringLiteral("unknown layout \"%1\": choose lines, columns or "
                                                 "datesize")
                                      .arg(QString::fromLocal8Bit(*chosen)));
            }
        } else if (name == "--save") {
            const std::optional<QByteArray> file = takeValue();
            if (!file || file->isEmpty()) {
                return usageError(QStringLiteral("--save needs a file name, or - for standard "
                                                 "output"));
            }
            saving = true;
            line.saveTo = *file;
        } else if (qtOptionsWithValue().contains(name) && !value) {
            ++i; // Qt reads it, with its value
        } else if (!qtOptionsAlone().contains(name)) {
            return usageError(
                QStringLiteral("unknown option \"%1\"").arg(QString::fromLocal8Bit(argument)));
        }
    }
    if (help) {
        line.action = CommandLine::Action::Help;
        return line;
    }
    if (version) {
        line.action = CommandLine::Action::Version;
        return line;
    }
    if (folder) {
        line.folder = *folder;
        if (line.folder.isEmpty()) {
            return usageError(QStringLiteral("the folder's name is empty"));
        }
    }
    if (saving) {
        if (!folder) {
            return usageError(QStringLiteral("--save needs the folder to list"));
        }
        line.action = CommandLine::Action::Save;
    } else if (line.force) {
        return usageError(QStringLiteral("--force goes with --save"));
    }
    return line;
}

QString usageText(const QString& program) {
    return QStringLiteral(
               "Usage: %1 [OPTIONS] [FOLDER]\n"
               "Lists the files of one folder, sorted by name, in a window where the listing\n"
               "can be saved as RTF or plain text, or printed.\n"
               "\n"
               "With a FOLDER, the window opens with it in the path box and lists it at once.\n"
               "\n"
               "Options:\n"
               "  --layout LAYOUT  lines (one name per line, the default), columns (two names\n"
               "                   per row) or datesize (each name with its date and size)\n"
               "  --save FILE      list FOLDER without a window and write the listing to FILE:\n"
               "                   plain text when its name ends in \"txt\", RTF otherwise;\n"
               "                   - writes plain text to standard output\n"
               "  --force          let --save replace an existing FILE\n"
               "  -h, --help       show this help and exit\n"
               "  --version        show the version and exit\n"
               "\n"
               "Exit status: 0 when all went well, 1 when the folder could not be listed or the\n"
               "file not written, 2 when the command line is wrong.\n")
        .arg(program);
}

QString versionText(const QString& program) {
    return QStringLiteral("%1 %2\n").arg(program, productVersion());
}

} // namespace tolvane
