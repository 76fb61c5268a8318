#pragma once
// Helpers for the saving, clipboard and printing tests: dialogs that remember every call, and
// points recorded through the window with a visible marker of a known colour.
#include "FormHarness.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <ostream>
#include <vector>

inline void PrintTo(const QSize &s, std::ostream *os)
{
    *os << s.width() << " x " << s.height();
}

namespace qln::test {

struct SaveCall
{
    QString title;
    QString startPath;
    QStringList filters;
    QString offeredFilter;
    QString defaultSuffix;
};

struct AskCall
{
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
};

class RecordingDialogs : public ScriptedDialogs
{
public:
    std::vector<SaveCall> saveCalls;
    std::vector<AskCall> askCalls;
    int printerCalls = 0;

    QMessageBox::StandardButton ask(QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) override;
    QString saveFile(QWidget *parent, const QString &title, const QString &startPath, const QStringList &filters,
        QString *selectedFilter, const QString &defaultSuffix) override;
    bool choosePrinter(QWidget *parent, QPrinter &printer, const QString &title) override;
};

// A harness whose dialogs are RecordingDialogs.
class OutputHarness : public FormHarness
{
public:
    OutputHarness();
    ~OutputHarness();
    RecordingDialogs rec;

    // Clicks at the view position and paints a plus of colour (red lowest byte) over the point, so the
    // picture carries a marker whatever marker style is drawn. Returns the picture pixel.
    QPoint recordMarked(int viewX, int viewY, ColorValue colour);
    // File, Open... answered through rec.
    bool open(const QString &path);
};

// Colour of a QImage pixel as the program stores colours.
ColorValue colourOf(const QImage &image, int x, int y);

// The file's bytes, or "<unreadable>".
QByteArray fileBytes(const QString &path);

} // namespace qln::test
