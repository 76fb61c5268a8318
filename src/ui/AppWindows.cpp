#include "AppWindows.h"

#include "HelpUnit.h"
#include "SetScale.h"
#include "StartupTipsUnit.h"
#include "aboutunit.h"
#include "progress.h"
#include "unit1.h"

#include <QLocale>

namespace qln {

namespace {
// Numbers on screen take the user's decimal separator but never a thousands separator ("2550 x 3300"), so
// every text built with QLocale() reads like the coordinates and measurements beside it.
bool useScreenNumbers()
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    QLocale::setDefault(locale);
    return true;
}
} // namespace

AppWindows::AppWindows(Others others)
    : screenNumbers(useScreenNumbers())
    , form(std::make_unique<TForm1>())
{
    if (others == Others::AtOnce) {
        makeOthers();
        return;
    }
    progress = new TProgressForm(form.get());
    form->attachWindows(nullptr, nullptr, progress, nullptr, nullptr);
    form->setBeforeStartupWork([this] { makeOthers(); });
}

void AppWindows::makeOthers()
{
    // The others belong to the main window so they go with it; all stay hidden until shown.
    about = new TAboutForm(form.get());
    scale = new TSetScaleForm(form.get());
    scale->setDocument(&form->document());
    if (!progress)
        progress = new TProgressForm(form.get());
    help = new THelpForm(form.get());
    tips = new TStartupTipsForm(form.get());
    form->attachWindows(about, scale, progress, help, tips);
}

AppWindows::~AppWindows() = default;

} // namespace qln
