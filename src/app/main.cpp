#include "AppWindows.h"
#include "Sound.h"
#include "unit1.h"

#include <QApplication>

int main(int argc, char **argv)
{
    qln::LoadClickSound();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    qln::AppWindows windows;
    windows.form->show();
    return app.exec();
}
