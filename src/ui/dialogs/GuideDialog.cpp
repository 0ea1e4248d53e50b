/*
 * Shows a built-in HTML guide in a scrollable text view with a single close button. The text is
 * compiled into the program as one UTF-8 literal, so opening the guide reads no file and needs no
 * network.
 */
#include "ui/dialogs/GuideDialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace varnholm {

// The pointer refers to a string literal and stays valid for the program's whole run; callers must
// not free it. The raw string ends at the first closing parenthesis followed directly by a double
// quote, so the guide's text must not contain that pair.
const char* GuideHtml() {
    return R"(<h3>Ombrel 使用说明</h3>
<p><b>键盘一样的启动板。</b>上面一排是 F1～F12 十二个单元格；下面有十页，每页 34 个单元格，
排列和键盘的字母区一样（Q W E R …、A S D F …、Z X C V …）。</p>
<h4>打开</h4>
<ul>
<li>单击单元格，或在窗口里按它对应的键（F1～F12、字母和符号键）。</li>
<li>按 1～9、0 切换到第 1～10 页。</li>
<li>给单元格设了热键（右键 → 修改资料和热键）之后，窗口不在前台时也能按热键打开它。</li>
</ul>
<h4>填入单元格</h4>
<ul>
<li>右键单击单元格，选“添加应用程序”，从已安装的程序里挑一个（可以输入名称或拼音首字母）。</li>
<li>或选“关联文件”“关联目录”“关联网址”，或“修改资料和热键”直接填写目标（程序、文件、文件夹、网址，也可以是程序名加参数）。</li>
<li>打开“拖拽模式”后，可以把文件从文件管理器拖到单元格上，也可以把一个单元格拖到另一个单元格上移动它。</li>
<li>剪切、复制、粘贴、清除也在右键菜单里；右键单击页签可以给页面起名字。</li>
</ul>
<h4>呼出和隐藏</h4>
<ul>
<li>按界面呼出热键（默认 Ctrl+`，在“设置 → 快捷键设置”里更改），或单击托盘图标。</li>
<li>按 Esc，或点到别的程序，窗口就收起来；打开一个单元格之后也会收起。</li>
<li>没有托盘的桌面上，也可以运行命令 <code>varnholm --show</code> 叫回窗口。</li>
</ul>
<h4>搜索</h4>
<ul>
<li>按 Tab 键进入搜索框，输入几个字母或拼音首字母，就会列出匹配的单元格和已安装的程序；
上下键选择，回车打开，Shift+回车显示单元格所在的页。</li>
<li>没有匹配时按回车，用左边选中的搜索引擎在网上搜索（单击搜索图标可以换搜索引擎）。</li>
</ul>
<h4>定时运行</h4>
<p>“小工具 → 定时运行”可以按月、日、时、分定时打开程序或文件，也可以只运行一次。</p>
<h4>Wayland 和 GNOME</h4>
<p>在 GNOME 上，程序会询问是否把热键添加到 GNOME 的键盘快捷键里；被 GNOME 自己占用的组合会告诉你。
在 sway、i3、Hyprland 上，可用 <code>varnholm --print-bindings sway</code>（或 i3、hyprland）生成配置行。</p>
<h4>设置文件</h4>
<p>设置保存在程序所在文件夹的 shortcuts.xml 和 timeExecutes.xml 里；程序所在文件夹不可写时，保存在
~/.config/Varnholm。用文本编辑器修改这两个文件，程序会自动读入。</p>)";
}

GuideDialog::GuideDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("使用说明");
    auto* layout = new QVBoxLayout(this);
    auto* text = new QTextBrowser(this);
    text->setAccessibleName("使用说明");
    text->setHtml(QString::fromUtf8(GuideHtml()));
    text->setMinimumSize(560, 460);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(this);
    // The reject role makes a click emit the box's rejected signal, which the next connection
    // turns into closing the dialog.
    buttons->addButton("关闭", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // With the focus in the text, the arrow and page keys scroll the guide at once.
    text->setFocus();
}

}  // namespace varnholm
