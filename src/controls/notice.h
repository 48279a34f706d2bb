// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

namespace tolvane::controls {

// A short message that assistive technology announces when it appears, as it does a desktop
// notification. A seen notice is a raised panel over other controls (the progress of a long
// run); an unseen one takes no room on the screen and is only heard (the end of a run, which
// sighted users see in the listing itself).
class Notice final : public QLabel {
    Q_OBJECT

public:
    enum class Seen { Yes, No };

    Notice(Seen seen, QWidget* parent);
    Q_DISABLE_COPY_MOVE(Notice)

    // Shows the text, and has it announced even when the notice stood there already.
    void announce(const QString& text);

private:
    Seen seen_;
};

} // namespace tolvane::controls
