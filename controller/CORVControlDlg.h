// The controller's main dialog, as far as it is built yet: the Start, Pause and Stop commands driving the viewer
// through the link, the presenting state they keep, and the viewer's events (its stopped event resets the buttons;
// its zoom state is kept for the next start). The window class "OrvantaControl" is taken by the application's
// endpoint, which shows this dialog when a second controller start asks for it.
//
// Presenting state: 0 stopped, 1 presenting, 2 paused. UI thread only.
#pragma once

#include <QDialog>

#include <cstdint>

class CViewerLink;
class QLabel;
class QPushButton;

class CORVControlDlg : public QDialog {
    Q_OBJECT
public:
    // The link outlives the dialog. strViewerProgram: the viewer to start when no viewer answers.
    CORVControlDlg(CViewerLink& link, const QString& strViewerProgram, QWidget* parent = nullptr);

    enum State { Stopped = 0, Presenting = 1, Paused = 2 };
    int State() const { return m_nState; }

    // Command 26027: shows the dialog, restores it when minimised and brings it to the front.
    void ShowMainPane();

    // Tells the viewer the presenting and the audience monitors of the capture target (after linking the viewer and
    // on every display change, so that both programs agree).
    void SendMonitors();

    void OnStart();
    void OnPause();
    void OnStop();

    // The text shown when the viewer cannot be reached or refuses to start.
    static QString ViewerFailureText();

signals:
    void StateChanged(int nState);

private:
    // Links the viewer, starting it when needed; true when a command can reach it.
    bool EnsureViewer();
    void SetState(int nState);
    void ShowStatus(const QString& strText);

    CViewerLink& m_link;
    QString m_strViewerProgram;
    int m_nState = Stopped;
    QPushButton* m_pStart = nullptr;
    QPushButton* m_pPause = nullptr;
    QPushButton* m_pStop = nullptr;
    QLabel* m_pStatus = nullptr;
};
