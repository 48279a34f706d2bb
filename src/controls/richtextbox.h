// SPDX-License-Identifier: MIT
#pragma once

#include "controls/twips.h"
#include "system/filewriter.h"
#include "text/document.h"
#include "text/documentformat.h"

#include <QString>
#include <QtGlobal>

class QWidget;

namespace tolvane::view {
class DocumentView;
}

namespace tolvane::controls {

// The document box: it keeps the document's plain text exactly as set (CR LF, tabs, blanks),
// as the document it is given, and shows it read-only in the document font with tab stops every 720
// twips. Positions and sizes are in twips.
class RichTextBox final {
public:
    RichTextBox(QWidget* parent, const QString& objectName);
    Q_DISABLE_COPY_MOVE(RichTextBox)

    // The whole text, made for the caller.
    [[nodiscard]] QString Text() const;
    [[nodiscard]] const text::SharedDocument& document() const;
    // Replaces the whole content and shows it.
    void setText(const QString& text);
    void setDocument(text::SharedDocument document);

    [[nodiscard]] bool Visible() const;
    void setVisible(bool visible);

    void Move(int left, int top, int width, int height);
    [[nodiscard]] const TwipsRect& placement() const { return place_; }

    // Writes the whole content; with Overwrite::Never a file that takes the name meanwhile is
    // kept, and the outcome says that it existed.
    [[nodiscard]] system::WriteOutcome
    SaveFile(const QString& path, text::DocumentFormat format = text::DocumentFormat::RichText,
             system::Overwrite overwrite = system::Overwrite::Allowed) const;

    [[nodiscard]] view::DocumentView* view() const { return view_; }

private:
    view::DocumentView* view_; // owned by its parent widget
    TwipsRect place_;
};

} // namespace tolvane::controls
