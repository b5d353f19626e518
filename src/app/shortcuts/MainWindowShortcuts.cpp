// The two global shortcuts: the mute toggle and the switch to the next setting.
#include "app/main/MainWindow.h"

#include "app/dialogs/SwitchShortcutDialog.h"
#include "app/dialogs/MuteShortcutDialog.h"
#include "app/shortcuts/DesktopShortcutTexts.h"
#include "app/shortcuts/DesktopShortcuts.h"
#include "platform/keys/SessionKind.h"
#include "app/common/MessageBox.h"
#include "core/settings/SettingsModel.h"
#include "app/shortcuts/ShortcutMessages.h"
#include "app/shortcuts/ShortcutPress.h"
#include "app/texts/UiText.h"

#include <QComboBox>
#include <QTimer>
#include <cstdlib>

namespace levora {

namespace {
// At least this long between two switches while the combination is held.
constexpr uint32_t kSwitchRepeatMs = 1000;

bool InWaylandSession() {
    return KeysOfOtherProgramsHidden([](const char* name) { return std::getenv(name); });
}
} // namespace

void MainWindow::SetChangeShortcut(const std::string& text) {
    const Shortcut shortcut = TextToShortcut(text);
    ChangeShortcutKey = shortcut.Key;
    ChangeShortcutShift = shortcut.Shift;
    ChangeShortcutText = text;
    ShortcutsChanged();
}

void MainWindow::UpdateMuteShortcut() {
    const Shortcut shortcut =
        TextToShortcut(TrimBlanksAndControls(MuteShortcutText()).toStdString());
    MuteShortcutKey = shortcut.Key;
    MuteShortcutShift = shortcut.Shift;
    ShortcutsChanged();
}

QString MainWindow::MuteShortcutText() const {
    if (Dialogs_.MuteShortcut == nullptr) {
        return {}; // a window without its dialogs (the panel's own tests) has no shortcut
    }
    return Dialogs_.MuteShortcut->SelectedShortcut();
}

void MainWindow::ShowMuteShortcut(const std::string& text) {
    MuteShortcutShift = 0;
    MuteShortcutKey = 0;
    if (Dialogs_.MuteShortcut != nullptr) {
        Dialogs_.MuteShortcut->SelectShortcut(QString::fromStdString(text));
    }
    UpdateMuteShortcut();
}

bool MainWindow::AnyShortcutSet() const {
    return MuteShortcutKey != 0 || MuteShortcutShift != 0 || ChangeShortcutKey != 0 ||
           ChangeShortcutShift != 0;
}

void MainWindow::StartShortcutPoll() {
    ShortcutPollWanted = true;
    UpdateShortcutPoll();
}

void MainWindow::StopShortcutPoll() {
    ShortcutPollWanted = false;
    UpdateShortcutPoll();
}

void MainWindow::UpdateShortcutPoll() {
    // Without a shortcut there is nothing to look for: no ten wake-ups a second.
    if (ShortcutPollWanted && AnyShortcutSet()) {
        if (!HotKeyTimer->isActive()) {
            HotKeyTimer->start();
        }
    } else {
        if (Shortcut{MuteShortcutKey, MuteShortcutShift}.IsNone()) {
            MuteShortcutDown = false; // as the poll's next tick would have
        }
        HotKeyTimer->stop();
    }
}

void MainWindow::ShortcutsChanged() {
    UpdateShortcutPoll();
    if (!InWaylandSession()) {
        return; // the key poll sees every program's keys
    }
    if (Services_.Shortcuts == nullptr) {
        NoteShortcutSessionLimit();
        return;
    }
    if (!Desktop) {
        Desktop = std::make_unique<DesktopShortcuts>(
            *Services_.Shortcuts,
            DesktopShortcuts::Events{.Unavailable = [this] { NoteShortcutSessionLimit(); },
                                     .Refused = [this] { NoteDesktopRefusal(); }});
    }
    if (Desktop->CurrentState() == DesktopShortcuts::State::Unavailable) {
        NoteShortcutSessionLimit();
        return;
    }
    // Start-up and a setting switch change both shortcuts in one go: the
    // desktop is asked once, with both.
    if (!DesktopRequestPending) {
        DesktopRequestPending = true;
        QTimer::singleShot(0, this, &MainWindow::RequestDesktopShortcuts);
    }
}

void MainWindow::RequestDesktopShortcuts() {
    DesktopRequestPending = false;
    Desktop->Request(TrimBlanksAndControls(MuteShortcutText()).toStdString(), ChangeShortcutText);
}

void MainWindow::NoteDesktopRefusal() {
    if (DesktopRefusalNoted) {
        return;
    }
    DesktopRefusalNoted = true;
    QTimer::singleShot(0, this, [this] {
        ShowWarningBox(this, "%s",
                       Localized(TextById(DesktopShortcutTexts, "Refused")).toUtf8().constData());
    });
}

void MainWindow::NoteShortcutSessionLimit() {
    if (SessionLimitNoted || !AnyShortcutSet()) {
        return;
    }
    SessionLimitNoted = true;
    // Told from the event loop, not from inside start-up or a dialog.
    QTimer::singleShot(0, this, [this] {
        ShowWarningBox(this, "%s", Localized(ShortcutMessageTexts[0]).toUtf8().constData());
    });
}

void MainWindow::HotKeyTimerTimer() {
    // Where the desktop has bound the shortcuts it reports them; otherwise the keyboard is read.
    const auto pressed = [this](const Shortcut& shortcut, DesktopShortcuts::Id id) {
        if (Desktop && Desktop->CurrentState() == DesktopShortcuts::State::Bound) {
            return Desktop->TakePress(id);
        }
        return IsShortcutDown(*Services_.Keys, shortcut);
    };
    bool muteFired = false;
    const Shortcut mute{MuteShortcutKey, MuteShortcutShift};
    if (mute.IsNone()) {
        MuteShortcutDown = false;
    } else {
        const bool down = pressed(mute, DesktopShortcuts::Id::Mute);
        const bool newlyDown = down && !MuteShortcutDown;
        MuteShortcutDown = down;
        if (newlyDown) {
            MuteChkabelClick(); // toggles, applies, stores and saves like the MUTE mark
            muteFired = true;
        }
    }

    const Shortcut change{ChangeShortcutKey, ChangeShortcutShift};
    if (!change.IsNone() && pressed(change, DesktopShortcuts::Id::Switch)) {
        const Tick now = Services_.Tick();
        if (!WithinMs(now, LastSwitchTick, kSwitchRepeatMs)) {
            LastSwitchTick = now;
            const int32_t next =
                GlobalSettings.CurrentSetting > 3 ? 0 : GlobalSettings.CurrentSetting + 1;
            SelectSetting(next, true);
            // Stores the state now shown, the present InTray included, into the new slot.
            SelectSetting(GlobalSettings.CurrentSetting, true);
            if (InTray) {
                UpdateTrayIcon();
            }
            return;
        }
    }

    // The icon waits one tick after a mute toggle.
    if (!muteFired && InTray) {
        UpdateTrayIcon();
    }
}

} // namespace levora
