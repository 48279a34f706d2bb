// SPDX-License-Identifier: MIT
#pragma once

#include "controls/twips.h"
#include "system/filewriter.h"
#include "text/documentformat.h"
#include "text/textindex.h"

#include <QString>
#include <QtGlobal>

class QWidget;

namespace tolvane::platform {

class DocumentView;

// The document box: it keeps the document's plain text exactly as set (CR LF, tabs, blanks),
// and shows it read-only in the document font with tab stops every 720 twips. Positions and
// sizes are in twips.
class RichTextBox final {
public:
    RichTextBox(QWidget* parent, const QString& objectName);
    Q_DISABLE_COPY_MOVE(RichTextBox)

    [[nodiscard]] const QString& Text() const { return text_; }
    // Replaces the whole content and shows it.
    void setText(const QString& text);
    // The same, with the text's line index already made.
    void setText(const QString& text, TextIndex index);

    [[nodiscard]] bool Visible() const;
    void setVisible(bool visible);

    void Move(int left, int top, int width, int height);
    [[nodiscard]] const TwipsRect& placement() const { return place_; }

    // Writes the whole content; with Overwrite::Never a file that takes the name meanwhile is
    // kept, and the outcome says that it existed.
    [[nodiscard]] WriteOutcome SaveFile(const QString& path,
                                        DocumentFormat format = DocumentFormat::RichText,
                                        Overwrite overwrite = Overwrite::Allowed) const;

    [[nodiscard]] DocumentView* view() const { return view_; }

private:
    DocumentView* view_; // owned by its parent widget
    QString text_;
    TwipsRect place_;
};

} // namespace tolvane::platform
