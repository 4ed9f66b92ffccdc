/*
 * Builds modal message boxes and blocks in exec() until the user answers; the error box's answer
 * comes back as an ErrorAnswer.
 */
#include "message_dialog.h"

#include <QMessageBox>
#include <QPushButton>

#include "dialog_texts.h"
#include "qt_convert.h"

namespace fp {

void informationBox(QWidget* owner, const std::string& caption, const std::string& text) {
  QMessageBox box(QMessageBox::Information, toQString(caption), toQtText(text),
                  QMessageBox::NoButton, owner);
  QPushButton* ok = box.addButton(QStringLiteral("&OK"), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.exec();
}

ErrorAnswer showErrorReport(QWidget* owner, const std::string& caption,
                            const std::string& message) {
  QMessageBox box(QMessageBox::Critical, toQString(caption), toQtText(errorReportText(message)),
                  QMessageBox::NoButton, owner);
  QPushButton* ok = box.addButton(QStringLiteral("&OK"), QMessageBox::AcceptRole);
  QPushButton* abort = box.addButton(QStringLiteral("Abort"), QMessageBox::RejectRole);
  box.setDefaultButton(ok);
  // Esc and the close box make this the clicked button, so they give Ok below.
  box.setEscapeButton(ok);
  box.exec();
  // The button pointer is compared because exec()'s result is an opaque value for buttons added by
  // hand.
  return box.clickedButton() == abort ? ErrorAnswer::Abort : ErrorAnswer::Ok;
}

}  // namespace fp
