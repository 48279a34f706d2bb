// SPDX-License-Identifier: MIT
#include "mainwindow/commandline.h"

#include "about/edition.h"

#include <QSet>

#include <array>

namespace tolvane::mainwindow {

namespace {

// Qt's own options that take a value, and those that do not.
const QSet<QByteArray>& qtOptionsWithValue() {
    // Built once, on the first call. When one of these names is found as a whole argument,
    // parseCommandLine skips the argument after it as well, because that argument is the option's
    // value and Qt reads it.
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

// Names that parseCommandLine lets through on their own. Any other unknown argument that starts
// with '-' is a usage error.
const QSet<QByteArray>& qtOptionsAlone() {
    static const QSet<QByteArray> options = {"-reverse", "-nograb", "-dograb", "-sync",
                                             "-widgetcount"};
    return options;
}

// The name of a layout on the command line.
QByteArrayView layoutOptionName(listing::ListingLayout layout) {
    switch (layout) {
    case listing::ListingLayout::Lines:
        return "lines";
    case listing::ListingLayout::TwoColumns:
        return "columns";
    case listing::ListingLayout::DateAndSize:
        return "datesize";
    }
    return {};
}

// "lines, columns or datesize".
QString layoutChoices() {
    QString choices;
    // Each name after the first gets a separator before it, and only the last gets " or ". With
    // two layouts this gives "a or b"; with one, just its name.
    for (std::size_t i = 0; i < listing::listingLayouts.size(); ++i) {
        if (i > 0) {
            choices += i + 1 < listing::listingLayouts.size() ? QStringLiteral(", ")
                                                              : QStringLiteral(" or ");
        }
        choices += QString::fromLatin1(layoutOptionName(listing::listingLayouts[i]));
    }
    return choices;
}

CommandLine usageError(const QString& error) {
    // Only the action and the error are set; every other field keeps its default.
    CommandLine line;
    line.action = CommandLine::Action::UsageError;
    line.error = error;
    return line;
}

// What the options have said so far.
struct Parsed {
    CommandLine line;
    bool saving = false;
    bool help = false;
    bool version = false;
};

// One option of the command line: its names, its value, its help and what it does.
struct Option {
    QByteArrayView name;      // "--layout"
    QByteArrayView alias;     // "-h"; empty when it has none
    QByteArrayView valueName; // "LAYOUT"; empty when it takes no value
    const char* help;         // its lines in --help
    // Takes the option with its value; a usage error's text when the value is wrong or
    // missing (then std::nullopt is passed).
    std::optional<QString> (*take)(Parsed& parsed, const std::optional<QByteArray>& value);
};

std::optional<QString> takeLayout(Parsed& parsed, const std::optional<QByteArray>& value) {
    // A --layout that ends the command line reaches this point without a value. Each --layout that
    // is accepted overwrites the layout chosen before, so the last one wins.
    if (!value) {
        return QStringLiteral("--layout needs %1").arg(layoutChoices());
    }
    for (const listing::ListingLayout layout : listing::listingLayouts) {
        if (layoutOptionName(layout) == *value) {
            parsed.line.layout = layout;
            return std::nullopt;
        }
    }
    return QStringLiteral("unknown layout \"%1\": choose %2")
        .arg(QString::fromLocal8Bit(*value), layoutChoices());
}

std::optional<QString> takeSave(Parsed& parsed, const std::optional<QByteArray>& value) {
    // "--save=" gives an empty value, which is refused like a missing one. A "-" passes here and
    // means standard output later.
    if (!value || value->isEmpty()) {
        return QStringLiteral("--save needs a file name, or - for standard output");
    }
    // Marks the run as a save, so that concluded asks for a folder and allows --force.
    parsed.saving = true;
    parsed.line.saveTo = *value;
    return std::nullopt;
}

std::optional<QString> takeForce(Parsed& parsed, const std::optional<QByteArray>& /*value*/) {
    // Whether --force stands without --save is checked only in concluded, once every option has
    // been read.
    parsed.line.force = true;
    return std::nullopt;
}

std::optional<QString> takeHelp(Parsed& parsed, const std::optional<QByteArray>& /*value*/) {
    parsed.help = true;
    return std::nullopt;
}

std::optional<QString> takeVersion(Parsed& parsed, const std::optional<QByteArray>& /*value*/) {
    parsed.version = true;
    return std::nullopt;
}

// The options in the order --help lists them. A value written as --name=value is the same as
// --name value; options that take none ignore one written so.
const std::array<Option, 5> options = {{
    {"--layout",
     {},
     "LAYOUT",
     "lines (one name per line, the default), columns (two names\n"
     "per row) or datesize (each name with its date and size)",
     takeLayout},
    {"--save",
     {},
     "FILE",
     "list FOLDER without a window and write the listing to FILE:\n"
     "plain text when its name ends in \"txt\", RTF otherwise;\n"
     "- writes plain text to standard output",
     takeSave},
    {"--force", {}, {}, "let --save replace an existing FILE", takeForce},
    {"--help", "-h", {}, "show this help and exit", takeHelp},
    {"--version", {}, {}, "show the version and exit", takeVersion},
}};

const Option* optionNamed(QByteArrayView name) {
    for (const Option& option : options) {
        // The alias is compared only when the option has one, so an empty alias never matches.
        if (option.name == name || (!option.alias.isEmpty() && option.alias == name)) {
            return &option;
        }
    }
    return nullptr;
}

// The options' part of --help: each option's names in a column of their own, its help beside.
QString optionsHelp() {
    // The names are padded to 17 characters after two spaces, so the help starts at column 19. For
    // example, "--layout LAYOUT" is 15 characters and gets two spaces of padding. leftJustified
    // does not cut a longer name; that name pushes its help to the right.
    constexpr qsizetype column = 17;
    QString text;
    for (const Option& option : options) {
        QString names = QString::fromLatin1(option.name);
        if (!option.alias.isEmpty()) {
            names = QString::fromLatin1(option.alias) + QStringLiteral(", ") + names;
        }
        if (!option.valueName.isEmpty()) {
            names += QLatin1Char(' ') + QString::fromLatin1(option.valueName);
        }
        // Replaces each line break inside an option's help, so that its later lines start in the
        // same column as its first.
        const QString indent = QStringLiteral("\n") + QString(column + 2, QLatin1Char(' '));
        text += QStringLiteral("  ") + names.leftJustified(column) +
                QString::fromUtf8(option.help).replace(QLatin1Char('\n'), indent) +
                QLatin1Char('\n');
    }
    return text;
}

// What the options said, once all are read, with the folder.
CommandLine concluded(Parsed parsed, const std::optional<QByteArray>& folder) {
    CommandLine& line = parsed.line;
    // Help comes before version, and both come before the checks on the folder and on --save. For
    // example, "--force --help" prints the help and is not an error.
    if (parsed.help || parsed.version) {
        line.action = parsed.help ? CommandLine::Action::Help : CommandLine::Action::Version;
        return line;
    }
    if (folder) {
        line.folder = *folder;
        // An empty argument given as the folder is refused, so an empty folder always means that
        // none was given.
        if (line.folder.isEmpty()) {
            return usageError(QStringLiteral("the folder's name is empty"));
        }
    }
    if (parsed.saving) {
        // --save lists without a window, so it needs the folder named on the command line.
        if (!folder) {
            return usageError(QStringLiteral("--save needs the folder to list"));
        }
        line.action = CommandLine::Action::Save;
    } else if (line.force) {
        return usageError(QStringLiteral("--force goes with --save"));
    }
    return line;
}

} // namespace

CommandLine parseCommandLine(const QList<QByteArray>& arguments) {
    Parsed parsed;
    bool optionsEnded = false;
    std::optional<QByteArray> folder;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QByteArray& argument = arguments[i];
        // Everything after "--", anything not starting with '-', and a lone "-" count as the
        // folder. A second folder is an error at once, before any later option is read.
        if (optionsEnded || !argument.startsWith('-') || argument == "-") {
            if (folder) {
                return usageError(QStringLiteral("only one folder can be listed"));
            }
            folder = argument;
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // Only long options are split at '='. "--layout=columns" gives the name "--layout" and the
        // value "columns". "-h=x" stays whole and is reported as unknown.
        const qsizetype equals = argument.startsWith("--") ? argument.indexOf('=') : -1;
        const QByteArray name = equals < 0 ? argument : argument.left(equals);
        std::optional<QByteArray> value;
        if (equals >= 0) {
            value = argument.mid(equals + 1);
        }
        if (const Option* option = optionNamed(name)) {
            // The next argument becomes the value only for an option that takes one, has no
            // "=value" and is not last. It is taken even if it starts with '-', so "--save
            // --force" saves to a file named "--force".
            if (!option->valueName.isEmpty() && !value && i + 1 < arguments.size()) {
                value = arguments[++i];
            }
            // Options without a value get any "=value" passed in, and their take functions ignore
            // it.
            if (const std::optional<QString> error = option->take(parsed, value)) {
                return usageError(*error);
            }
        } else if (qtOptionsWithValue().contains(name) && !value) {
            // When the option is the last argument, this steps past the end and the loop ends.
            ++i; // Qt reads it, with its value
        } else if (!qtOptionsAlone().contains(name)) {
            return usageError(
                QStringLiteral("unknown option \"%1\"").arg(QString::fromLocal8Bit(argument)));
        }
    }
    // The folder and the options are checked against each other only after the whole line has been
    // read.
    return concluded(std::move(parsed), folder);
}

QString usageText(const QString& program) {
    // %2 is filled with the option table as optionsHelp lays it out.
    return QStringLiteral(
               "Usage: %1 [OPTIONS] [FOLDER]\n"
               "Lists the files of one folder, sorted by name, in a window where the listing\n"
               "can be saved as RTF or plain text, or printed.\n"
               "\n"
               "With a FOLDER, the window opens with it in the path box and lists it at once.\n"
               "\n"
               "Options:\n"
               "%2"
               "\n"
               "Exit status: 0 when all went well, 1 when the folder could not be listed or the\n"
               "file not written, 2 when the command line is wrong.\n")
        .arg(program, optionsHelp());
}

QString versionText(const QString& program) {
    return QStringLiteral("%1 %2\n").arg(program, about::productVersion());
}

} // namespace tolvane::mainwindow
