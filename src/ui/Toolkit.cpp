#include "ui/Toolkit.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <cmath>

QPoint CentredPosition(const QRect& main, const QSize& dialog) {
    const double top = (main.height() - dialog.height()) / 2.0 + main.top();
    const double left = (main.width() - dialog.width()) / 2.0 + main.left();
    return QPoint(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)));
}

void CentreOver(QWidget& dialog, const QWidget& mainWindow) {
    const QRect outer = mainWindow.frameGeometry();
    // An unshown dialog has no frame yet; the main window's frame is the best estimate.
    const QSize frame = outer.size() - mainWindow.geometry().size();
    dialog.move(CentredPosition(outer, dialog.size() + frame));
}

void ShowMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kProgramTitle), text, QMessageBox::Ok,
                    parent);
    box.exec();
}

void HandlePendingEvents() {
    QCoreApplication::processEvents();
}

QString ProgramFolder() {
    return QCoreApplication::applicationDirPath();
}
