#pragma once
// The main window: the option check boxes and search row, the function-key
// row, ten page tabs and the 34 grid buttons.
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTabBar>
#include <array>
#include <memory>

#include "app/WindowBehaviour.h"
#include "app/WindowControl.h"
#include "board/CXML.h"
#include "cells/CButtonST.h"
#include "hotkeys/GlobalHotkeys.h"

namespace varnholm {

class CQueltApp;

// A tab bar whose tabs are never narrower than the width set at start-up.
class PageTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;
    int minimumTabWidth = 0;

protected:
    QSize tabSizeHint(int index) const override;
};

class CQueltDlg : public QMainWindow, public BoardLoadTarget, public MainWindowPort, public MessagePort {
    Q_OBJECT
public:
    CQueltDlg(CQueltApp& app, TargetOpener& opener, HotkeyPort& hotkeys);

    // The start-up sequence; false when the program should end at once.
    bool OnInitDialog();

    void LoadBoard(const std::string& fullPath);
    void ShowPage();
    void RefreshIcons();
    void ShowCellOn(CButtonST* button);
    void ClearCell(CButtonST* button);
    void OpenCell(CButtonST* button);
    // Saves shortcuts.xml and tells the user when that failed; the board keeps its state either way.
    bool SaveBoard();

    // BoardLoadTarget
    void SetTabText(int tabIndex, const std::string& text) override;
    void RegisterCellHotkey(std::uint16_t modifiers, std::uint16_t virtualKeyCode, std::int32_t hotkeyId) override;

    // MessagePort: message boxes of the program, with auto-hide suppressed while they are open
    void Tell(const std::string& text) override;
    bool Ask(const std::string& text, const std::string& caption) override;

    // A global hotkey was pressed; `timestamp` is the server time of the key press.
    void OnHotkey(int id, quint32 timestamp);
    // Another start of the program on the same files asks for the window.
    void BringUp();
    // Runs a modal dialog or question with auto-hide suppressed.
    template <typename F>
    auto Modal(F run) {
        suppression_.DialogOpened();
        struct Closer {
            AutoHideSuppression& s;
            ~Closer() { s.DialogClosed(); }
        } closer{suppression_};
        return run();
    }

    // MainWindowPort
    bool IsMinimised() const override;
    bool IsVisible() const override;
    void ShowNormal() override;
    void Minimise() override;
    void Hide() override;
    bool MinimiseInTaskbarChecked() const override;

    CButtonST* functionRowButton(int row) const { return functionRowButtons_[row]; }
    CButtonST* gridButton(int slot) const { return gridButtons_[slot]; }
    PageTabBar* tabBar() const { return tabBar_; }

    QLabel* movingLabel() const { return movingLabel_; }
    QLineEdit* searchEdit() const { return searchEdit_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenu();
    void BuildControls();
    void CreateFunctionRow();
    void CreatePages();
    void CreateGrid();
    void AskAutostart();
    void LoadTimedRuns();
    void OnSave();
    void OnExit();
    void OnPageSelected(int index);
    void OnHotkeySettings();
    void SelectPage(int page);
    void KeepCentred();
    bool HandleKey(QKeyEvent* e);
    void HandleMouse(QEvent::Type type, QMouseEvent* e);
    void CancelDrag();
    void DropOn(CButtonST* target);
    CButtonST* ButtonAt(QPoint global) const;
    CButtonST* ButtonOf(ButtonRef ref) const;
    bool InThisWindow(QObject* object) const;
    CButtonST* MakeButton(int group, int index, const QString& label, const QRect& rect, QWidget* parent);
    void TellUnreadable(const std::string& path, const std::string& reason);

    CQueltApp& app_;
    Board& board_;
    TargetOpener& opener_;
    HotkeyPort& hotkeys_;
    AutoHideSuppression suppression_;
    quint32 activationTime_ = 0;
    bool dragCursor_ = false;
    QWidget* client_ = nullptr;
    QFont keyLabelFont_;
    int baseX_ = 7, baseY_ = 15;

    QCheckBox* dragDropBox_ = nullptr;   // 1045
    QCheckBox* topmostBox_ = nullptr;    // 1046, hidden
    QCheckBox* centredBox_ = nullptr;    // 1047
    QCheckBox* taskbarBox_ = nullptr;    // 1048
    QLabel* movingLabel_ = nullptr;      // 1036
    QLabel* searchPicture_ = nullptr;    // 1059
    QLineEdit* searchEdit_ = nullptr;    // 1052
    QPushButton* searchButton_ = nullptr;  // 1058
    QLabel* updatePicture_ = nullptr;    // 1064, hidden
    QWidget* tabControl_ = nullptr;      // 1018
    PageTabBar* tabBar_ = nullptr;
    std::array<CButtonST*, kFunctionKeyCount> functionRowButtons_{};
    std::array<CButtonST*, kSlotsPerPage> gridButtons_{};
};

}  // namespace varnholm
