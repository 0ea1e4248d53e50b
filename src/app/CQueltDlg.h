#pragma once
// The main window: the option check boxes and search row, the function-key
// row, ten page tabs and the 34 grid buttons.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTabBar>
#include <array>
#include <memory>

#include "app/WindowControl.h"
#include "board/CXML.h"
#include "cells/CButtonST.h"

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

class CQueltDlg : public QMainWindow, public BoardLoadTarget, public MainWindowPort {
    Q_OBJECT
public:
    CQueltDlg(CQueltApp& app, TargetOpener& opener);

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

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void BuildMenu();
    void BuildControls();
    void CreateFunctionRow();
    void CreatePages();
    void CreateGrid();
    void SetCaption();
    void AskAutostart();
    void LoadTimedRuns();
    void OnSave();
    void OnExit();
    void OnPageSelected(int index);
    CButtonST* MakeButton(int group, int index, const QString& label, const QRect& rect, QWidget* parent);
    void TellUnreadable(const std::string& path, const std::string& reason);

    CQueltApp& app_;
    Board& board_;
    TargetOpener& opener_;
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
