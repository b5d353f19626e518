// Pixels of the self-painting controls, composed over a black window.
#include "QtTestApplication.h"
#include "app/controls/ColorKey.h"
#include "app/controls/BlendedLabel.h"
#include "app/controls/BlendedPaintBox.h"

#include <QApplication>
#include <QPainter>
#include <gtest/gtest.h>

#include <memory>

using namespace levora;
using namespace levora::testing;

namespace {
// Pure colours let each blend be read off one channel; blue at alpha 30 over black gives (0, 0,
// 30).
const QColor kBlue{0, 0, 255};
const QColor kNavy{0, 0, 128};
const QColor kTeal{0, 128, 128};
const QColor kLime{0, 255, 0};

// A black window to put one control on.
class BlackWindow : public QWidget {
public:
    // Any pixel the control does not paint reads black on this 60 by 40 window.
    BlackWindow() { resize(60, 40); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::black); }
};

class CustomControls : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication<QApplication>();
        window = std::make_unique<BlackWindow>();
    }

    // grab renders the window together with its child control. Converting to RGB32 drops alpha, so
    // pixels compare as opaque colours.
    QImage Shot() { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    static QColor Pixel(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

    std::unique_ptr<BlackWindow> window;
};

// Every label sits at 10,10 and is 20 by 12, so pixel 15,15 lies inside it and pixel 9,15 lies
// just to its left.
BlendedLabel* MakeLabel(QWidget* parent, const QColor& color, bool alphaBlend, int alpha) {
    auto* label = new BlendedLabel(parent);
    label->setGeometry(10, 10, 20, 12);
    label->SetColor(color);
    label->SetAlphaBlend(alphaBlend);
    label->SetAlphaBlendValue(alpha);
    return label;
}

// A label with a lime caption in a 14-pixel font.
BlendedLabel* MakeCaptionLabel(QWidget* parent, const QColor& color, bool alphaBlend, int alpha,
                           const QString& caption) {
    BlendedLabel* label = MakeLabel(parent, color, alphaBlend, alpha);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(14);
    label->setFont(font);
    label->SetFontColor(kLime);
    label->SetCaption(caption);
    return label;
}
} // namespace

TEST_F(CustomControls, LabelLaysItsColourWithConstantAlphaOverBlack) {
    struct Case {
        QColor color;
        bool alphaBlend;
        int alpha;
        QColor expected;
    };
    // Over black the result is the colour times alpha over 255: navy 128 at alpha 128 gives about
    // 64, blue at 255 stays blue, and alpha 0 leaves black.
    const Case cases[] = {
        {kBlue, true, 30, QColor(0, 0, 30)}, {kNavy, true, 128, QColor(0, 0, 64)},
        {kBlue, true, 255, kBlue},           {kBlue, true, 0, Qt::black},
        {kNavy, false, 30, kNavy}, // without blending the colour is laid opaque
    };
    for (const Case& c : cases) {
        BlendedLabel* label = MakeLabel(window.get(), c.color, c.alphaBlend, c.alpha);
        const QImage shot = Shot();
        EXPECT_EQ(Pixel(shot, 15, 15), c.expected)
            << c.color.name().toStdString() << " alpha " << c.alpha;
        EXPECT_EQ(Pixel(shot, 9, 15), QColor(Qt::black)); // nothing spills outside the label
        // Deleting each label before the next row keeps a single control on the window.
        delete label;
    }
}

// The label ignores 256 and -1 and keeps 30, but the paint box clamps 300 to 255, so the two
// controls handle range differently.
TEST_F(CustomControls, AlphaOutsideItsRangeIsIgnored) {
    BlendedLabel* label = MakeLabel(window.get(), kBlue, true, 30);
    label->SetAlphaBlendValue(256);
    label->SetAlphaBlendValue(-1);
    EXPECT_EQ(label->AlphaBlendValue(), 30);
    BlendedPaintBox box(window.get());
    box.SetAlphaBlendValue(300);
    EXPECT_EQ(box.AlphaBlendValue(), 255);
}

TEST_F(CustomControls, BorderRunsRoundTheOutermostPixelsAtFullStrength) {
    auto* label = MakeLabel(window.get(), kNavy, true, 128);
    // At 10,10 with size 11 by 11 the label spans 10 to 20 both ways. The corners and edge
    // midpoints must be pure teal, and the inner pixel 11,11 keeps the navy half blend.
    label->setGeometry(10, 10, 11, 11);
    label->SetBorderStyle(BlendedLabel::TBorderStyle::bsSingle);
    label->SetBorderColor(kTeal);
    const QImage shot = Shot();
    for (const QPoint edge : {QPoint(10, 10), QPoint(20, 10), QPoint(10, 20), QPoint(20, 20),
                              QPoint(15, 10), QPoint(10, 15), QPoint(20, 15), QPoint(15, 20)}) {
        EXPECT_EQ(Pixel(shot, edge.x(), edge.y()), kTeal) << edge.x() << "," << edge.y();
    }
    EXPECT_EQ(Pixel(shot, 11, 11), QColor(0, 0, 64));
}

TEST_F(CustomControls, CaptionIsOpaqueOverTheBlendUnlessBlendedWithIt) {
    auto* label = MakeCaptionLabel(window.get(), kBlue, true, 30, QStringLiteral("||||"));
    label->setGeometry(10, 10, 30, 16);
    // Collects every distinct colour inside the label's 30 by 16 area, so any third colour from
    // the caption's edges fails the comparison.
    const auto colours = [&] {
        QSet<QRgb> seen;
        const QImage shot = Shot().copy(10, 10, 30, 16);
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                seen.insert(shot.pixel(x, y));
            }
        }
        return seen;
    };
    // Without string blending the caption is pure lime over the blended blue background.
    EXPECT_EQ(colours(), (QSet<QRgb>{qRgb(0, 0, 30), kLime.rgb()}));
    label->SetStrAlphaBlend(true);
    // With string blending the caption takes the same alpha 30 and gives (0, 30, 0), and no blue
    // shows under it.
    EXPECT_EQ(colours(), (QSet<QRgb>{qRgb(0, 0, 30), qRgb(0, 30, 0)}));
}

TEST_F(CustomControls, CaptionIsPlacedByAlignmentMarginAndOffset) {
    auto* label = MakeCaptionLabel(window.get(), Qt::black, false, 255, QStringLiteral("|"));
    label->setGeometry(0, 0, 40, 16);
    // Scans columns from the left and returns the first column holding a lime pixel, or -1 if
    // there is none.
    const auto leftmostLime = [&] {
        const QImage shot = Shot();
        for (int x = 0; x < 40; ++x) {
            for (int y = 0; y < 16; ++y) {
                if (Pixel(shot, x, y) == kLime) {
                    return x;
                }
            }
        }
        return -1;
    };
    const int left = leftmostLime();
    ASSERT_GE(left, 0);
    label->SetAlignment(Qt::AlignRight | Qt::AlignTop);
    const int right = leftmostLime();
    label->SetTextOffset(-4, 0);
    EXPECT_EQ(leftmostLime(), right - 4);
    label->SetBorderStyle(BlendedLabel::TBorderStyle::bsSingle);
    // With a single border the caption moves a further 2 pixels in from the right edge.
    EXPECT_EQ(leftmostLime(), right - 4 - 2); // the border's margin
    // Too wide for the label: starts at the margin whatever the alignment.
    label->SetCaption(QStringLiteral("||||||||||||||||||||||||||||||||||||||||"));
    label->SetTextOffset(0, 0);
    // The caption is wider than the label, so it starts at the left margin: the left-aligned start
    // plus the border's 2 pixels.
    EXPECT_EQ(leftmostLime(), left + 2);
}

TEST_F(CustomControls, PaintBoxBlendsItsColourOverWhatLiesBeneath) {
    struct Case {
        bool alphaBlend;
        int alpha;
        QColor expected;
    };
    const Case cases[] = {
        {true, 30, QColor(0, 0, 30)}, {true, 0, Qt::black}, {true, 255, kBlue}, {false, 30, kBlue}};
    for (const Case& c : cases) {
        auto* box = new BlendedPaintBox(window.get());
        box->setGeometry(5, 5, 20, 10);
        box->SetColor(kBlue);
        box->SetAlphaBlend(c.alphaBlend);
        box->SetAlphaBlendValue(c.alpha);
        // After resizing, the box covers 5 to 34 by 5 to 24. Pixel 34,24 holding the colour shows
        // that the background was remade at the new size, and 35,25 stays black.
        box->resize(30, 20); // the background follows the new size
        const QImage shot = Shot();
        EXPECT_EQ(Pixel(shot, 6, 6), c.expected) << c.alpha;
        EXPECT_EQ(Pixel(shot, 34, 24), c.expected) << c.alpha;
        EXPECT_EQ(Pixel(shot, 35, 25), QColor(Qt::black));
        delete box;
    }
}

TEST_F(CustomControls, OwnerDrawnBoxShowsOnlyItsBitmapAndPaintHook) {
    auto* box = new BlendedPaintBox(window.get());
    box->setGeometry(5, 5, 20, 10);
    box->SetColor(kBlue);
    box->SetAlphaBlend(true);
    box->SetAlphaBlendValue(30);
    box->SetOwnerDraw(true);
    // In owner-draw mode the box paints no background of its own, so black shows through until a
    // bitmap is given.
    EXPECT_EQ(Pixel(Shot(), 6, 6), QColor(Qt::black)); // no background of its own

    QImage graph(3, 3, QImage::Format_RGB32); // another size: made the box's size
    // DrawBackground resizes the image to the box's 20 by 10 and fills it with the blend (0, 0,
    // 30) that the box would paint.
    box->DrawBackground(graph);
    ASSERT_EQ(graph.size(), QSize(20, 10));
    EXPECT_EQ(graph.pixelColor(19, 9), QColor(0, 0, 30));
    graph.setPixelColor(4, 4, Qt::yellow);
    box->DrawBitmap(graph);
    int hookRuns = 0;
    box->SetOnPaint([&](QPainter& painter) {
        ++hookRuns;
        painter.fillRect(0, 0, 1, 1, Qt::red);
    });
    const QImage shot = Shot();
    EXPECT_GE(hookRuns, 1);
    // The hook paints after the bitmap, from the box's origin, so window pixel 5,5 is red. The
    // yellow at graph 4,4 lands on window 9,9.
    EXPECT_EQ(Pixel(shot, 5, 5), QColor(Qt::red));
    EXPECT_EQ(Pixel(shot, 9, 9), QColor(Qt::yellow));
    EXPECT_EQ(Pixel(shot, 6, 6), QColor(0, 0, 30));
}

TEST_F(CustomControls, ColourKeyPixelsBecomeSeeThroughInAWindowWithAlpha) {
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, kColorKey);
    image.setPixel(1, 0, qRgb(11, 0, 0));
    // Only pixels equal to kColorKey get alpha 0; the nearby colour (11, 0, 0) is left as it was.
    PunchColorKey(image);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(image.pixel(1, 0), qRgb(11, 0, 0));

    auto* box = new BlendedPaintBox(window.get());
    box->setGeometry(0, 0, 4, 4);
    box->SetOwnerDraw(true);
    QImage graph(4, 4, QImage::Format_RGB32);
    graph.fill(QColor(kColorKey));
    graph.setPixelColor(1, 1, kBlue);
    box->DrawBitmap(graph);
    EXPECT_EQ(Pixel(Shot(), 0, 0), QColor(kColorKey)); // an opaque window shows the key as it is
    window->setAttribute(Qt::WA_TranslucentBackground);
    // Not converted to RGB32, so the alpha of the translucent window survives: key pixels are
    // clear and the blue pixel stays opaque.
    const QImage shot = window->grab().toImage();
    EXPECT_EQ(qAlpha(shot.pixel(0, 0)), 0);
    EXPECT_EQ(shot.pixelColor(1, 1), kBlue);
}
