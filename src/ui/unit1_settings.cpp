#include "unit1.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString &iniFileOverride()
{
    static QString path;
    return path;
}
} // namespace

void TForm1::ReadIniFile() {}
void TForm1::WriteIniFile() {}
void TForm1::setIniFileName(const QString &path) { iniFileOverride() = path; }
QString TForm1::iniFileName()
{
    if (!iniFileOverride().isEmpty())
        return iniFileOverride();
    return QCoreApplication::applicationFilePath() + QStringLiteral(".INI");
}
QString TForm1::DefaultSaveLocation() { return QDir::currentPath(); }
