#include "data_file_notes.h"

#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QWidget>
#include <utility>

#include "app_services.h"

namespace quarnel {

namespace {

const QString kTakeLink = QStringLiteral("load-newer-download");

}  // namespace

DataFileNotes::DataFileNotes(QLabel& label, QWidget& window, std::function<void()> take_offer)
    : QObject(&label),
      label_(label),
      take_key_(new QShortcut(QKeySequence(Qt::Key_F5), &window)),
      take_offer_(std::move(take_offer)) {
  // By mouse only: the key serves the keyboard, and the label stays out of
  // the designed tab order.
  label_.setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  connect(&label_, &QLabel::linkActivated, this, [this](const QString& link) {
    if (link == kTakeLink) RunGuarded(take_offer_);
  });
  take_key_->setEnabled(false);
  connect(take_key_, &QShortcut::activated, this, [this] { RunGuarded(take_offer_); });
}

void DataFileNotes::Say(const QString& text, const QString& detail) {
  said_ = text;
  detail_ = detail;
  Show();
}

void DataFileNotes::Offer(const QString& name) {
  if (name == offered_) return;
  offered_ = name;
  take_key_->setEnabled(!offered_.isEmpty());
  Show();
}

void DataFileNotes::Show() {
  // Plain text but for the offer's link, so that a path in a note is never
  // read as markup.
  if (offered_.isEmpty()) {
    label_.setTextFormat(Qt::PlainText);
    label_.setText(said_);
  } else {
    label_.setTextFormat(Qt::RichText);
    label_.setText((said_.isEmpty() ? QString() : said_.toHtmlEscaped() + QStringLiteral(". ")) +
                   QStringLiteral("Newer download: <a href=\"%1\">%2</a> (F5 loads it)")
                       .arg(kTakeLink, offered_.toHtmlEscaped()));
  }
  label_.setToolTip(detail_);
  label_.setAccessibleDescription(detail_);
}

}  // namespace quarnel
