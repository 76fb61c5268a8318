#include "unit1.h"

#include "AppWindows.h"
#include "HelpUnit.h"
#include "SetScale.h"
#include "Shell.h"
#include "StartupTipsUnit.h"
#include "aboutunit.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

void TForm1::HelpHelp1Execute()
{
    ShowHelp();
}

void TForm1::ShowHelp()
{
    // Looked up by its bare name in the current folder, which the open dialog may have moved.
    // When no viewer takes the file, the built-in window is the help after all.
    if (QFileInfo::exists(QDir::current().filePath(QString::fromLatin1(qln::helpFileName())))) {
        bool callHelp = false;
        HH(0, 0, callHelp);
        return;
    }
    ShowHelpWindow();
}

void TForm1::ShowHelpWindow()
{
    if (!HelpForm)
        return;
    HelpForm->setWordWrap(true);
    HelpForm->show();
    HelpForm->raise();
    HelpForm->activateWindow();
}

bool TForm1::HH(quint16 Command, qint32 Data, bool &CallHelp)
{
    if (Command == 0 && Data == 0) {
        const QString path = QDir::current().absoluteFilePath(QString::fromLatin1(qln::helpFileName()));
        // The window goes on meanwhile; the answer comes when the desktop's opener has given it.
        qln::shell().openUrl(QUrl::fromLocalFile(path), this, [this](bool opened) {
            if (!opened)
                ShowHelpWindow();
        });
    }
    CallHelp = false;
    return false;
}

void TForm1::ShowHelpWindowModally()
{
    if (HelpForm)
        HelpForm->showModally();
}

void TForm1::connectHelpButtons()
{
    if (SetScaleForm) {
        connect(
            SetScaleForm, &TSetScaleForm::helpRequested, this, &TForm1::ShowHelpWindowModally, Qt::UniqueConnection);
        connect(SetScaleForm, &TSetScaleForm::okPressed, this, &TForm1::UpdateStatusBar, Qt::UniqueConnection);
    }
    if (StartupTipsForm) {
        connect(StartupTipsForm, &TStartupTipsForm::helpRequested, this, &TForm1::ShowHelpWindowModally,
            Qt::UniqueConnection);
        connect(StartupTipsForm, &TStartupTipsForm::startupTipsChanged, this, &TForm1::UpdateStartupTips,
            Qt::UniqueConnection);
    }
}

void TForm1::HelpSupport1Execute()
{
    // The support addresses and their buttons are in the About box.
    HelpAbout1Execute();
}

void TForm1::HelpAbout1Execute()
{
    if (AboutForm)
        AboutForm->exec();
}

void TForm1::OptionsStartupTipsExecute()
{
    ShowTips = OptionsStartupTips->isChecked();
    UpdateStartupTips(ShowTips);
    if (ShowTips && StartupTipsForm) {
        StartupTipsForm->CloseButton->setFocus();
        StartupTipsForm->exec();
    }
}

void TForm1::UpdateStartupTips(bool on)
{
    ShowTips = on;
    if (StartupTipsForm)
        StartupTipsForm->CheckBox1->setChecked(!on);
    updateActions();
}

void TForm1::showStartupTipsIfOn()
{
    if (OptionsStartupTips->isChecked() && StartupTipsForm)
        StartupTipsForm->exec();
}

int &TForm1::tipNumber()
{
    // The tips window keeps the number; a window without one (tests) keeps its own.
    return StartupTipsForm ? StartupTipsForm->TipNumber : m_tipNumber;
}
