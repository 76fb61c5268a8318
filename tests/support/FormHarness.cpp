#include "FormHarness.h"

#include "CommandLine.h"
#include "PictureView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace qln::test {

QMessageBox::StandardButton ScriptedDialogs::ask(
    QWidget *, const QString &, const QString &text, QMessageBox::StandardButtons, QMessageBox::StandardButton)
{
    asked << text;
    if (answers.empty()) {
        ++unexpected;
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return QMessageBox::Cancel;
    }
    const auto a = answers.front();
    answers.pop_front();
    return a;
}

void ScriptedDialogs::inform(QWidget *, QMessageBox::Icon, const QString &, const QString &text)
{
    informed << text;
    if (onInform)
        onInform(text);
}

QString ScriptedDialogs::openPicture(QWidget *, const QString &startDir, const QStringList &filters)
{
    lastOpenDir = startDir;
    lastOpenFilters = filters;
    if (openPaths.empty())
        return QString();
    const QString p = openPaths.front();
    openPaths.pop_front();
    return p;
}

QString ScriptedDialogs::saveFile(QWidget *, const QString &title, const QString &, const QStringList &filters,
    QString *selectedFilter, const QString &)
{
    saveTitles << title;
    lastSaveFilters = filters;
    saveFilterLists.push_back(filters);
    proposedFilters.push_back(selectedFilter ? *selectedFilter : QString());
    if (savePaths.empty())
        return QString();
    const QString p = savePaths.front();
    savePaths.pop_front();
    if (!saveFilters.empty()) {
        if (selectedFilter && !saveFilters.front().isEmpty())
            *selectedFilter = saveFilters.front();
        saveFilters.pop_front();
    }
    return p;
}

QString ScriptedDialogs::askName(QWidget *, const QString &title, const QString &, const QString &proposed,
    const std::function<bool(const QString &)> &usable)
{
    nameTitles << title;
    proposedNames << proposed;
    if (names.empty()) {
        ++unexpected;
        return QString();
    }
    const QString name = names.front();
    names.pop_front();
    // As the real dialog: OK is not there for a name that cannot be used.
    return usable && !usable(name) ? QString() : name;
}

QString ScriptedDialogs::saveProject(QWidget *, const QString &title, const QString &startPath, bool *embed)
{
    saveTitles << title;
    projectStarts << startPath;
    embedOffered.push_back(embed && *embed);
    if (savePaths.empty())
        return QString();
    const QString p = savePaths.front();
    savePaths.pop_front();
    if (!embedAnswers.empty()) {
        if (embed)
            *embed = embedAnswers.front();
        embedAnswers.pop_front();
    }
    return p;
}

int ScriptedDialogs::choose(QWidget *, const QString &, const QString &text, const QStringList &buttons)
{
    choiceTexts << text;
    choiceButtons.push_back(buttons);
    asked << text;
    if (choices.empty()) {
        ++unexpected;
        ADD_FAILURE() << "unexpected choice: " << text.toStdString();
        return -1;
    }
    const int c = choices.front();
    choices.pop_front();
    return c;
}

QColor ScriptedDialogs::pickColor(QWidget *, const QColor &)
{
    if (colors.empty())
        return QColor();
    const QColor c = colors.front();
    colors.pop_front();
    return c;
}

bool ScriptedDialogs::askPassword(QWidget *, const QString &, const QString &text, QString *password)
{
    passwordPrompts << text;
    if (passwords.empty()) {
        ++unexpected;
        ADD_FAILURE() << "unexpected password prompt: " << text.toStdString();
        return false;
    }
    const std::optional<QString> a = passwords.front();
    passwords.pop_front();
    if (!a)
        return false;
    *password = *a;
    return true;
}

bool ScriptedDialogs::choosePrinter(QWidget *, QPrinter &printer, const QString &)
{
    if (printerAnswers.empty())
        return false;
    const bool a = printerAnswers.front();
    printerAnswers.pop_front();
    if (a && onPrinter)
        onPrinter(printer);
    return a;
}

FormHarness::FormHarness(const QString &iniText, const QStringList &commandLine, const QString &stateHome,
    const std::function<void(ScriptedDialogs &)> &beforeStart)
{
    if (beforeStart)
        beforeStart(dialogs);
    QFile ini(iniPath());
    if (ini.open(QIODevice::WriteOnly))
        ini.write(iniText.toUtf8());
    ini.close();
    TForm1::setIniFileName(iniPath());
    setUserDialogs(&dialogs);
    // Recovery files of this harness alone: another test's must never be offered here.
    qputenv(
        "XDG_STATE_HOME", QFile::encodeName(stateHome.isEmpty() ? dir.filePath(QStringLiteral("state")) : stateHome));
    // As the program starts: the other windows come after the first paint.
    windows = std::make_unique<AppWindows>(AppWindows::Others::AfterFirstPaint);
    otherWindowsBeforeFirstPaint = windows->about || windows->scale || windows->help || windows->tips;
    ui(form()).CommandLineFile = parseCommandLine(commandLine).file;
    form().resize(1200, 800);
    form().show();
    // The start-up work runs after the first paint. A modal window opened by it (the tips, when the
    // settings did not switch them off) would stop the test for good: close it and say so.
    QTimer watchdog;
    watchdog.setInterval(500);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "a modal window opened at start-up: " << modal->windowTitle().toStdString();
            modal->close();
        }
    });
    watchdog.start();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !ui(form()).FirstPaint && !QApplication::activeModalWidget(); }, 5000))
        << "the window did not settle within 5 s";
    watchdog.stop();
    EXPECT_FALSE(ui(form()).FirstPaint) << "the first paint never ran";
    waitIdle();
}

FormHarness::~FormHarness()
{
    windows.reset();
    setUserDialogs(nullptr);
    TForm1::setIniFileName(QString());
}

QString FormHarness::iniPath() const
{
    return dir.filePath(QStringLiteral("qln.INI"));
}

void FormHarness::click(int viewX, int viewY, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // Sent by hand: QTest takes the point (0, 0) to mean the widget's centre.
    const QPointF pos(viewX, viewY);
    const QPointF global = ui(form()).Image1->mapToGlobal(pos);
    QMouseEvent press(QEvent::MouseButtonPress, pos, global, button, button, modifiers);
    QCoreApplication::sendEvent(ui(form()).Image1, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, global, button, Qt::NoButton, modifiers);
    QCoreApplication::sendEvent(ui(form()).Image1, &release);
}

void FormHarness::move(int viewX, int viewY)
{
    QMouseEvent ev(QEvent::MouseMove, QPointF(viewX, viewY), ui(form()).Image1->mapToGlobal(QPointF(viewX, viewY)),
        Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(ui(form()).Image1, &ev);
}

bool FormHarness::open(const QString &path)
{
    dialogs.openPaths.push_back(path);
    const QString before = form().document().pictureFileName();
    ui(form()).FileOpen1->trigger();
    waitIdle();
    return form().document().pictureFileName() != before;
}

bool FormHarness::paste(const QImage &picture)
{
    QGuiApplication::clipboard()->setImage(picture);
    if (form().document().hasUnsavedPoints())
        dialogs.answers.push_back(QMessageBox::No);
    bool started = false;
    const QMetaObject::Connection c
        = QObject::connect(&form().document(), &qln::Document::started, [&started] { started = true; });
    ui(form()).EditPaste1->trigger();
    waitIdle();
    QObject::disconnect(c);
    QGuiApplication::clipboard()->clear();
    return started;
}

void FormHarness::waitIdle(int timeoutMs)
{
    qln::test::waitIdle(form(), timeoutMs);
}

void waitIdle(TForm1 &form, int timeoutMs)
{
    EXPECT_TRUE(QTest::qWaitFor([&form] { return !form.busy(); }, timeoutMs)) << "the window's work never ended";
    // What the end of the work posted (the window's activation once the progress window is gone).
    QCoreApplication::processEvents();
}

void FormHarness::pickZoom(double percent)
{
    QComboBox *list = ui(form()).ComboBox1;
    const int index = list->findText(QString::number(percent) + QLatin1Char('%'));
    ASSERT_GE(index, 0) << percent << "% is not in the zoom list";
    list->setCurrentIndex(index);
    emit list->activated(index);
    EXPECT_EQ(form().ZoomPercent(), percent);
}

QString FormHarness::gridText(int row, int column) const
{
    return windows->form->document().points()->index(row, column).data().toString();
}

QImage patternPicture(int width, int height)
{
    QImage img(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        uchar *line = img.scanLine(y);
        for (int x = 0; x < width; ++x) {
            line[3 * x] = uchar(x * 7 + y);
            line[3 * x + 1] = uchar(y * 5 + 3 * x);
            line[3 * x + 2] = uchar((x ^ y) * 3);
        }
    }
    return img;
}

QString writeBmp(const QImage &picture, const QString &dir, const QString &name)
{
    const QString path = dir + QLatin1Char('/') + name;
    picture.save(path, "BMP");
    return path;
}

} // namespace qln::test
