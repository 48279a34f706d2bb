// SPDX-License-Identifier: MIT
#include "about/frmabout.h"

#include "about/exitlabel.h"
#include "about/labelwrap.h"
#include "controls/fonts.h"
#include "controls/twips.h"
#include "controls/windowrole.h"

#include <QLabel>
#include <QPixmap>

namespace tolvane::about {

namespace {
const QColor blue(0, 0, 255);
const QColor white(255, 255, 255);
} // namespace

// Title, system menu, minimize and close buttons, but no maximize button.
frmAbout::frmAbout(const EditionTexts& texts)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmAbout"));
    // Closing deletes the box, so each opening needs a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About"));
    // A dialog to assistive technology, so that a screen reader reads its texts as it opens.
    controls::presentAsWindow(this, QAccessible::Dialog);
    // An empty icon of its own, so the box does not take the application's.
    QPixmap empty(16, 16);
    empty.fill(Qt::transparent);
    setWindowIcon(QIcon(empty));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, white);
    setPalette(colours);
    setAutoFillBackground(true);
    // Sizes and positions are in twips, converted to pixels by toPixels.
    resize(controls::toPixels(3105), controls::toPixels(2790));

    // Each call gives left, top, width, height in twips, then the point size and boldness.
    addLabel("Label1", productName(), 480, 0, 2055, 345, 12, true);
    addLabel("Label3", versionLine(), 120, 480, 2895, 495, 9.75, false);
    addLabel("Label2", texts.creditLine, 240, 1080, 2655, 1215, 12, false);
    // EXIT is an ExitLabel, not a plain QLabel, so that it can take clicks and be pressed by
    // assistive technology.
    Label5 = new ExitLabel(QStringLiteral("EXIT"), this);
    place(Label5, "Label5", 960, 2400, 1215, 345, 12, true);
    // With the name set here, the accessible interface's fallback to the label text is not needed.
    Label5->setAccessibleName(Label5->text());
    connect(Label5, &ExitLabel::clicked, this, &frmAbout::Label5_Click);
}

// Plain-text format shows any markup characters in a text as they are; the filled background keeps
// each label white.
void frmAbout::place(QLabel* label, const char* name, int left, int top, int width, int height,
                     double points, bool bold) {
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(controls::toPixels(left), controls::toPixels(top), controls::toPixels(width),
                       controls::toPixels(height));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    label->setFocusPolicy(Qt::NoFocus);
    label->setFont(controls::sansSerif(points, bold));
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, blue);
    colours.setColor(QPalette::Window, white);
    label->setPalette(colours);
    label->setAutoFillBackground(true);
}

QLabel* frmAbout::addLabel(const char* name, const QString& text, int left, int top, int width,
                           int height, double points, bool bold) {
    auto* label = new QLabel(this);
    place(label, name, left, top, width, height, points, bold);
    // Lines break at blanks only, never after a hyphen; the label reads as one text.
    const QFontMetrics metrics(label->font());
    label->setText(wrapAtBlanks(text, label->contentsRect().width(), [&](QStringView piece) {
        return metrics.horizontalAdvance(piece.toString());
    }));
    // The accessible name is the unwrapped text, so a screen reader gets no inserted line breaks.
    label->setAccessibleName(text);
    return label;
}

void frmAbout::Label5_Click() {
    // With WA_DeleteOnClose, closing also deletes the box.
    close();
}

} // namespace tolvane::about
