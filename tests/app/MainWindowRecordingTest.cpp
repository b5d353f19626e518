/*
 * Tests the record control of the main window. A left click on the round mark or on its label
 * starts and stops a recording, and right clicks are ignored. A stopped recording is offered
 * through the save dialog, which the fixture answers through askRecordingFileName. XDG_CACHE_HOME
 * points into a folder of the test's own, so a recording kept without a chosen name lands under
 * its levora/recordings. The expected file sizes are 46 bytes plus 22048 for each delivered block.
 */
#include "MainWindowFixture.h"
#include "ModalAnswer.h"
#include "TemporaryFolder.h"
#include "app/controls/BlendedLabel.h"
#include "app/controls/CircleMark.h"
#include "platform/recording/posix/PosixRecordingFolder.h"

#include <QMessageBox>

#include <cstdlib>
#include <filesystem>

namespace levora::testing {
namespace {

// The idle colour is cyan and the recording colour is red; the AI control in the panel tests uses
// the same pair.
const QColor kIdle{0, 227, 227};
const QColor kRecording{255, 60, 60};

// The main window with its spool folder in a folder of the test's own, and a
// save dialog that answers with the names the test gives.
class MainFormRecording : public MainWindowFixture {
protected:
    // The variable is set before the fixture's SetUp, so every window the test starts later sees
    // the test's cache folder; the last argument 1 overwrites any value already there.
    void SetUp() override {
        ::setenv("XDG_CACHE_HOME", cache.Path().c_str(), 1);
        MainWindowFixture::SetUp();
        // The save dialog is answered by this function. It notes whether a restart was under way
        // at the moment of asking and returns whatever answer holds at that time.
        askRecordingFileName = [this](QWidget*) {
            asked.push_back(form->IsRestarting());
            return answer;
        };
    }
    // The fixture tears down first, so the window is gone before the cache variable is removed.
    void TearDown() override {
        MainWindowFixture::TearDown();
        ::unsetenv("XDG_CACHE_HOME");
    }
    CircleMark* RecBtn() { return form->findChild<CircleMark*>(QStringLiteral("RecBtn")); }
    BlendedLabel* RecLbl() { return form->findChild<BlendedLabel*>(QStringLiteral("RecLbl")); }
    void ExpectRecControl(const QColor& color) {
        EXPECT_EQ(RecBtn()->BrushColor(), color);
        EXPECT_EQ(RecLbl()->FontColor(), color);
    }
    std::string Saved() const { return saved.Path() + "/take.wav"; }

    TemporaryFolder cache;
    TemporaryFolder saved;
    QString answer;
    std::vector<bool> asked; // one entry per save dialog: was a restart under way?
};

// Right clicks change nothing, both before and during a recording. Two blocks are delivered while
// recording, so the saved file is 46 + 2 * 22048 bytes, and exactly one dialog was asked.
TEST_F(MainFormRecording, LeftClicksStartAndStopRightClicksDoNothing) {
    StartForm();
    answer = QString::fromStdString(Saved());
    ExpectRecControl(kIdle);
    emit RecBtn()->MouseDown(Qt::RightButton);
    EXPECT_FALSE(form->IsRecording());
    ExpectRecControl(kIdle);

    emit RecLbl()->MouseDown(Qt::LeftButton);
    EXPECT_TRUE(form->IsRecording());
    ExpectRecControl(kRecording);
    DeliverBlock();
    DeliverBlock();
    emit RecBtn()->MouseDown(Qt::RightButton);
    EXPECT_TRUE(form->IsRecording());

    emit RecBtn()->MouseDown(Qt::LeftButton);
    EXPECT_FALSE(form->IsRecording());
    ExpectRecControl(kIdle);
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(std::filesystem::file_size(Saved()), 46U + 2 * 22048);
}

// A device restart stops the recording. The save dialog is only offered once the restart is over,
// so asked[0] must be false, and the file holds the single block delivered before it.
TEST_F(MainFormRecording, ARestartDuringARecordingOffersItOnceTheRestartIsOver) {
    StartForm();
    answer = QString::fromStdString(Saved());
    emit RecBtn()->MouseDown(Qt::LeftButton);
    DeliverBlock();
    form->GrpRestartDeviceMenuClick();
    EXPECT_FALSE(form->IsRecording());
    ExpectRecControl(kIdle);
    ASSERT_TRUE(RunEventsUntil([this] { return !asked.empty(); }, 2000));
    EXPECT_FALSE(asked[0]) << "offered in the middle of the restart";
    EXPECT_EQ(std::filesystem::file_size(Saved()), 46U + 22048);
}

// No answer is set here. Ending the program while recording asks no dialog. The next start tells
// where the recording was kept in a message box, and the box is accepted by the modal handler.
TEST_F(MainFormRecording, EndingWhileRecordingKeepsTheRecordingAndTheNextStartSaysWhere) {
    StartForm();
    emit RecBtn()->MouseDown(Qt::LeftButton);
    DeliverBlock();
    form->EndBtnClick();
    form.reset();
    EXPECT_TRUE(asked.empty());

    QString told;
    AnswerNextModal([&told](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            told = box->text();
            box->accept();
        }
    });
    StartForm();
    ASSERT_TRUE(RunEventsUntil([&told] { return !told.isEmpty(); }, 2000));
    const std::string folder = cache.Path() + "/levora/recordings";
    // The kept path is taken from the last line of the box's text, and it must sit in the cache
    // folder under a name starting with recording-.
    const std::string kept = told.split(QLatin1Char('\n')).last().toStdString();
    EXPECT_TRUE(kept.starts_with(folder + "/recording-")) << kept;
    EXPECT_EQ(std::filesystem::file_size(kept), 46U + 22048);
}

// The end of the session arrives from inside the dialog, and the dialog returns an empty name. The
// recording must still be kept as the only file in the folder, under a name starting with
// unsaved-.
TEST_F(MainFormRecording, AnEndOfSessionDuringTheSaveDialogKeepsTheRecording) {
    askRecordingFileName = [this](QWidget*) {
        form->EndSession(); // arrives while the dialog is open, which it closes
        return QString();
    };
    StartForm();
    emit RecBtn()->MouseDown(Qt::LeftButton);
    DeliverBlock();
    emit RecBtn()->MouseDown(Qt::LeftButton);
    const std::string folder = cache.Path() + "/levora/recordings";
    std::filesystem::path kept;
    // The folder is polled until a file whose name starts with unsaved- shows up; kept holds its
    // path.
    const auto keptOne = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().filename().string().starts_with("unsaved-")) {
                kept = entry.path();
            }
        }
        return !kept.empty();
    };
    ASSERT_TRUE(RunEventsUntil(keptOne, 2000));
    EXPECT_EQ(FilesIn(folder), 1U);
    EXPECT_EQ(std::filesystem::file_size(kept), 46U + 22048);
}

} // namespace
} // namespace levora::testing
