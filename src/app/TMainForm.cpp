#include "TMainForm.h"

#include "core/text/Cp1251.h"
#include "core/text/Texts.h"

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
    const std::string caption = orvantis::text::Cp1251ToUtf8(orvantis::texts::MainWindowCaption);
    setWindowTitle(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}
