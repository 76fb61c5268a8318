#include "AppWindows.h"
#include "BuildInfo.h"
#include "CommandLine.h"
#include "Sound.h"
#include "TerminationSignals.h"
#include "Translations.h"
#include "codecs/PdfWorker.h"
#include "recovery/RecoveryKeeper.h"
#include "unit1.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    // Read before the window system is started, so that help, the version and an unknown option need
    // no display.
    const qln::CommandLine args = qln::parseCommandLine(argc, argv);
    switch (args.action) {
    case qln::CommandLine::Action::Help: {
        QCoreApplication core(argc, argv);
        qln::installTranslations(core);
        std::fputs(qUtf8Printable(qln::usageText()), stdout);
        return 0;
    }
    case qln::CommandLine::Action::Version:
        std::fputs(qUtf8Printable(qln::versionText()), stdout);
        return 0;
    case qln::CommandLine::Action::Error: {
        QCoreApplication core(argc, argv);
        qln::installTranslations(core);
        // Read again with the translations in place, so the message is in the user's language.
        std::fprintf(stderr, "qln: %s\n%s", qUtf8Printable(qln::parseCommandLine(argc, argv).error),
            qUtf8Printable(qln::usageText()));
        return 2;
    }
    case qln::CommandLine::Action::ExportValues:
    case qln::CommandLine::Action::ExportPoints: {
        QCoreApplication core(argc, argv);
        qln::installTranslations(core);
        QString why;
        const int rc = qln::runProjectExport(args, &why);
        if (rc != 0)
            std::fprintf(stderr, "qln: %s: %s\n", qUtf8Printable(args.file), qUtf8Printable(why.simplified()));
        return rc;
    }
    case qln::CommandLine::Action::Run:
        break;
    }

    qln::LoadClickSound();
    QApplication app(argc, argv);
    qln::installTranslations(app);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    QApplication::setApplicationVersion(QStringLiteral(QLN_VERSION));
    // Lets a Wayland desktop match the window to its desktop entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(QLN_APP_ID));
    qln::AppWindows windows(qln::AppWindows::Others::AfterFirstPaint);
    windows.form->setCommandLineFile(args.file);
    // Ended from outside: the unsaved points go to the recovery file; the settings file stays as it
    // was, as for any program ended without closing its window.
    qln::onTerminationSignal([&windows](int signo) {
        windows.form->recovery().writeNow();
        QCoreApplication::exit(128 + signo);
    });
    windows.form->show();
    const int rc = app.exec();
    // A PDF thumbnail may still be drawn inside Poppler, which cannot be stopped, or the sound thread wait
    // for a sound server that does not answer: end without tearing down the libraries under them. The
    // settings and the recovery file are written by now.
    if (!qln::StopClickSound() || qln::PdfWorker::busy()) {
        std::fflush(nullptr);
        std::_Exit(rc);
    }
    return rc;
}
