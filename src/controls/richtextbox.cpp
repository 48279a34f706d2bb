// SPDX-License-Identifier: MIT
#include "controls/richtextbox.h"

#include "controls/fonts.h"
#include "controls/savedcontent.h"
#include "controls/twips.h"
#include "system/filewriter.h"
#include "view/documentview.h"

namespace tolvane::controls {

namespace {
// Half an inch, for example 48 pixels at 96 DPI (15 twips per pixel).
constexpr double tabStopTwips = 720.0;
}

// The view is made with the given parent, which owns it; this object only keeps a pointer to it.
RichTextBox::RichTextBox(QWidget* parent, const QString& objectName)
    : view_(new view::DocumentView(parent)) {
    view_->setObjectName(objectName);
    view_->setAccessibleName(QStringLiteral("Listing"));
    view_->setFont(documentFont());
    // Tab stops are set in pixels, so the twips distance is divided by the screen's twips per
    // pixel.
    view_->setTabStopDistance(tabStopTwips / twipsPerPixel());
}

QString RichTextBox::Text() const {
    return view_->document()->text();
}

const text::SharedDocument& RichTextBox::document() const {
    return view_->document();
}

void RichTextBox::setText(const QString& text) {
    view_->setDocumentText(text);
}

void RichTextBox::setDocument(text::SharedDocument document) {
    view_->setDocument(std::move(document));
}

bool RichTextBox::Visible() const {
    return !view_->isHidden();
}

void RichTextBox::setVisible(bool visible) {
    view_->setVisible(visible);
}

void RichTextBox::Move(int left, int top, int width, int height) {
    // The rectangle is kept in twips as given, so placement() returns it exactly, without the
    // rounding that the conversion to pixels brings.
    place_ = {left, top, width, height};
    placeTwips(view_, left, top, width, height);
}

system::WriteOutcome RichTextBox::SaveFile(const QString& path, text::DocumentFormat format,
                                           system::Overwrite overwrite) const {
    // The content is laid out from the shared document in the chosen format and handed to the file
    // writer, which applies the overwrite rule.
    text::DocumentPieces content = savedContent(view_->document(), format);
    return system::writeFileContents(path, content, overwrite);
}

} // namespace tolvane::controls
