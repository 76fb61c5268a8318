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
    // AfterFirstPaint: the main window and the progress window (which an open named on the command line
    // needs) at once, the four others only once the main window has painted, before the start-up work
    // that may show them: a start to the painted window then costs no more than the main window.
    enum class Others { AtOnce, AfterFirstPaint };
    explicit AppWindows(Others others = Others::AtOnce);
    ~AppWindows();
    AppWindows(const AppWindows &) = delete;
    AppWindows &operator=(const AppWindows &) = delete;
    bool screenNumbers; // set first: the windows are made with the screen's number rule in force
    std::unique_ptr<TForm1> form;
    TAboutForm *about = nullptr;
    TSetScaleForm *scale = nullptr;
    TProgressForm *progress = nullptr;
    THelpForm *help = nullptr;
    TStartupTipsForm *tips = nullptr;

private:
    void makeOthers();
};

// The help file the program looks for in the current folder.
inline const char *helpFileName()
{
    return "qln.chm";
}

} // namespace qln
