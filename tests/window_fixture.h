#pragma once
// What every window test needs: a fresh current folder and settings folder,
// and the message boxes and the end of the program observed instead of shown.

#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QtTest>

#include "Unit1.h"
#include "app_services.h"
#include "native_path.h"
#include "settings/settings_path.h"

inline QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(file.write(bytes), bytes.size());
}

class WindowFixture {
 public:
  QList<quarnel::MessageBoxRequest> boxes;
  int terminations = 0;
  int exit_code = -1;

  // Where the program keeps its settings now: in the settings folder on
  // Linux, in the (test prefix's) AppData folder on Windows, which no
  // variable moves.
  QString IniPath() const { return quarnel::QtPath(quarnel::SettingsFilePath()); }
  QString ConfigPath() const { return config_.path(); }

  // For each test's init(): empties both folders' files and starts watching.
  void SetUp() {
    QVERIFY(work_.isValid() && config_.isValid());
    previous_dir_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work_.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
    for (const QString& name :
         {IniPath(), QStringLiteral("spotdesk.txt"), QStringLiteral("spotdeskdata.js")})
      QFile::remove(name);
    // A folder a failed test left where the settings file goes.
    QDir(IniPath()).removeRecursively();
    boxes.clear();
    terminations = 0;
    quarnel::SetMessageBoxHandler(
        [this](const quarnel::MessageBoxRequest& box) { boxes.append(box); });
    quarnel::SetTerminateHandler([this](int code) {
      ++terminations;
      exit_code = code;
    });
  }

  // For each test's cleanup().
  void TearDown() {
    QDir::setCurrent(previous_dir_);
    quarnel::SetMessageBoxHandler(nullptr);
    quarnel::SetTerminateHandler(nullptr);
  }

  // Shows the window and lets it run its start-up sequence.
  static void Start(TForm1& form) {
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
  }

 private:
  QTemporaryDir work_;
  QTemporaryDir config_;
  QString previous_dir_;
};
