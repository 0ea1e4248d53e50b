/*
 * Two dialogs for timed runs: one edits a single record, the other lists the records and passes
 * each action to the editor object. The edit dialog works on its own copy, which a caller reads
 * through record() after the dialog was accepted. The list dialog keeps a snapshot whose order
 * matches its rows, so a row number finds its record. After an action it reads the records again
 * and rebuilds the rows. Changes go to the editor action by action, not when the list closes.
 */
#include "ui/dialogs/TimedRunDialogs.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/dialogs/CellDialogs.h"
#include "ui/dialogs/FieldLabel.h"
#include "timedruns/Scheduler.h"

namespace varnholm {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Describes one block of check boxes, so that AddGroup can build months, days, hours and minutes
// with the same code.
struct GroupSpec {
    const char* caption;
    const char* id;
    // Must equal the size of the matching array in TimedRun: AddGroup reads that many flags from
    // it, and Save reads one box for each flag.
    int count;
    int firstCaption;  // months and days count from 1
    int perRow;
    std::array<const char*, 3> buttonIds;  // 全选, 反选, 清除
    const char* unit;  // in each box's accessible name: "分钟 05"
    // Smallest number of digits in the accessible name, filled up with zeros on the left.
    int digits;
};

// The position here is the group number used by MaskOf, boxes_ and groupButtons_, so a new order
// must be made in all of them together.
constexpr std::array<GroupSpec, 4> kGroups = {{
    {"在每年的“月”", "monthsGroup", 12, 1, 12, {"monthsAll", "monthsInvert", "monthsClear"}, "月份", 1},
    {"在每月的“日”", "daysGroup", 31, 1, 16, {"daysAll", "daysInvert", "daysClear"}, "日期", 1},
    {"在每日的“时”", "hoursGroup", 24, 0, 12, {"hoursAll", "hoursInvert", "hoursClear"}, "小时", 2},
    {"在每时的“分”", "minutesGroup", 60, 0, 16, {"minutesAll", "minutesInvert", "minutesClear"}, "分钟", 2},
}};

// Returns the flags of one group and sets `size` to their number. The pointer leads into `run`
// itself, so writing through it changes the record, and it is valid only while that record lives.
// Any group other than 0 to 2 gives the minutes.
std::uint8_t* MaskOf(TimedRun& run, int group, std::size_t& size) {
    switch (group) {
        case 0: size = run.workMonth.size(); return run.workMonth.data();
        case 1: size = run.workDay.size(); return run.workDay.data();
        case 2: size = run.workHour.size(); return run.workHour.data();
        default: size = run.workMinute.size(); return run.workMinute.data();
    }
}

}  // namespace

// The record is filled before any widget is made, because the text fields, AddModeRow and AddGroup
// take their starting values from it.
TimedRunEditDialog::TimedRunEditDialog(const TimedRun* editing, MessagePort& messages,
                                                     QWidget* parent)
    : QDialog(parent), messages_(messages) {
    setWindowTitle("设置定时运行");
    if (editing) record_ = *editing;  // a new record: Loop, every flag clear, empty texts
    // The browse button calls this member at the moment of the click, so a function put in its
    // place after construction is used.
    pickFile = [this] { return PickFile(this); };
    auto* layout = new QGridLayout(this);

    command_ = new QLineEdit(Q(record_.commandOrApplication), this);
    command_->setObjectName("commandEdit");
    auto* browse = new QPushButton("浏览", this);
    browse->setObjectName("browseFile");
    // Keeps this button from becoming the dialog's default when it gets the focus; 保存 holds that
    // role.
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString path = pickFile();
        // An empty path leaves the typed command as it was.
        if (!path.isEmpty()) command_->setText(path);
    });
    title_ = new QLineEdit(Q(record_.title), this);
    title_->setObjectName("titleEdit");
    layout->addWidget(FieldLabel("命令/程序：", command_), 0, 0);
    layout->addWidget(command_, 0, 1, 1, 2);
    layout->addWidget(browse, 0, 3);
    layout->addWidget(FieldLabel("标题：", title_), 1, 0);
    layout->addWidget(title_, 1, 1, 1, 2);

    AddModeRow(layout);
    // The groups fill grid rows 3 to 6, between the mode in row 2 and the description in row 7.
    for (int group = 0; group < 4; ++group) AddGroup(layout, group);

    description_ = new QPlainTextEdit(Q(record_.description), this);
    description_->setObjectName("descriptionEdit");
    description_->setFixedHeight(50);
    layout->addWidget(FieldLabel("描述：", description_), 7, 0);
    layout->addWidget(description_, 7, 1, 1, 3);

    auto* save = new QPushButton("保存", this);
    save->setDefault(true);
    auto* cancel = new QPushButton("取消", this);
    cancel->setAutoDefault(false);
    // Goes to Save and not straight to accept, since Save may refuse the input and keep the dialog
    // open.
    connect(save, &QPushButton::clicked, this, &TimedRunEditDialog::Save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(save);
    bottom->addWidget(cancel);
    layout->addLayout(bottom, 8, 0, 1, 4);
}

// The index of a radio button is the value stored in workMode: 0 循环, 1 仅运行一次, 2 无效.
void TimedRunEditDialog::AddModeRow(QGridLayout* layout) {
    auto* modeRow = new QHBoxLayout;
    auto* modeGroup = new QButtonGroup(this);
    const char* modeTexts[] = {"循环", "仅运行一次", "无效"};
    const char* modeIds[] = {"repeatMode", "onceMode", "disabledMode"};
    for (int mode = 0; mode < 3; ++mode) {
        modes_[mode] = new QRadioButton(modeTexts[mode], this);
        modes_[mode]->setObjectName(modeIds[mode]);
        modeGroup->addButton(modes_[mode]);
        modeRow->addWidget(modes_[mode]);
        // A click sets the mode at once; an untouched record keeps the mode it came with.
        connect(modes_[mode], &QRadioButton::clicked, this, [this, mode] { record_.workMode = mode; });
    }
    modeRow->addStretch();
    // A mode outside 0 to 2 checks no button, and Save then keeps that value unless the user
    // clicks one. Checking a button from code emits no clicked signal, so this does not write to
    // the record.
    if (record_.workMode >= 0 && record_.workMode <= 2) modes_[record_.workMode]->setChecked(true);
    layout->addWidget(new QLabel("运行模式："), 2, 0);
    layout->addLayout(modeRow, 2, 1, 1, 3);
}

void TimedRunEditDialog::AddGroup(QGridLayout* layout, int group) {
    const char* actionTexts[] = {"全选", "反选", "清除"};
    const GroupSpec& spec = kGroups[group];
    auto* box = new QGroupBox(spec.caption, this);
    box->setObjectName(spec.id);
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(0);
    std::size_t size = 0;
    // Flags are indexed from 0 even where captions count from 1: the flag for day 31 is mask[30].
    const std::uint8_t* mask = MaskOf(record_, group, size);
    for (int i = 0; i < spec.count; ++i) {
        auto* check = new QCheckBox(QString::number(i + spec.firstCaption), box);
        // The box shows a bare number; a screen reader says what it counts.
        check->setAccessibleName(QString("%1 %2").arg(spec.unit).arg(i + spec.firstCaption, spec.digits, 10, QChar('0')));
        check->setChecked(mask[i] != 0);
        // Fills the grid row by row: minute 17 with 16 boxes a row lands in row 1, column 1.
        grid->addWidget(check, i / spec.perRow, i % spec.perRow);
        boxes_[group].push_back(check);
    }
    auto* actions = new QVBoxLayout;
    for (int action = 0; action < 3; ++action) {
        auto* button = new QPushButton(actionTexts[action], this);
        button->setObjectName(spec.buttonIds[action]);
        button->setAutoDefault(false);
        groupButtons_[group][action] = button;
        actions->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, group, action] {
            // Changes only the boxes; the record's flags are written in Save, so leaving by 取消
            // discards this.
            for (QCheckBox* check : boxes_[group])
                check->setChecked(action == 0 ? true : action == 1 ? !check->isChecked() : false);
        });
    }
    actions->addStretch();
    layout->addWidget(box, 3 + group, 0, 1, 3);
    layout->addLayout(actions, 3 + group, 3);
}

// Checks the input first and copies the fields into the record only if it passes, then closes the
// dialog as accepted.
void TimedRunEditDialog::Save() {
    const std::string command = command_->text().toStdString();
    const std::string title = title_->text().toStdString();
    if (const std::optional<std::string> error = CheckTimedRun(command, title)) {
        messages_.Fail(*error);  // the dialog stays open with everything typed
        return;
    }
    record_.commandOrApplication = command;
    record_.title = title;
    record_.description = description_->toPlainText().toStdString();
    for (int group = 0; group < 4; ++group) {
        std::size_t size = 0;
        std::uint8_t* mask = MaskOf(record_, group, size);
        // Stores plain 1 or 0, so any other nonzero flag that came with the record becomes 1.
        for (std::size_t i = 0; i < size; ++i) mask[i] = boxes_[group][i]->isChecked() ? 1 : 0;
    }
    accept();
}

TimedRunListDialog::TimedRunListDialog(TimedRunEditor& editor, MessagePort& messages, QWidget* parent)
    : QDialog(parent), editor_(editor) {
    setWindowTitle("定时运行列表");
    // Holds a reference to `messages`, which must therefore outlive this dialog. The result is a
    // copy, as the edit dialog ends with the call; a cancelled dialog gives no record.
    editRecord = [this, &messages](const TimedRun* editing) -> std::optional<TimedRun> {
        TimedRunEditDialog dialog(editing, messages, this);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.record();
    };
    auto* layout = new QHBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName("runList");
    list_->setAccessibleName("定时运行列表");
    list_->setMinimumSize(320, 230);
    layout->addWidget(list_);
    auto* column = new QVBoxLayout;
    const std::pair<const char*, const char*> buttons[] = {
        {"newButton", "新建"}, {"editButton", "编辑"}, {"pauseButton", "暂停"}, {"deleteButton", "删除"}};
    // The object names set here are the ids by which button() finds the buttons further down.
    for (const auto& [id, text] : buttons) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(id);
        button->setAutoDefault(false);
        column->addWidget(button);
    }
    column->addStretch();
    auto* run = new QPushButton("执行", this);
    run->setObjectName("runButton");
    run->setDefault(true);
    auto* cancel = new QPushButton("取消", this);
    cancel->setObjectName("cancelButton");
    cancel->setAutoDefault(false);
    column->addWidget(run);
    column->addWidget(cancel);
    layout->addLayout(column);
    // The record buttons start disabled and are enabled by the first selection.
    SetRecordButtons(false);
    Refill(std::nullopt);

    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        if (!list_->selectedItems().isEmpty()) SetRecordButtons(true);
    });
    connect(button("newButton"), &QPushButton::clicked, this, [this] {
        // A null argument asks for a new record; a cancelled dialog adds nothing.
        if (const std::optional<TimedRun> made = editRecord(nullptr)) editor_.AddTimedRun(*made);
        Refill(std::nullopt);
    });
    connect(button("editButton"), &QPushButton::clicked, this, [this] {
        const std::optional<TimedRun> shown = Selected();
        // The button can be enabled with no row selected, since a refill clears the selection but
        // leaves the buttons alone.
        if (!shown) return;
        // The editor gets its own copy: a reload while it is open replaces nothing under it.
        if (const std::optional<TimedRun> edited = editRecord(&*shown)) editor_.ReplaceTimedRun(*shown, *edited);
        Refill(std::nullopt);
    });
    connect(button("pauseButton"), &QPushButton::clicked, this, [this] {
        if (const std::optional<TimedRun> shown = Selected()) {
            editor_.PauseTimedRun(*shown);
            Refill(std::nullopt);
        }
    });
    connect(button("deleteButton"), &QPushButton::clicked, this, [this] {
        if (const std::optional<TimedRun> shown = Selected()) {
            editor_.DeleteTimedRun(*shown);
            Refill(std::nullopt);
        }
    });
    // 执行 and 取消 differ only in the dialog's result; 取消 takes back none of the changes already
    // handed to the editor.
    connect(run, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Gives null for an unknown id.
QPushButton* TimedRunListDialog::button(const char* id) const { return findChild<QPushButton*>(id); }

// Returns a copy, which stays valid when Refill replaces the snapshot.
std::optional<TimedRun> TimedRunListDialog::Selected() const {
    const int row = list_->currentRow();
    // The list can have a current row that is not selected, so both are checked.
    if (row < 0 || row >= static_cast<int>(shown_.size()) || list_->selectedItems().isEmpty()) return std::nullopt;
    return shown_[static_cast<std::size_t>(row)];
}

// The selected record is copied out before Refill reads the new list, then looked for there by
// value.
void TimedRunListDialog::Refresh() { Refill(Selected()); }

// After an action no row is selected; the record buttons stay as they are.
void TimedRunListDialog::Refill(const std::optional<TimedRun>& keepSelected) {
    // Without this, rebuilding the rows could emit itemSelectionChanged and enable the record
    // buttons.
    const QSignalBlocker quiet(list_);
    shown_ = editor_.CurrentTimedRuns();
    list_->clear();
    int selected = -1;
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        list_->addItem(Q(TimedRunRow(shown_[i])));
        // Among equal records the first one is selected: keeping B in A, B, B selects row 1. A
        // record that has changed since is not found, and nothing is selected.
        if (keepSelected && selected < 0 && shown_[i] == *keepSelected) selected = static_cast<int>(i);
    }
    list_->setCurrentRow(selected);
    if (selected < 0) list_->clearSelection();
}

// Needs the three buttons to exist already, as it uses the lookup's result unchecked.
void TimedRunListDialog::SetRecordButtons(bool enabled) {
    for (const char* id : {"editButton", "pauseButton", "deleteButton"}) button(id)->setEnabled(enabled);
}

}  // namespace varnholm
