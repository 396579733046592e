// Command buttons of the help dialogs: none is the dialog's default, so Enter elsewhere in
// the dialog does nothing, yet a button that has the focus answers Enter as well as Space.
#pragma once

class QPushButton;

void MakeCommandButton(QPushButton& button);
