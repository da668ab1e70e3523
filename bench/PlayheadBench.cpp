// The playhead's frame: moving the one-pixel column over the overview by one column and getting
// the picture to the screen, against a repaint of the whole overview. QT_QPA_PLATFORM picks the
// platform (offscreen unless set; xcb with an X server measures the way to the screen too).
#include "display/Overview.h"
#include "ui/ImageView.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace purmok {
namespace {

/// The overview image in a window of its own, shown and painted.
struct OverviewWindow
{
    QWidget window;
    ImageView* image = new ImageView(kOverviewWidth, kOverviewHeight, &window);

    OverviewWindow()
    {
        // A busy picture, as a loud sound gives: the cost of a blit does not depend on it, but
        // an inverted column of it must be made.
        Canvas& canvas = image->canvas();
        for (int x = 0; x < canvas.width(); ++x) {
            canvas.setBrushColor(static_cast<std::uint32_t>(0x808000 + ((x * 7) & 0xFF)));
            canvas.fillRect(Rect{x, 0, x + 1, canvas.height()});
        }
        image->canvasChanged();
        window.resize(kOverviewWidth, kOverviewHeight);
        window.show();
        QApplication::processEvents();
    }
};

/// One frame: the playhead one column on, painted and flushed.
void BM_PlayheadFrame(benchmark::State& state)
{
    OverviewWindow w;
    int column = 0;
    for (auto _ : state) {
        column = (column + 1) % (kOverviewWidth - 1);
        w.image->setMarkColumn(column);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_PlayheadFrame)->Unit(benchmark::kMicrosecond);

/// For comparison: the whole overview repainted each frame.
void BM_WholeOverviewFrame(benchmark::State& state)
{
    OverviewWindow w;
    for (auto _ : state) {
        w.image->update();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_WholeOverviewFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace purmok

int main(int argc, char* argv[])
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
