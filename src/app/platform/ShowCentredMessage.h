#pragma once

// Message boxes of the program: modal, centred over the window that is active at that moment.

#include <QMessageBox>
#include <QString>

namespace orvantis::app {

enum class MessageKind
{
    Warning,
    Error,
    Information,
    Confirmation,
};

// Shows text in a standard message box of the given kind with the given buttons, centred over the
// active window (left = active left + active width div 2 - own width div 2, top likewise), and
// returns the button pressed.
QMessageBox::StandardButton ShowCentredMessage(const QString& text, MessageKind kind,
                                               QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// A plain question box with its own caption (the Yes/No questions of the program).
QMessageBox::StandardButton AskQuestion(const QString& caption, const QString& text,
                                        QMessageBox::StandardButtons buttons);

} // namespace orvantis::app
