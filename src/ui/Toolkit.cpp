#include "ui/Toolkit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QMessageBox>
#include <cmath>

void SetUpApplication() {
    // Names the per-user data folder, where the best times live when the program's own
    // folder cannot be written.
    QApplication::setApplicationName(QStringLiteral("zaprion"));
    // Wayland compositors find the icon through the desktop entry of this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.kestrova.Zaprion"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/art/zaprion.svg")));
    // The fixed layout was drawn for an 8-point default font; larger desktop fonts would
    // cut the captions off.
    QFont font = QApplication::font();
    font.setPointSizeF(8.0);
    QApplication::setFont(font);
}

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
