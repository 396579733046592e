// Command buttons as the program wants them: none is the dialog's default, so Enter elsewhere in
// the dialog does nothing, yet a button that has the focus answers Enter as well as Space.
#pragma once

class QPushButton;
class QWidget;

// A command button with the design-time caption `name`, named and placed in twips.
QPushButton* MakeCommandButton(QWidget* parent, const char* name, int left, int top, int width,
                               int height);
