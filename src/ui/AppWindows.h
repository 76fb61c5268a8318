#pragma once
#include <memory>

class TForm1;
class TAboutForm;
class TSetScaleForm;
class TProgressForm;
class THelpForm;
class TStartupTipsForm;

namespace qln {

// The six windows of a run, created in their fixed order and kept until the end.
struct AppWindows
{
    AppWindows();
    ~AppWindows();
    bool screenNumbers; // set first: the windows are made with the screen's number rule in force
    std::unique_ptr<TForm1> form;
    TAboutForm *about = nullptr;
    TSetScaleForm *scale = nullptr;
    TProgressForm *progress = nullptr;
    THelpForm *help = nullptr;
    TStartupTipsForm *tips = nullptr;
};

// The help file the program looks for in the current folder.
inline const char *helpFileName()
{
    return "qln.chm";
}

} // namespace qln
