#pragma once
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// "Loading Image" and the other long jobs' progress: shown modally while the work runs on another thread,
// so the user's input waits for it without the window stopping. Cancel asks the owner to give the work up.
class TProgressForm : public QDialog
{
    Q_OBJECT
public:
    explicit TProgressForm(QWidget *parent = nullptr);

    // A job begins: the window shows under title, its bar at 0, Cancel on.
    void begin(const QString &title);
    void setMessage(const QString &message);
    void setPercent(int percent);
    // The job is over (done, failed or given up).
    void end();
    // The title the window has while no job names another (the loading of a picture).
    static QString loadingTitle();

    QString message() const;
    int percent() const;
    bool cancelShown() const;

signals:
    void cancelRequested();

protected:
    void reject() override; // Escape and the title bar's close button are a Cancel

private:
    QLabel *Label1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *CancelButton = nullptr;
};
