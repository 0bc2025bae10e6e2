/*
 * Shows message boxes, asks for the extract file and ends the program, each through a replaceable
 * hook: a set hook takes the call, an empty one leaves it to Qt. RunGuarded turns exceptions into
 * text that passes through ShowApplicationError and WithFullStop to ShowMessageBox, so error boxes
 * reach the same hook as other boxes. The hooks are shared by the whole process and have no lock.
 */
#include "app_services.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <memory>
#include <new>

#include "core_text.h"

namespace quarnel {

namespace {

MessageBoxHandler& BoxHandler() {
  static MessageBoxHandler handler;
  return handler;
}

std::function<void(int)>& TerminateHook() {
  static std::function<void(int)> hook;
  return hook;
}

FileChooserHandler& ChooserHook() {
  static FileChooserHandler hook;
  return hook;
}

}  // namespace

void ShowMessageBox(const MessageBoxRequest& request) {
  if (BoxHandler()) {
    BoxHandler()(request);
    return;
  }
  // exec blocks until the box is dismissed; the unique_ptr then deletes it, without waiting for
  // its parent to go.
  const std::unique_ptr<QMessageBox> box = MakeMessageBox(request, QApplication::activeWindow());
  box->exec();
}

std::unique_ptr<QMessageBox> MakeMessageBox(const MessageBoxRequest& request, QWidget* parent) {
  auto box = std::make_unique<QMessageBox>(request.icon, request.caption, request.text,
                                           QMessageBox::Ok, parent);
  box->setWindowModality(Qt::ApplicationModal);
  // Read out by screen readers as an alert, with its caption as the name.
  box->setAccessibleName(request.caption);
  box->setAccessibleDescription(request.text);
  return box;
}

QString WithFullStop(const QString& message) {
  // Compares character codes: "memory" ends in 121, above the full stop's 46, and gains one;
  // "Done!" ends in 33 and stays. An empty message has no last character to read.
  if (!message.isEmpty() && message.back() > QLatin1Char('.')) return message + QLatin1Char('.');
  return message;
}

void ShowApplicationError(const QString& message) {
  ShowMessageBox({WithFullStop(message), kApplicationTitle, QMessageBox::Critical});
}

void ShowApplicationError(const std::exception& error) {
  ShowApplicationError(CoreText(error.what()));
}

void RunGuarded(const std::function<void()>& handler) {
  try {
    // bad_alloc is caught ahead of its base std::exception, or its own what() text would be shown
    // instead.
    handler();
  } catch (const std::bad_alloc&) {
    // An extract too large for this machine's memory, say.
    ShowApplicationError(QStringLiteral("Out of memory"));
  } catch (const std::exception& error) {
    ShowApplicationError(error);
  } catch (...) {
    ShowApplicationError(QStringLiteral("Unexpected error"));
  }
}

void TerminateApplication(int exit_code) {
  if (TerminateHook()) {
    TerminateHook()(exit_code);
    return;
  }
  // Queued, so a request made before the loop has started still ends it.
  QTimer::singleShot(0, qApp, [exit_code] { QCoreApplication::exit(exit_code); });
}

std::optional<QString> ChooseExtractFile(QWidget* parent, const QString& start_folder) {
  if (ChooserHook()) return ChooserHook()(start_folder);
  const QString chosen =
      QFileDialog::getOpenFileName(parent, QStringLiteral("Open a Spotdesk extract"), start_folder,
                                   QStringLiteral("Text files (*.txt *.tsv *.TXT);;All files (*)"));
  // The dialog reports a cancel as an empty string; the hook's answer above is returned as it is.
  if (chosen.isEmpty()) return std::nullopt;
  return chosen;
}

void SetMessageBoxHandler(MessageBoxHandler handler) {
  BoxHandler() = std::move(handler);
}
void SetTerminateHandler(std::function<void(int)> handler) {
  TerminateHook() = std::move(handler);
}
void SetFileChooserHandler(FileChooserHandler handler) {
  ChooserHook() = std::move(handler);
}

}  // namespace quarnel
