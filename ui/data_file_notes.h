#pragma once
// The note under the data file's date: what became of the file since its
// list was shown, and a newer download beside it, offered with a link and a
// key (F5) that load it instead.

#include <QObject>
#include <QString>
#include <functional>

class QLabel;
class QShortcut;
class QWidget;

namespace quarnel {

class DataFileNotes : public QObject {
  Q_OBJECT

 public:
  // Writes label's text; take_offer loads the download offered. F5 is a
  // key of window's while an offer stands.
  DataFileNotes(QLabel& label, QWidget& window, std::function<void()> take_offer);

  // What happened, replacing what was said before; detail, the full reason
  // where there is one, is the note's tooltip and description. Empty: nothing
  // to say.
  void Say(const QString& text, const QString& detail = QString());
  // The newer download's name; empty when there is none.
  void Offer(const QString& name);
  const QString& Offered() const { return offered_; }

 private:
  void Show();

  QLabel& label_;
  QShortcut* take_key_;
  std::function<void()> take_offer_;
  QString said_;
  QString detail_;
  QString offered_;
};

}  // namespace quarnel
