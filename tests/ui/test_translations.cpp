#include "Common.h"
#include "FormHarness.h"
#include "HelpUnit.h"
#include "SetScaleAccess.h"
#include "Translations.h"

#include <QAction>
#include <QApplication>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

#include <map>

using namespace qln::test;

namespace {

TEST(Translations, LanguageComesFromTheFirstVariableThatIsSet)
{
    const QStringList available { QStringLiteral("de") };
    struct Row
    {
        std::map<std::string, QString> env;
        const char *expected;
    };
    const Row rows[] = {
        { {}, "" },
        { { { "LANG", QStringLiteral("de_DE.UTF-8") } }, "de" },
        { { { "LANG", QStringLiteral("de_AT.UTF-8@euro") } }, "de" },
        { { { "LC_MESSAGES", QStringLiteral("de_CH") }, { "LANG", QStringLiteral("en_US.UTF-8") } }, "de" },
        { { { "LC_ALL", QStringLiteral("C") }, { "LANG", QStringLiteral("de_DE.UTF-8") } }, "" },
        { { { "LC_ALL", QStringLiteral("en_GB.UTF-8") }, { "LC_MESSAGES", QStringLiteral("de_DE") } }, "" },
        { { { "LANGUAGE", QStringLiteral("de") }, { "LANG", QStringLiteral("C.UTF-8") } }, "de" },
        { { { "LANGUAGE", QStringLiteral("fr_FR:de_DE") } }, "de" },
        { { { "LANGUAGE", QStringLiteral("fr:en:de") }, { "LANG", QStringLiteral("de_DE.UTF-8") } }, "" },
        { { { "LANGUAGE", QStringLiteral("fr") }, { "LANG", QStringLiteral("de_DE.UTF-8") } }, "" },
        { { { "LANGUAGE", QStringLiteral("") }, { "LANG", QStringLiteral("de_DE.UTF-8") } }, "de" },
        { { { "LANG", QStringLiteral("POSIX") } }, "" },
    };
    for (const Row &r : rows) {
        auto getenv = [&r](const char *name) {
            const auto it = r.env.find(name);
            return it == r.env.end() ? QString() : it->second;
        };
        QStringList shown;
        for (const auto &[name, value] : r.env)
            shown << QString::fromLatin1(name.c_str()) + QLatin1Char('=') + value;
        EXPECT_EQ(qln::pickLanguage(getenv, available), QLatin1String(r.expected))
            << shown.join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_TRUE(qln::builtInLanguages().contains(QStringLiteral("de")));
}

// The letters after "&" of a menu's items: each may open only one of them.
QStringList clashingAccelerators(const QMenu *menu)
{
    QStringList seen;
    QStringList clashes;
    for (const QAction *a : menu->actions()) {
        const QString text = a->text();
        const int at = text.indexOf(QLatin1Char('&'));
        if (at < 0 || at + 1 >= text.size())
            continue;
        const QString key = text.mid(at + 1, 1).toLower();
        if (seen.contains(key))
            clashes << text;
        seen << key;
    }
    return clashes;
}

// A whole program run in German: the translators stay installed until the end of this test program.
class German : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        qputenv("LANGUAGE", "de");
        qln::installTranslations(*qApp);
    }
};

TEST_F(German, MenusDialogsAndMessagesSpeakGerman)
{
    ASSERT_EQ(qln::uiLanguage(), QStringLiteral("de"));
    const QLocale numbersBefore;
    FormHarness h;
    TForm1 &f = h.form();

    QStringList titles;
    for (const QAction *a : f.menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(titles,
        (QStringList { QStringLiteral("&Datei"), QStringLiteral("&Bearbeiten"), QStringLiteral("&Ansicht"),
            QStringLiteral("&Optionen"), QStringLiteral("E&rkennen"), QStringLiteral("&Hilfe") }));
    EXPECT_EQ(ui(f).FileOpen1->text(), QStringLiteral("Ö&ffnen..."));
    EXPECT_EQ(ui(f).FileOpen1->statusTip(), QStringLiteral("Eine Datei öffnen"));
    EXPECT_EQ(ui(f).EditUndo1->toolTip(), QStringLiteral("Rückgängig"));
    EXPECT_EQ(ui(f).OptionsCursorStyleItem->title(), QStringLiteral("Mauszeiger"));
    for (QMenu *m : f.findChildren<QMenu *>()) {
        if (m == ui(f).FileOpenRecentItem)
            continue;
        EXPECT_TRUE(clashingAccelerators(m).isEmpty())
            << m->title().toStdString() << ": " << clashingAccelerators(m).join(QLatin1String(", ")).toStdString();
    }

    // A dialog, and the status line's words.
    ui(f).OptionsSetScale->trigger();
    TSetScaleForm &d = *ui(f).SetScaleForm;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Maßstab festlegen"));
    EXPECT_EQ(ui(d).CancelButton->text(), QStringLiteral("&Abbrechen"));
    d.close();
    h.click(20, 30);
    h.click(60, 30);
    EXPECT_TRUE(f.document().distanceText().startsWith(QStringLiteral("Abstand: ")))
        << f.document().distanceText().toStdString();
    EXPECT_TRUE(f.document().distanceText().endsWith(QStringLiteral(" Pixel")))
        << f.document().distanceText().toStdString();

    // A message: a file that is not there.
    h.dialogs.answers.push_back(QMessageBox::No); // the recorded points are not saved
    h.dialogs.openPaths.push_back(h.dir.filePath(QStringLiteral("fehlt.jpg")));
    ui(f).FileOpen1->trigger();
    h.waitIdle();
    ASSERT_EQ(h.dialogs.asked.size(), 1);
    ASSERT_FALSE(h.dialogs.informed.isEmpty());
    EXPECT_EQ(h.dialogs.asked.first(),
        QStringLiteral("Die erfassten Punkte werden verworfen. Möchten Sie vorher die Koordinaten und das "
                       "markierte Bild speichern?"));
    EXPECT_TRUE(h.dialogs.informed.last().contains(QStringLiteral("kann nicht geöffnet werden")))
        << h.dialogs.informed.last().toStdString();
    EXPECT_TRUE(h.dialogs.informed.last().contains(QStringLiteral("Die Datei existiert nicht.")))
        << h.dialogs.informed.last().toStdString();

    // The help in German, Qt's own buttons in German, and the numbers as the locale has them.
    EXPECT_TRUE(THelpForm::helpText().contains(QStringLiteral("Schnellstart")));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    EXPECT_EQ(QLocale().name(), numbersBefore.name());
    EXPECT_EQ(qln::FormatMeasurement(0.5L), QLatin1Char('0') + QLocale().decimalPoint() + QStringLiteral("50000"));
}

} // namespace
