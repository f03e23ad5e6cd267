#pragma once

#include "settings/Settings.h"

#include <QDialog>
#include <QPoint>
#include <functional>
#include <memory>

class MessagePage;
class MouseTriggerBox;
class QAction;
class QMenu;
class QMenuBar;
class RingPictures;
class ShortKeyEditor;
class SoundPage;
namespace Ui {
class OptionsDialog;
}

// The options dialog: every setting on five pages behind a tab strip. It holds the edits in its
// controls until OK; Cancel and the close box drop them. Only the pictures change at once.
class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    // initial: the settings in use, with the ring's message state as its message part;
    // pictures: the ring's cursor and message pictures (null: no previews).
    OptionsDialog(const Settings& initial, RingPictures* pictures, QWidget* parent = nullptr);
    ~OptionsDialog() override;

    // After OK: the settings to use from now on (the centre stays the one in use), and the
    // centre the boxes hold, which only the file takes.
    bool Confirmed() const { return m_confirmed; }
    const Settings& Result() const { return m_result; }
    QPoint SavedCentre() const { return m_savedCentre; }

    // Run by OK with Result() and SavedCentre() in place, before the dialog closes: false keeps
    // it open with every edit (the commit has said why), as after a failed save.
    void SetCommit(std::function<bool(const OptionsDialog&)> commit) {
        m_commit = std::move(commit);
    }

    // The primary screen's centre, both halves rounded down.
    static QPoint ScreenCentre();

    Ui::OptionsDialog& Form() { return *ui; }
    MessagePage& Message() { return *m_message; }
    QMenu* mnuMsg() const { return m_messageMenu; }
    // A menu item by its name (mnuGroupName, mnuReload, ...); null for an unknown name.
    QAction* MenuItem(const QString& name) const;

    void DrawMsg();
    void DrawCur();

private:
    void BuildMenu();
    void ShowTab(int index);
    void EnableDependents();
    void ShowCentreOption();
    void ShowMouseTriggerReach();
    void OnDefault();
    void OnOK();
    void OnHelp();

    std::unique_ptr<Ui::OptionsDialog> ui;
    Settings m_initial;
    Settings m_result;
    QPoint m_savedCentre;
    std::function<bool(const OptionsDialog&)> m_commit;
    bool m_confirmed = false;
    QMenuBar* m_menuBar = nullptr;
    QMenu* m_messageMenu = nullptr;
    ShortKeyEditor* m_keys = nullptr;
    SoundPage* m_sounds = nullptr;
    MessagePage* m_message = nullptr;
    MouseTriggerBox* m_mouseTrigger = nullptr;
};
