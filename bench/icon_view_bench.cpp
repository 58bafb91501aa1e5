// Layout and painting of a shelf's icons, offscreen: the layout pass per icon
// (target: under 0.2 ms), one full repaint of a window of 100 icons, which
// must stay well inside a 16.7 ms frame, and the hit test of one pointer
// event over a shelf of 200 icons (microseconds; it allocates nothing).

#include "app/items/icon_image_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using kestrup::IconImageView;

void ensureApplication() {
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "icon_view_bench";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
}

QImage iconPicture() {
    QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(240, 240, 244));
    painter.drawRoundedRect(QRectF(20, 8, 88, 112), 8, 8);
    return image;
}

// A window of 100 icons in rows of ten, each with an image, an age bar and
// every third one with a running dot.
struct Shelf {
    Shelf() {
        window.resize(10 * 80, 10 * 90);
        const QImage picture = iconPicture();
        for (int i = 0; i < 100; ++i) {
            auto* icon = new IconImageView(&window);
            icon->setGeometry(8 + (i % 10) * 80, 8 + (i / 10) * 90, 64, 64);
            icon->m_associatedFileURL = QUrl::fromLocalFile(QStringLiteral("/tmp/item-%1.txt").arg(i));
            icon->setImage(picture);
            icon->setShelfRelativeAgeProgress(i / 100.0);
            icons.push_back(icon);
        }
        window.show();
        for (size_t i = 0; i < icons.size(); i += 3)
            icons[i]->updateRunningAppIndicator(true);
    }
    QWidget window;
    std::vector<IconImageView*> icons;
};

void BM_IconLayoutPass(benchmark::State& state) {
    ensureApplication();
    Shelf shelf;
    for (auto _ : state) {
        for (IconImageView* icon : shelf.icons)
            icon->layoutPass();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(shelf.icons.size()));
    state.counters["per_icon_us"] = benchmark::Counter(
        static_cast<double>(state.iterations() * shelf.icons.size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_IconLayoutPass)->Unit(benchmark::kMicrosecond);

void BM_RepaintHundredIcons(benchmark::State& state) {
    ensureApplication();
    Shelf shelf;
    QImage frame(shelf.window.size(), QImage::Format_ARGB32_Premultiplied);
    shelf.window.render(&frame); // the shadows are made once, on first paint
    for (auto _ : state) {
        shelf.window.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_RepaintHundredIcons)->Unit(benchmark::kMillisecond);

// 200 icons in rows of 20, each showing its copy button (the icon's other
// controls stay hidden), and pointer events spread over the whole shelf: each
// event asks the icons in order until one answers.
void BM_HitTestOverTwoHundredIcons(benchmark::State& state) {
    ensureApplication();
    QWidget window;
    window.resize(20 * 80, 10 * 90);
    std::vector<IconImageView*> icons;
    const QImage picture = iconPicture();
    for (int i = 0; i < 200; ++i) {
        auto* icon = new IconImageView(&window);
        icon->setGeometry(8 + (i % 20) * 80, 8 + (i / 20) * 90, 64, 64);
        icon->setImage(picture);
        icon->copyActionButton()->setGeometry(44, 44, 21, 21);
        icon->copyActionButton()->show();
        icons.push_back(icon);
    }
    window.show();
    std::vector<QPointF> points;
    for (int y = 0; y < 900; y += 37)
        for (int x = 0; x < 1600; x += 41)
            points.emplace_back(x, y);
    size_t next = 0;
    for (auto _ : state) {
        const QPointF point = points[next++ % points.size()];
        QWidget* hit = nullptr;
        for (IconImageView* icon : icons) {
            if ((hit = icon->hitTest(point)))
                break;
        }
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_HitTestOverTwoHundredIcons)->Unit(benchmark::kMicrosecond);

} // namespace
