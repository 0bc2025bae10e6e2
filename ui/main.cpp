#include "Unit1.h"
#include "app_services.h"
#include "application.h"

int main(int argc, char** argv) {
  quarnel::QuarnelApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("quarnel"));
  TForm1 form;
  Form1 = &form;
  form.show();
  form.activateWindow();
  return app.exec();
}
