#pragma once
// The timed-run list and the add/edit dialog.
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <functional>
#include <vector>

#include "platform/Ports.h"
#include "timedruns/TimedRun.h"
#include "timedruns/TimedRunEditor.h"

namespace varnholm {

// "设置定时运行": makes or edits one timed run; its months, days, hours and minutes as 127 check boxes.
class TimedRunEditDialog : public QDialog {
    Q_OBJECT
public:
    // `messages` shows the two error messages of 保存. A null `editing` makes a new record.
    TimedRunEditDialog(const TimedRun* editing, MessagePort& messages, QWidget* parent);
    const TimedRun& record() const { return record_; }

    QLineEdit* commandEdit() const { return command_; }
    QLineEdit* titleEdit() const { return title_; }
    QPlainTextEdit* descriptionEdit() const { return description_; }
    QRadioButton* modeButton(int mode) const { return modes_.at(mode); }
    // Group 0 months, 1 days, 2 hours, 3 minutes.
    const std::vector<QCheckBox*>& boxes(int group) const { return boxes_.at(group); }
    // Action 0 全选, 1 反选, 2 清除.
    QPushButton* groupButton(int group, int action) const { return groupButtons_.at(group).at(action); }
    void Save();

    std::function<QString()> pickFile;

private:
    void AddModeRow(QGridLayout* layout);
    // Group 0 months, 1 days, 2 hours, 3 minutes: its boxes and its three buttons.
    void AddGroup(QGridLayout* layout, int group);

    TimedRun record_;
    MessagePort& messages_;
    QLineEdit* command_;
    QLineEdit* title_;
    QPlainTextEdit* description_;
    std::array<QRadioButton*, 3> modes_{};
    std::array<std::vector<QCheckBox*>, 4> boxes_;
    std::array<std::array<QPushButton*, 3>, 4> groupButtons_{};
};

// "定时运行列表": lists the timed runs and makes, edits, pauses and deletes them.
// It shows a copy of the records and hands each action to its editor, which
// names the record by what the row showed.
class TimedRunListDialog : public QDialog {
    Q_OBJECT
public:
    TimedRunListDialog(TimedRunEditor& editor, MessagePort& messages, QWidget* parent);
    QListWidget* list() const { return list_; }
    QPushButton* button(const char* id) const;
    // The records are read again (a hand edit of the file); the selected one stays selected while it exists.
    void Refresh();

    // Runs the add/edit dialog; tests put a scripted one in its place.
    std::function<std::optional<TimedRun>(const TimedRun* editing)> editRecord;

private:
    void Refill(const std::optional<TimedRun>& keepSelected);
    void SetRecordButtons(bool enabled);
    std::optional<TimedRun> Selected() const;
    TimedRunEditor& editor_;
    TimedRunList shown_;
    QListWidget* list_;
};

}  // namespace varnholm
