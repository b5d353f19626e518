/*
 * Tests OfferToSaveRecording against a capture device whose spool file lives in a temporary
 * folder. SetUp records one take of 400 bytes through the fake capture line. Answers stands in for
 * the save dialog, handing out a queue of names and counting each time it is asked. One test makes
 * the first save fail and checks the error box and the second ask; the other cancels and checks
 * that the spool file is kept.
 */
#include "app/recording/SaveRecording.h"

#include "FakeCaptureStream.h"
#include "ModalAnswer.h"
#include "QtTestApplication.h"
#include "TemporaryFolder.h"
#include "platform/audio/CaptureDevice.h"
#include "platform/recording/posix/PosixRecordingFolder.h"
#include "app/common/MessageBox.h"

#include <QMessageBox>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

namespace levora {
namespace {

class SaveRecording : public ::testing::Test {
protected:
    void SetUp() override {
        testing::EnsureQtApplication<QApplication>();
        SetMessageCaption(QStringLiteral("Levora"));
        ASSERT_TRUE(device.Init());
        ASSERT_TRUE(device.Start());
        ASSERT_TRUE(device.StartRecording());
        // Completing the fake line with 400 bytes of 7 gives a take of 400 data bytes; the saved
        // WAV is later expected to be 46 + 400 bytes.
        ASSERT_TRUE(line->Complete(std::vector<std::uint8_t>(400, 7)));
        ASSERT_TRUE(device.StopRecording());
    }
    // Answers the save dialog with each name in turn, the empty one meaning Cancel.
    AskSaveFileName Answers(std::deque<QString> names) {
        // Each call takes the next name off the queue, so a test must give one name for every ask
        // it expects.
        return [this, names = std::move(names)](QWidget*) mutable {
            ++asked;
            const QString name = names.front();
            names.pop_front();
            return name;
        };
    }

    std::shared_ptr<testing::FakeCaptureLine> line = std::make_shared<testing::FakeCaptureLine>();
    testing::TemporaryFolder spool;
    CaptureDevice device{line->Factory(), std::make_shared<PosixRecordingFolder>(spool.Path()),
                         SystemTick};
    testing::TemporaryFolder saved;
    int asked = 0;
};

TEST_F(SaveRecording, AFailedSaveIsReportedAndTheDialogComesAgain) {
    QString caption, text;
    // The error box runs its own modal loop inside the save, so it is answered from a timer.
    testing::AnswerNextModal([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            caption = box->windowTitle();
            text = box->text();
            box->accept();
        }
    });
    const QString target = QString::fromStdString(saved.Path() + "/take.wav");
    // The name under /proc cannot be written, so the first save fails and is reported, and the
    // dialog asks again; the second name is in the temporary folder and succeeds.
    EXPECT_TRUE(OfferToSaveRecording(nullptr, device, Answers({"/proc/levora/take.wav", target})));

    EXPECT_EQ(asked, 2);
    EXPECT_EQ(caption, "Levora");
    EXPECT_TRUE(text.startsWith("録音データのWAVEファイル出力に失敗しました。\n")) << text.toStdString();
    EXPECT_EQ(std::filesystem::file_size(target.toStdString()), 46U + 400);
    EXPECT_EQ(testing::FilesIn(spool.Path()), 0U) << "a saved recording leaves no spool behind";
}

TEST_F(SaveRecording, CancelLeavesTheRecordingToTheCaller) {
    // An empty name stands for Cancel: the call returns false and the spool file stays for the
    // caller to deal with.
    EXPECT_FALSE(OfferToSaveRecording(nullptr, device, Answers({""})));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(testing::FilesIn(spool.Path()), 1U);
    EXPECT_EQ(testing::FilesIn(saved.Path()), 0U);
}

} // namespace
} // namespace levora
