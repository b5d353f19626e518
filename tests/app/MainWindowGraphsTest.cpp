#include "MainWindowFixture.h"
#include "graphs/GraphProbe.h"

using namespace levora;
using namespace levora::testing;

using MainFormGraphs = MainWindowFixture;

namespace {
// Pixels of the wave box's inside that are neither background nor on the middle line.
int WaveOffTheMiddle(const QImage& wave) {
    int count = 0;
    for (int y = 1; y < wave.height() - 1; ++y) {
        for (int x = 1; x < wave.width() - 1; ++x) {
            count += y != wave.height() / 2 && ColorAt(wave, x, y) != "navy" ? 1 : 0;
        }
    }
    return count;
}

// The boxes' own background: row 38 of the spectrum at x = 0 and the gap between
// the level bar's rows are never drawn over.
bool IsSpectrumGround(const QImage& spectrum, int x, int y) {
    return spectrum.pixel(x, y) == spectrum.pixel(0, 38);
}
bool IsLevelGround(const QImage& level, int x, int y) {
    return level.pixel(x, y) == level.pixel(0, 5);
}
} // namespace

TEST_F(MainFormGraphs, AToneLightsItsBandsTheWaveAndTheLevelBar) {
    MainWindow& f = StartForm();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.IsDisplayActive(); }, 1000));
    DeliverBlock(8000); // 1 kHz, 12 dB below full scale
    const QImage& spectrum = f.SpectrumImage();
    // Band 11 holds 1 kHz: both bars stand to 80 %; band 0 (30 Hz) stays dark.
    EXPECT_EQ(ColorAt(spectrum, 99 + 3, 30), "dark cyan");
    EXPECT_EQ(ColorAt(spectrum, 99 + 6, 30), "aqua");
    EXPECT_TRUE(IsSpectrumGround(spectrum, 3, 37));
    EXPECT_TRUE(IsSpectrumGround(spectrum, 6, 37));
    EXPECT_GT(WaveOffTheMiddle(f.WaveImage()), 20);
    EXPECT_EQ(ColorAt(f.LevelImage(), 51, 2), "aqua");
    EXPECT_EQ(ColorAt(f.LevelImage(), 51, 8), "aqua");

    DeliverBlock(0);
    EXPECT_TRUE(IsSpectrumGround(spectrum, 99 + 3, 30));
    EXPECT_EQ(WaveOffTheMiddle(f.WaveImage()), 0);
    EXPECT_EQ(ColorAt(f.WaveImage(), 30, 9), "aqua");
    EXPECT_TRUE(IsLevelGround(f.LevelImage(), 1, 2));
    // Each box shows its bitmap; the volume graph from its second block on.
    for (const auto& [box, bitmap] : {std::pair{"SpectrumPaintBox", &spectrum},
                                      {"WavePaintBox", &f.WaveImage()},
                                      {"VolumePaintBox", &f.VolumeImage()},
                                      {"LRPaintBox", &f.LevelImage()}}) {
        EXPECT_EQ(f.findChild<QWidget*>(QLatin1String(box))
                      ->grab()
                      .toImage()
                      .convertToFormat(bitmap->format()),
                  *bitmap)
            << box;
    }
    f.EndBtnClick();
}

// Nothing can show the graphs while the window is in the tray: none is drawn, and
// the level bar's figures are still kept; back on the desktop, the next block draws.
TEST_F(MainFormGraphs, NothingIsDrawnWhileTheWindowIsInTheTray) {
    MainWindow& f = StartForm();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.IsDisplayActive(); }, 1000));
    DeliverBlock(0);
    f.close();
    ASSERT_TRUE(f.IsInTray());
    const QImage level = f.LevelImage().copy();
    const QImage spectrum = f.SpectrumImage().copy();
    const QImage wave = f.WaveImage().copy();
    const int32_t silentMeter = f.MeterLevels(0);
    DeliverBlock(8000);
    EXPECT_EQ(f.LevelImage(), level);
    EXPECT_EQ(f.SpectrumImage(), spectrum);
    EXPECT_EQ(f.WaveImage(), wave);
    EXPECT_NE(f.MeterLevels(0), silentMeter);

    f.BringToFront();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.IsInTray() && f.isVisible(); }, 1000));
    DeliverBlock(8000);
    EXPECT_EQ(ColorAt(f.LevelImage(), 51, 2), "aqua");
    EXPECT_EQ(ColorAt(f.SpectrumImage(), 99 + 6, 30), "aqua");
    f.EndBtnClick();
}

TEST_F(MainFormGraphs, BeforeTheWindowIsLaidOutOnlyTheLevelBarIsDrawn) {
    MainWindow& f = StartForm();
    ASSERT_FALSE(f.IsDisplayActive());
    const QImage wave = f.WaveImage().copy();
    const QImage volume = f.VolumeImage().copy();
    const QImage spectrum = f.SpectrumImage().copy();
    DeliverBlock(8000);
    EXPECT_EQ(f.WaveImage(), wave);
    EXPECT_EQ(f.VolumeImage(), volume);
    EXPECT_EQ(f.SpectrumImage(), spectrum);
    EXPECT_EQ(ColorAt(f.LevelImage(), 51, 2), "aqua");
    f.EndBtnClick();
}
