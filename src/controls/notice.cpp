// SPDX-License-Identifier: MIT
#include "controls/notice.h"

#include "controls/twips.h"

#include <QAccessibleWidget>

#include <mutex>

namespace tolvane::controls {

namespace {

// A label read as a notification: a screen reader speaks it as it is shown.
class NoticeAccessible final : public QAccessibleWidget {
public:
    explicit NoticeAccessible(Notice* notice)
        : QAccessibleWidget(notice, QAccessible::Notification) {}

    [[nodiscard]] QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return static_cast<const Notice*>(object())->text();
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* noticeFactory(const QString& /*className*/, QObject* object) {
    if (auto* notice = qobject_cast<Notice*>(object)) {
        return new NoticeAccessible(notice);
    }
    return nullptr;
}

} // namespace

Notice::Notice(Seen seen, QWidget* parent) : QLabel(parent), seen_(seen) {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(noticeFactory); });
    setWordWrap(true);
    if (seen_ == Seen::Yes) {
        setAlignment(Qt::AlignCenter);
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        setAutoFillBackground(true);
        setMargin(toPixels(120));
    } else {
        setFixedSize(0, 0);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    hide();
}

void Notice::announce(const QString& text) {
    // A screen reader speaks a notification as it comes into view, so one in view already is
    // taken out of it first.
    hide();
    setText(text);
    show();
    if (seen_ == Seen::Yes) {
        raise();
    }
}

} // namespace tolvane::controls
