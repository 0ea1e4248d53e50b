#pragma once
// The main window: the option check boxes, the search row and the board.
#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <functional>
#include <memory>

#include "app/Launcher.h"
#include "ui/cells/CellButton.h"
#include "ui/window/BoardWidget.h"
#include "ui/window/ControlRow.h"
#include "ui/window/FindPopup.h"
#include "ui/window/WindowMenus.h"
#include "ui/window/WindowMetrics.h"
#include "ui/window/WindowPlacement.h"

namespace varnholm {

// The main window: builds the controls, shows what the core says, and turns
// events into calls of the core. Made after the core, which is then handed
// the window's placement and the window itself as its view (Launcher::ShowIn).
class MainWindow : public QMainWindow, public BoardView {
    Q_OBJECT
public:
    // Whole: every control at once. FrameFirst: the menu bar and the window's
    // size only, so the window can be shown while BuildContents makes the rest.
    enum class Build { Whole, FrameFirst };
    explicit MainWindow(Launcher& core, Build build = Build::Whole, const QString& cellFamily = kCellFontFamily);
    ~MainWindow() override;
    // The check boxes, search row, tabs and cell buttons; shown at once when the window is.
    void BuildContents();
    // Put away, called up and placed: the core's window port.
    WindowPlacement& placement() { return *placement_; }

    // A global hotkey was pressed. Connected directly, so a window it calls up
    // takes the keyboard with the time of the press.
    void OnHotkey(int id);
    // The settings files were read again: an open timed-run list shows them as they are now.
    void RefreshTimedRunList() { menus_->RefreshTimedRunList(); }
    // The window's icon, drawn after the first paint: nothing on the window itself needs it.
    void ShowProgramIcon();
    // Called once, from the event loop, right after the window's first painted image went to the
    // server: the window is both exposed and painted.
    std::function<void()> onFirstPaint;
    // On X11, once the window is built and shown: the window is painted into its backing store
    // while the window manager still maps it, so the server's first expose only copies it out.
    void PaintBeforeExpose();

    // BoardView
    void SetTabText(int tabIndex, const std::string& text) override { board_->SetTabText(tabIndex, text); }
    void ShowCell(const CellPicture& cell) override;
    void SelectTab(int page) override;
    void SetCheckMarks(bool dragDrop, bool topmost, bool centred, bool taskbar) override;
    bool CentredChecked() const override { return row_.centredBox->isChecked(); }
    void SetCentredBox(bool checked, bool enabled) override;
    void FlashCell(ButtonRef button) override { ButtonOf(button)->Flash(); }

    QListWidget* findList() const { return find_ ? find_->list() : nullptr; }  // null until something is typed
    // The installed applications' icons, drawn for the find list after each reading.
    void SetDrawnIcons(std::shared_ptr<const DrawnIcons> icons) {
        if (find_) find_->SetDrawnIcons(std::move(icons));
    }
    CellButton* functionRowButton(int row) const { return board_->functionRowButton(row); }
    CellButton* gridButton(int slot) const { return board_->gridButton(slot); }
    PageTabBar* tabBar() const { return board_->tabBar(); }
    QLabel* movingLabel() const { return row_.movingLabel; }
    const QCheckBox* topmostBox() const { return row_.topmostBox.get(); }
    QLineEdit* searchEdit() const { return row_.searchEdit; }

signals:
    // 检查更新 in the menu.
    void updateCheckAsked();

protected:
    void paintEvent(QPaintEvent* e) override;  // the first one, with the first expose, lets the rest of the start run
    // The close box asks the core: put aside, or end the program.
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;  // activation lost, minimised from the title bar
    void moveEvent(QMoveEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    // Every key and mouse message of the window passes here first.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildClientArea();
    void BuildControls();
    void CreateBoard();
    void DoSearch();
    void ShowSearchMenu();
    bool HandleKey(QKeyEvent* e);
    // The search box has the keyboard: its hint shows.
    void ShowSearchHint();
    // Where the keyboard is, as the key rules tell places apart.
    KeyFocus Focus() const;
    void HandleMouse(QEvent::Type type, QMouseEvent* e);
    void EndDragFeedback();
    CellButton* ButtonOf(ButtonRef ref) const { return board_->ButtonOf(ref); }
    bool InThisWindow(QObject* object) const;
    void FirstPaintStep(bool exposed, bool painted);

    Launcher& core_;
    WindowMetrics metrics_;
    ControlRow row_;
    WindowPlacement* placement_ = nullptr;
    WindowMenus* menus_ = nullptr;
    QWidget* client_ = nullptr;
    BoardWidget* board_ = nullptr;
    std::unique_ptr<FindPopup> find_;  // made with the search box
    bool dragCursor_ = false;
    bool menuByKeyboard_ = false;  // the key pressed last opens a menu (the menu key, Shift+F10)
    bool firstExposed_ = false;
    bool firstPainted_ = false;
};

}  // namespace varnholm
