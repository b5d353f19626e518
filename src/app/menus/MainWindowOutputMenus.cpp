// The submenus of both pop-up menus for the default output device and the
// programs left alone, filled afresh each time a menu opens.
#include "app/main/MainWindow.h"

#include "app/menus/MenuTexts.h"
#include "core/settings/SettingsModel.h"

#include <QAction>
#include <QMenu>

namespace levora {

namespace {
// Names from the sound server are shown as they are: an ampersand is no accelerator.
QString AsMenuText(const std::string& name) {
    // For example, a device called "Bass & Treble" becomes "Bass && Treble", which Qt shows with a
    // single ampersand.
    return QString::fromStdString(name).replace(u'&', QStringLiteral("&&"));
}

QString OutputText(const char* id) {
    return Localized(TextById(OutputTexts, id));
}
} // namespace

// Rebuilds the submenu on each opening. Without a known sink it is disabled under a generic title.
// Otherwise its title uses the device's description, or the sink name when that is empty, and it
// lists one checkable item per setting slot, checked where BoundSetting reports that slot for the
// sink.
void MainWindow::ShowOutputSettingMenu(QMenu* menu) {
    menu->clear();
    const std::string& sink = Output_.Sink;
    const bool known = !sink.empty();
    menu->menuAction()->setEnabled(known);
    if (!known) {
        menu->setTitle(OutputText("NoOutputSettingMenu"));
        return;
    }
    const std::string& name = Output_.Description.empty() ? sink : Output_.Description;
    menu->setTitle(OutputText("OutputSettingMenu").arg(AsMenuText(name)));
    const std::optional<std::int32_t> bound = BoundSetting(GlobalSettings.OutputBindings, sink);
    for (size_t i = 0; i < SettingLabels.size(); ++i) {
        QAction* item = menu->addAction(SettingCaption(i));
        item->setCheckable(true);
        item->setChecked(bound == static_cast<std::int32_t>(i));
        // sink, name and i are captured by value, so an item keeps acting on the device shown when
        // the menu was built, even if Output_ changes before the click.
        connect(item, &QAction::triggered, this, [this, sink, name, i] {
            ToggleBinding(GlobalSettings.OutputBindings, sink, name, static_cast<std::int32_t>(i));
            SaveSettings();
        });
    }
}

void MainWindow::ShowLeaveAloneMenu(QMenu* menu) {
    menu->clear();
    menu->setTitle(OutputText("LeaveAloneMenu"));
    // The list first, each entry checked: unchecking removes it.
    for (const std::string& program : GlobalSettings.LeftAlonePrograms) {
        QAction* item = menu->addAction(AsMenuText(program));
        item->setCheckable(true);
        item->setChecked(true);
        connect(item, &QAction::triggered, this, [this, program] {
            // std::erase removes every entry equal to the program, and only then do SaveSettings
            // and UpdateHold run.
            std::erase(GlobalSettings.LeftAlonePrograms, program);
            SaveSettings();
            UpdateHold();
        });
    }
    const std::vector<std::string> playing =
        PlayingNotLeftAlone(GlobalSettings.LeftAlonePrograms, Output_.Streams);
    // The separator goes in only when both parts have entries; the menu is empty only when both
    // are empty, and then shows one disabled line.
    if (!playing.empty() && !GlobalSettings.LeftAlonePrograms.empty()) {
        menu->addSeparator();
    }
    for (const std::string& program : playing) {
        QAction* item = menu->addAction(OutputText("LeaveAlone").arg(AsMenuText(program)));
        connect(item, &QAction::triggered, this, [this, program] {
            GlobalSettings.LeftAlonePrograms.push_back(program);
            SaveSettings();
            UpdateHold();
        });
    }
    if (menu->isEmpty()) {
        menu->addAction(OutputText("NothingPlays"))->setEnabled(false);
    }
}

} // namespace levora
