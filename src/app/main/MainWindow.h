#pragma once

#include "app/graphs/BandColumnsGraph.h"
#include "app/recording/SaveRecording.h"
#include "core/audio/StereoSampleBlock.h"
#include "core/common/Tick.h"
#include "core/levelling/LevellingSession.h"
#include "core/volume/MasterVolume.h"
#include "core/volume/VolumeHistory.h"
#include "platform/desktop/DesktopOpener.h"
#include "platform/display/Compositor.h"
#include "app/menus/HelpPage.h"
#include "platform/keys/KeyState.h"
#include "platform/outputs/OutputWatch.h"
#include "platform/recording/RecordingFolder.h"
#include "platform/shortcuts/GlobalShortcuts.h"
#include "platform/tray/TrayIcon.h"

#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QPushButton;
class QTimer;

namespace levora {

class BlendedLabel;
class BlendedPaintBox;
class CircleMark;
class CaptureDevice;
class DesktopShortcuts;
class ForcedVolumeDialog;
class AboutBox;
class LoudnessDialog;
class MuteShortcutDialog;
class SilentTimeDialog;
class VolumeRangeDialog;
class SwitchShortcutDialog;

// The main window: owns every long-lived object of the program and runs the
// start-up and shutdown sequences, the per-block pipeline and the capture.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // What the platform hands the window: the process entry chooses the back end;
    // tests pass fakes.
    struct Services {
        std::function<std::unique_ptr<CaptureDevice>()> MakeStereoMixerDevice;
        std::function<std::unique_ptr<CaptureDevice>()> MakeLoopbackDevice;
        // Where the devices spool recordings; one kept at the last end is announced.
        std::shared_ptr<RecordingFolder> Recordings;
        std::unique_ptr<MasterVolume> Volume; // required
        TickSource Tick = SystemTick;
        // Driven: a test runs the volume thread's cycles on its own clock.
        GlideCycles Glide = GlideCycles::OwnThread;
        std::unique_ptr<KeyState> Keys;
        // The desktop's global shortcuts, used where the session hides other
        // programs' keys (Wayland); none: only Levora's own keys count there.
        std::unique_ptr<GlobalShortcuts> Shortcuts;
        std::unique_ptr<TrayIcon> Tray;
        // The default output and what plays into it; none: no setting follows a
        // device and no program holds the volume.
        std::unique_ptr<OutputWatch> Outputs{};
        std::unique_ptr<DesktopOpener> Opener = MakeSystemDesktopOpener();
        CompositorCheck CompositorRunning = [] { return false; };
        // Where to save a recording; the empty text when the user cancels.
        AskSaveFileName AskRecordingFileName = AskWavFileName;
        // Where the Help item looks for the help pages.
        QStringList HelpFolders = HelpFoldersBeside(QCoreApplication::applicationDirPath());
    };

    // The dialogs the menus open; the process entry creates them and keeps
    // them for the whole run. The mute dialog's list holds the current
    // setting's mute shortcut, so it is handed over before the first show.
    struct Dialogs {
        ForcedVolumeDialog* ForcedVolume = nullptr;
        AboutBox* About = nullptr;
        LoudnessDialog* Loudness = nullptr;
        MuteShortcutDialog* MuteShortcut = nullptr;
        SilentTimeDialog* SilentTime = nullptr;
        VolumeRangeDialog* VolumeRange = nullptr;
        SwitchShortcutDialog* SwitchShortcut = nullptr;
    };
    void SetDialogs(const Dialogs& dialogs);

    explicit MainWindow(Services services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Close requests.
    void EndBtnClick();       // the exit commands: close for good
    void EndPopupMenuClick(); // the tray menu's exit: store the window state first
    void EndSession();        // end of the desktop session, SIGTERM, SIGINT, SIGHUP

    // Sound source commands of both pop-up menus.
    void GrpSoundSourceTypeMenuClick(); // the submenu opens: mark the active source
    void GrpStereoMixerMenuClick();
    void GrpLoopBackMenuClick();
    void GrpRestartDeviceMenuClick();

    // Pop-up menus: captions and marks set as they open, and their commands.
    void PopupMenuPopup();
    void GraphPopupMenuPopup();
    void DispLevoraMenuClick();
    void DoVolumeControlMenuClick();
    void MuteMenuClick();
    void MuteShortcutTrayMenuClick();
    void ChangeShortCutMenuClick();
    void ChangeSettingNameBtnClick();
    void GrpTopMostMenuClick();
    void LoudnessSettingMenuClick();
    void ForceVolCtrlMenuClick();
    void VolumeAreaCorrectionSettingMenuClick();
    void SilentAvgVolMenuClick();
    void NormalWaveViewMenuClick();
    void VolumeAdjustWaveViewMenuClick();
    void DispLogarithmicVolumeMenuClick();
    void LevoraHelpMenuClick();
    void LevoraMenuClick();
    void VersionMenuClick();

    // Keyboard shortcuts.
    void SetChangeShortcut(const std::string& text);
    void UpdateMuteShortcut();
    void HotKeyTimerTimer();

    // Tray.
    bool IsInTray() const { return InTray; }
    // A second start of Levora asks for the window: out of the tray, to the front.
    void BringToFront();
    QMenu* TrayMenu() const { return PopupMenu; }
    QMenu* GraphMenu() const { return GraphPopupMenu; }

    // The REC control: a left click starts a recording, the next one stops it
    // and offers it for saving.
    void RecBtnMouseDown(Qt::MouseButton button);
    bool IsRecording() const { return RecordingOn; }

    // The setting buttons, shared with the menus' setting items.
    void S1MenuClick();
    void S2MenuClick();
    void S3MenuClick();
    void S4MenuClick();
    void S5MenuClick();

    // Read by tests and by other parts of the window.
    const LevellingSession& Levelling() const { return Levelling_; }
    LevellingSession& Levelling() { return Levelling_; }
    bool IsDisplayActive() const { return DisplayActive; }
    bool IsRestarting() const { return Restarting; }
    bool IsPollingShortcuts() const; // HotKeyTimer runs
    const QAction* LoopBackMenuItem() const { return LoopBackMenu; }
    const QAction* StereoMixerMenuItem() const { return StereoMixerMenu; }
    const VolumeHistoryState& VolumeHistory() const { return VolumeHistory_; }
    const BlendedLabel* VolumeLabelWidget() const { return VolumeLabel; }
    const BlendedLabel* DbLabelWidget() const { return dBLabel; }
    const BlendedLabel* BreakerLamp() const { return BreakerStatusLabel; }
    int32_t TargetLevelDb() const { return TargetDb; }
    int32_t DownSpeed() const { return DownSpeedValue; }
    int32_t UpSpeed() const { return UpSpeedValue; }
    bool VolumeControlOn() const { return VolumeControlTag != 0; }
    bool MuteOn() const { return MuteTag != 0; }
    int32_t MeterLevels(int channel) const { return LevelMeter[static_cast<size_t>(channel)]; }
    const QImage& SpectrumImage() const { return SpectrumBitmap; }
    const QImage& VolumeImage() const { return VolumeBitmap; }
    const QImage& WaveImage() const { return WaveBitmap; }
    const QImage& LevelImage() const { return LRBitmap; }
    CaptureDevice* ActiveCaptureDevice() const { return ActiveDevice; }
    // The default output and its streams as last reported, and the programs
    // left alone that play now (the volume is held while there are any).
    const OutputState& Output() const { return Output_; }
    const std::vector<std::string>& HeldFor() const { return HeldFor_; }
    // The capture watch's tick; a test on a simulated clock runs it itself.
    void DeviceCheckTimerTimer();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Marks work that lets events through and must not have the window closed under it.
    struct BusyScope {
        explicit BusyScope(MainWindow& form);
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;
        MainWindow& Form;
    };

    // Lifecycle.
    void FormCreate();
    void CreateControls();
    void CreateGraphBoxes();
    void CreateSettingButtons();
    void CreateMarksAndButtons();
    void CreateBars();
    void CreateCaptions();
    void ConnectPanel();
    void ConnectDragging(BlendedLabel* label);
    void FormShow();
    void ShowAfterTimerTimer();
    bool FormCloseQuery();
    void FormClose();

    // Block pipeline: the levelling, then what it shows.
    void ProcessBlock(CaptureDevice* sender, int32_t count, ChannelPair channels);
    LevellingSettings CurrentLevellingSettings() const;
    void DrawWave(int32_t count, const LevelledBlock& block);
    void UpdateVolumeGraph(const LevelledBlock& block, int32_t restedBlocks);
    void DrawSpectrum(const LevelledBlock& block);
    void DrawLevelMeter(const LevelledBlock& block);
    // The window is on the screen (not in the tray, hidden or minimised), so what
    // is drawn into its graphs can be seen.
    bool GraphsCanBeSeen() const;
    void ShowDecision(const LevelledBlock& block);

    // Master volume.
    void ShowVolume();
    void SetBreakerColor(uint32_t vclColor);

    // Settings shown by the window.
    void SelectSetting(int32_t index, bool store);
    void UpdateVolumeControlMark();
    void ApplyMute();
    void UpdateDbLabel();
    void ApplyTopMost();
    void StoreWindowState();
    void ShowSpeedBars();
    void ShowAiColor(bool aiOn);

    // Control panel handlers.
    void SwitchToSetting(int32_t index);
    void VolumeControlLabelClick();
    void MuteChkabelClick();
    void dBPlusLabelClick();
    void dBMinusLabelClick();
    void StepTarget(BlendedLabel* button, int32_t change);
    void DownSpeedDownLabelClick();
    void DownSpeedUpLabelClick();
    void UpSpeedDownLabelClick();
    void UpSpeedUpLabelClick();
    void VolumeDownLabelClick();
    void VolumeUpLabelClick();
    void AIBtnMouseDown(Qt::MouseButton button);
    void ControlMouseEnter(BlendedLabel* sender);
    void ControlMouseLeave(BlendedLabel* sender);
    void MouseDown(Qt::MouseButton button);
    void StoreAndSave();

    // Menus.
    void CreateMenus();
    QAction* MenuItem(const char* name) const;
    void ShowSettingItems(const char* prefix);
    void OpenOrTell(const QUrl& url, const char* failureTextId);
    void ShowOutputSettingMenu(QMenu* menu);
    void ShowLeaveAloneMenu(QMenu* menu);

    // The default output and the programs left alone.
    void StartOutputWatch();
    void OutputChanged(const OutputState& state);
    void FollowOutput();
    void UpdateHold();
    QString HoldText() const;

    // Keyboard shortcuts.
    QString MuteShortcutText() const;
    void ShowMuteShortcut(const std::string& text);
    void NoteShortcutSessionLimit();
    void ShortcutsChanged();
    bool AnyShortcutSet() const;
    // The key poll runs while capture runs and a shortcut is set; these say
    // whether capture runs.
    void StartShortcutPoll();
    void StopShortcutPoll();
    void UpdateShortcutPoll();
    void RequestDesktopShortcuts();
    void NoteDesktopRefusal();

    // Tray.
    void CreateTrayIcons();
    void UpdateTrayIcon();
    // The shortcut poll refreshes the tray icon on its ticks; without it the icon
    // follows the volume and the setting when they change.
    void RefreshTrayIcon();
    void GoToTray(const QIcon& icon, const QString& tip);
    void TrayCheckTimerTimer();
    void RestoreFromTray(bool store);
    void ApplicationMinimize();
    void TrayIconLeftPress();
    void IconEndTimerTimer();

    // Capture.
    void StartFirstCapture();
    void InstallBlockHandler();
    bool StartCapture();
    bool StopCapture();
    void RebootTimerTimer();
    void RestartCaptureOn(CaptureDevice* device);
    void SwitchSource(CaptureDevice* device, int32_t soundSourceType);
    void ResumeAfterSourceCommand();

    // Recording.
    void SetRecControlColor(const QColor& color);
    void FinishRecordingAndOfferSave();
    void EndRecordingForRestart();
    void OfferRecordingAfterRestart();
    void KeepRecordingAtExit();
    void AnnounceKeptRecordings();

    Services Services_;

    // Controls (children of the window).
    QWidget* BottomPanel = nullptr;
    QPushButton* EndBtn = nullptr;
    BlendedPaintBox* PaintBoxEx1 = nullptr; // backdrop of the upper area
    BlendedPaintBox* LRPaintBox = nullptr;
    BlendedPaintBox* SpectrumPaintBox = nullptr;
    BlendedPaintBox* FreqBox = nullptr; // backdrop of the frequency captions
    BlendedPaintBox* VolumePaintBox = nullptr;
    BlendedPaintBox* WavePaintBox = nullptr;
    std::array<BlendedLabel*, 5> SettingLabels{};
    BlendedLabel* dBMinusLabel = nullptr;
    BlendedLabel* dBLabel = nullptr;
    BlendedLabel* dBPlusLabel = nullptr;
    BlendedLabel* VolumeControlLabel = nullptr;
    BlendedLabel* MuteChkabel = nullptr;
    CircleMark* RecBtn = nullptr;
    BlendedLabel* RecLbl = nullptr;
    CircleMark* AIBtn = nullptr;
    BlendedLabel* AILbl = nullptr;
    BlendedLabel* VolumeDownLabel = nullptr;
    BlendedLabel* VolumeLabel = nullptr;
    BlendedLabel* VolumeUpLabel = nullptr;
    BlendedLabel* BreakerStatusLabel = nullptr;
    BlendedLabel* DownSpeedDownLabel = nullptr;
    BlendedLabel* DownSpeedLabel = nullptr;
    BlendedLabel* DownSpeedUpLabel = nullptr;
    BlendedLabel* UpSpeedDownLabel = nullptr;
    BlendedLabel* UpSpeedLabel = nullptr;
    BlendedLabel* UpSpeedUpLabel = nullptr;
    BlendedLabel* Label16K = nullptr;
    // Opened by a right button press on a graph.
    QMenu* GraphPopupMenu = nullptr;

    // Timers.
    QTimer* ShowAfterTimer = nullptr;
    QTimer* HotKeyTimer = nullptr;
    QTimer* DeviceCheckTimer = nullptr;
    QTimer* RebootTimer = nullptr;
    QTimer* IconEndTimer = nullptr;
    QTimer* TrayCheckTimer = nullptr; // while in the tray: has a tray come or gone?

    // The tray menu, and the dialogs both menus open.
    QMenu* PopupMenu = nullptr;
    Dialogs Dialogs_;

    // Sound source items; the pop-up menus hold them.
    QAction* StereoMixerMenu = nullptr;
    QAction* LoopBackMenu = nullptr;
    QAction* GrpStereoMixerMenu = nullptr;
    QAction* GrpLoopBackMenu = nullptr;

    // Off-screen images of the graphs.
    QImage SpectrumBitmap, VolumeBitmap, WaveBitmap, LRBitmap;
    // The backgrounds of the spectrum and level boxes, painted once: they do not
    // change while the program runs, and each block only copies them.
    QImage SpectrumBackground, LRBackground;

    // The levelling loop the window drives and shows.
    LevellingSession Levelling_;
    uint32_t LastSwitchTick = 0;
    uint16_t MuteShortcutKey = 0;
    uint16_t MuteShortcutShift = 0;
    uint16_t ChangeShortcutKey = 0;
    uint16_t ChangeShortcutShift = 0;
    // The mute shortcut toggles once per press: it waits for the release.
    bool MuteShortcutDown = false;
    bool ShortcutPollWanted = false;
    bool SessionLimitNoted = false;
    // Where other programs' keys are hidden (Wayland), the desktop binds the shortcuts.
    std::unique_ptr<DesktopShortcuts> Desktop;
    std::string ChangeShortcutText;
    bool DesktopRequestPending = false;
    bool DesktopRefusalNoted = false;

    // The current setting as the window shows it.
    int32_t VolumeControlTag = 0; // VOL-CTRL mark
    int32_t MuteTag = 0;          // MUTE mark
    int32_t TargetDb = 0;
    int32_t DownSpeedValue = 0;
    int32_t UpSpeedValue = 0;
    int32_t FftWindowType = 0;
    std::array<std::string, 5> SettingNamesJa, SettingNamesEn;

    // Window state.
    std::array<QIcon, 12> TrayIcons;
    bool InTray = false;
    // Without a tray the window is minimised to the task bar in its stead
    // (InTray is set all the same); it must never be hidden with no way back.
    bool MinimizedForTray = false;
    bool TopMost = false;
    bool ExitRequested = false;
    bool DisplayActive = false;
    bool Shown = false;
    bool InFormShow = false;
    int Busy = 0;              // depth of work that lets events through
    bool PendingClose = false; // an end was asked for while busy
    bool Closed = false;
    bool RecordingOn = false;
    bool RecordingAwaitsSave = false; // ended by a restart, not yet offered
    bool RecordingInDialog = false;   // being offered for saving
    CaptureDevice* RecordingDevice = nullptr;
    bool Restarting = false;

    // What the graphs show of the blocks.
    VolumeHistoryState VolumeHistory_;
    std::array<int32_t, 2> LevelMeter{72, 72};
    PeakHoldTable PeakHold{};

    // The default output as last reported; the last device whose bound setting
    // was looked up (a server restart that brings it back changes nothing).
    OutputState Output_;
    std::string FollowedSink;
    bool FollowPending = false;
    std::vector<std::string> HeldFor_;

    // Capture.
    std::unique_ptr<CaptureDevice> StereoMixerDevice;
    std::unique_ptr<CaptureDevice> LoopbackDevice;
    CaptureDevice* ActiveDevice = nullptr;
};

} // namespace levora
