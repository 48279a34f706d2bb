#include "about/frmabout.h"

#include "platform/fonts.h"
#include "platform/twips.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

namespace tolvane {

namespace {
const QColor blue(0, 0, 255);
const QColor white(255, 255, 255);
} // namespace

frmAbout::frmAbout(const EditionTexts& texts)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmAbout"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About"));
    // An empty icon of its own, so the box does not take the application's.
    QPixmap empty(16, 16);
    empty.fill(Qt::transparent);
    setWindowIcon(QIcon(empty));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, white);
    setPalette(colours);
    setAutoFillBackground(true);
    resize(platform::toPixels(3105), platform::toPixels(2790));

    addLabel("Label1", productName(), 480, 0, 2055, 345, 12, true);
    addLabel("Label3", versionLine(), 120, 480, 2895, 495, 9.75, false);
    addLabel("Label2", texts.creditLine, 240, 1080, 2655, 1215, 12, false);
    Label5 = addLabel("Label5", QStringLiteral("EXIT"), 960, 2400, 1215, 345, 12, true);
    Label5->installEventFilter(this);
}

QLabel* frmAbout::addLabel(const char* name, const QString& text, int left, int top, int width,
                           int height, double points, bool bold) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(platform::toPixels(left), platform::toPixels(top), platform::toPixels(width),
                       platform::toPixels(height));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setFocusPolicy(Qt::NoFocus);
    label->setFont(platform::sansSerif(points, bold));
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, blue);
    colours.setColor(QPalette::Window, white);
    label->setPalette(colours);
    label->setAutoFillBackground(true);
    return label;
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label5 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Label5_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmAbout::Label5_Click() {
    close();
}

} // namespace tolvane
