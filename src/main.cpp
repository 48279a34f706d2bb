#include "about/edition.h"
#include "mainwindow/form1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(tolvane::productName());
    QApplication::setApplicationVersion(QStringLiteral("1.0.0.0"));
#ifdef TOLVANE_EDITION_NORWEGIAN
    tolvane::Form1 window(tolvane::Edition::Norwegian);
#else
    tolvane::Form1 window(tolvane::Edition::English);
#endif
    window.show();
    return QApplication::exec();
}
