#include "unit1.h"

#include <QCoreApplication>
#include <QDir>

void TForm1::ReadIniFile() {}
void TForm1::WriteIniFile() {}
QString TForm1::iniFileName() { return QCoreApplication::applicationFilePath() + QStringLiteral(".INI"); }
QString TForm1::DefaultSaveLocation() { return QDir::currentPath(); }
