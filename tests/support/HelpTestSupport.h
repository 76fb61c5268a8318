#pragma once
// For the help, about and tips tests: a shell that records instead of launching, and a watcher that
// acts on the modal windows the handlers open (exec() would otherwise wait for a user).
#include "Shell.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <vector>

namespace qln::test {

class RecordingShell : public Shell
{
public:
    RecordingShell() { setShell(this); }
    ~RecordingShell() override { setShell(nullptr); }
    void openUrl(const QUrl &url, QObject *, Done done) override
    {
        opened.push_back(url);
        if (done)
            done(true);
    }
    std::vector<QUrl> opened;
};

// Each time a window is shown modally, records it and, once the show has finished (so that the action may
// open further modal windows or close this one), calls onModal with it and how many times it has been shown
// modally so far (1 the first time).
class ModalWatcher : public QObject
{
public:
    using Action = std::function<void(QWidget *modal, int visit)>;
    explicit ModalWatcher(Action onModal)
        : m_onModal(std::move(onModal))
    {
        qApp->installEventFilter(this);
    }
    ~ModalWatcher() override { qApp->removeEventFilter(this); }
    std::vector<QPointer<QWidget>> seen;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->isWindow() && w->isModal()) {
                seen.push_back(w);
                int visit = 0;
                for (const auto &s : seen)
                    visit += s == w;
                QPointer<QWidget> target(w);
                QTimer::singleShot(0, this, [this, target, visit] {
                    if (target)
                        m_onModal(target, visit);
                });
            }
        }
        return false;
    }

private:
    Action m_onModal;
};

} // namespace qln::test
