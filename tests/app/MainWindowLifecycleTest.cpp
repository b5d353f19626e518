/*
 * Checks the main window's start and end: the volume and mute found at start are given back on
 * exit, the volume read at start is kept within its range, the close box hides the window instead
 * of ending the program, and the volume graph records blocks only once the window is laid out.
 */
#include "MainWindowFixture.h"

#include "core/volume/VolumeGlideThread.h"

using namespace levora;
using namespace levora::testing;

using MainFormLifecycle = MainWindowFixture;

TEST_F(MainFormLifecycle, ExitGivesBackTheVolumeAndMuteFoundAtStart) {
    device->level = 0.4;
    device->muted = false;
    MainWindow& f = StartForm();
    // 0.4 × 65535 = 26214.
    EXPECT_EQ(f.Levelling().CurrentVolume(), 26214);
    device->level = 0.9;
    device->muted = true;
    f.EndBtnClick();
    EXPECT_NEAR(device->level, 0.4, 1e-4);
    EXPECT_FALSE(device->muted);
    EXPECT_EQ(f.Levelling().GlideThread(), nullptr);
}

// When the device fails while the form starts, there is nothing valid to restore, so ending the
// session must write nothing.
TEST_F(MainFormLifecycle, AVolumeOrMuteThatCouldNotBeReadAtStartIsNotWrittenBack) {
    device->failing = true;
    MainWindow& f = StartForm();
    device->failing = false;
    device->level = 0.3;
    device->muted = false;
    const int writes = device->writes;
    f.EndSession();
    EXPECT_EQ(device->writes, writes);
    EXPECT_DOUBLE_EQ(device->level, 0.3);
    EXPECT_FALSE(device->muted);
}

TEST_F(MainFormLifecycle, StartUpAppliesTheVolumeWithinItsRange) {
    struct Case {
        double level;
        int32_t current;
        int bars;
    };
    // The level becomes 0..65535 truncated, not rounded (0.5 gives 32767), with 1 as the lowest
    // value even for 0.0; the caption then shows 1, 16 or 8 bars.
    for (const Case& c : {Case{0.0, 1, 1}, Case{1.0, 65535, 16}, Case{0.5, 32767, 8}}) {
        device->level = c.level;
        MainWindow& f = StartForm();
        EXPECT_EQ(f.Levelling().CurrentVolume(), c.current) << c.level;
        EXPECT_EQ(f.VolumeLabelWidget()->Caption(), QString(c.bars, QLatin1Char('|'))) << c.level;
        f.EndBtnClick();
        // Resetting the form gives the next case a fresh window that reads the device again.
        form.reset();
    }
}

TEST_F(MainFormLifecycle, TheCloseBoxDoesNotEndTheProgram) {
    MainWindow& f = StartForm();
    // close returns false because the close is refused; the glide thread keeps running until
    // EndBtnClick.
    EXPECT_FALSE(f.close());
    ASSERT_NE(f.Levelling().GlideThread(), nullptr);
    EXPECT_TRUE(f.Levelling().GlideThread()->IsReady());
    f.EndBtnClick();
    EXPECT_EQ(f.Levelling().GlideThread(), nullptr);
}

TEST_F(MainFormLifecycle, TheVolumeGraphRecordsBlocksOnlyOnceTheWindowIsLaidOut) {
    MainWindow& f = StartForm();
    ASSERT_FALSE(f.IsDisplayActive());
    DeliverBlock();
    EXPECT_EQ(f.VolumeHistory().Count, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.IsDisplayActive(); }, 1000));
    EXPECT_EQ(f.size(), QSize(178, 142));
    DeliverBlock();
    DeliverBlock();
    EXPECT_EQ(f.VolumeHistory().Count, 2);
    EXPECT_EQ(f.VolumeHistory().Entries[0], f.Levelling().CurrentVolume());
    f.EndBtnClick();
    EXPECT_TRUE(f.VolumeHistory().Entries.empty());
}
