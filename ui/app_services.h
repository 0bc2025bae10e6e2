#pragma once
// The application's boxes and its end, routed through one place each so that
// tests can watch them instead of blocking on a modal box.

#include <QMessageBox>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace quarnel {

inline const QString kApplicationTitle = QStringLiteral("Quarnel from Spotdesk extract");

struct MessageBoxRequest {
  QString text;
  QString caption;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// A modal box with an OK button only.
void ShowMessageBox(const MessageBoxRequest& request);
// The box ShowMessageBox shows, not yet shown.
std::unique_ptr<QMessageBox> MakeMessageBox(const MessageBoxRequest& request, QWidget* parent);

// The application's error display: the message with a full stop added unless
// it already ends in one or in a character sorting before it, the
// application title as caption, the error icon.
void ShowApplicationError(const QString& message);
void ShowApplicationError(const std::exception& error);
QString WithFullStop(const QString& message);

// Runs an event handler; any error it raises goes to the error display, and
// the program carries on.
void RunGuarded(const std::function<void()>& handler);

// Ends the event loop once it is running, with exit_code as the program's
// status; no window is asked to close.
void TerminateApplication(int exit_code = 0);

// A file dialog for the extract, starting in start_folder; nothing when the
// user cancels.
std::optional<QString> ChooseExtractFile(QWidget* parent, const QString& start_folder);

// For tests: observe boxes and termination instead of showing or ending.
using MessageBoxHandler = std::function<void(const MessageBoxRequest&)>;
void SetMessageBoxHandler(MessageBoxHandler handler);
void SetTerminateHandler(std::function<void(int)> handler);
using FileChooserHandler = std::function<std::optional<QString>(const QString& start_folder)>;
void SetFileChooserHandler(FileChooserHandler handler);

}  // namespace quarnel
