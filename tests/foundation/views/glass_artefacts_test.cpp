// Pictures of the glass backgrounds as a user would see them, saved as test
// artefacts: each look over a desktop-like backdrop (no blur behind, as with
// a compositor that offers none), with the refraction rim where the shelves
// install it.

#include "app/foundation/views/adaptive_glass_view.h"
#include "app/foundation/views/refraction_border.h"
#include "app/foundation/views/shelf_glass_configuration.h"
#include "tests/foundation/views/glass_test_support.h"

#include <QFileInfo>
#include <QFont>
#include <QPainter>

#include <functional>

namespace kestrup {
namespace {

using appearance::Appearance;
using capabilities::Capability;

class GlassArtefactsTest : public test::GlassTest {};

struct Look {
    QString label;
    std::function<void()> settings;
    bool compositor;
    Appearance appearance;
    bool opaqueTheme;
};

constexpr QSize kViewSize(300, 84);
constexpr double kCornerRadius = 22;
constexpr int kColumns = 3;
constexpr int kCellWidth = 340;
constexpr int kCellHeight = 140;

QImage renderLook(const Look& look) {
    appearance::AppearanceCenter::shared().setApplicationOverride(look.appearance);
    capabilities::setOverride(Capability::glassView, look.compositor);
    KestrupShelfAdaptiveGlassView view;
    view.resize(kViewSize);
    view.setCornerRadius(kCornerRadius);
    if (look.opaqueTheme)
        configureShelfChromeBackground(&view);
    else
        configureShelfGlass(&view, true);
    // The shelves give glass its rim; the Files shelf swaps the bands.
    if (view.glassEnabled()) {
        const ShelfLiquidGlassVariant variant = resolvedLiquidGlassVariant(look.appearance);
        installRefractionBorder(&view,
                                variant == ShelfLiquidGlassVariant::blur || isDockGlassVariant(variant), true,
                                look.appearance, kCornerRadius);
    }
    QImage image(kViewSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

TEST_F(GlassArtefactsTest, SavesEveryLookOverADesktop) {
    const auto variants = [](const char* light, const char* dark) {
        return [light, dark]() {
            Defaults::standard().set(QStringLiteral("ShelfLiquidGlassLightVariant"),
                                     QString::fromLatin1(light));
            Defaults::standard().set(QStringLiteral("ShelfLiquidGlassDarkVariant"),
                                     QString::fromLatin1(dark));
        };
    };
    const auto style = [](const char* name) {
        return [name]() {
            Defaults::standard().set(QStringLiteral("DockInspiredStylePref"), QString::fromLatin1(name));
        };
    };
    const Look looks[] = {
        {QStringLiteral("Dock glass, dark"), variants("dockLightGlass", "dockDarkGlass"), true,
         Appearance::dark, false},
        {QStringLiteral("Dock glass, light"), variants("dockLightGlass", "dockDarkGlass"), true,
         Appearance::light, false},
        {QStringLiteral("Tinted, dark"), variants("tinted", "tinted"), true, Appearance::dark, false},
        {QStringLiteral("Tinted, light"), variants("tinted", "tinted"), true, Appearance::light, false},
        {QStringLiteral("Deep, dark"), variants("deepGlass", "deepGlass"), true, Appearance::dark, false},
        {QStringLiteral("Clear, light"), variants("clear", "clear"), true, Appearance::light, false},
        {QStringLiteral("Automatic, dark"), variants("automatic", "automatic"), true, Appearance::dark,
         false},
        {QStringLiteral("Blur, light"), variants("dockClean", "dockClean"), true, Appearance::light, false},
        {QStringLiteral("Opaque theme, glass"), variants("tinted", "tinted"), true, Appearance::dark, true},
        {QStringLiteral("Opaque theme, solid"), [] {}, false, Appearance::dark, true},
        {QStringLiteral("No compositor, default, dark"), style("default"), false, Appearance::dark, false},
        {QStringLiteral("No compositor, semi, light"), style("semiTranslucent"), false, Appearance::light,
         false},
        {QStringLiteral("No compositor, opaque, dark"), style("opaque"), false, Appearance::dark, false},
        {QStringLiteral("Glass off over a compositor"),
         [] { Defaults::standard().set(QStringLiteral("ShelfLiquidGlassEnabled"), false); }, true,
         Appearance::light, false},
    };

    const int rows = (int(std::size(looks)) + kColumns - 1) / kColumns;
    QImage sheet(kColumns * kCellWidth, rows * kCellHeight, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&sheet);
        painter.drawImage(0, 0, test::desktopBackdrop(sheet.size()));
    }
    int index = 0;
    for (const Look& look : looks) {
        for (const char* key : {"ShelfLiquidGlassLightVariant", "ShelfLiquidGlassDarkVariant",
                                "DockInspiredStylePref", "ShelfLiquidGlassEnabled"})
            Defaults::standard().remove(QString::fromLatin1(key));
        look.settings();
        const QImage view = renderLook(look);
        const QPoint cell((index % kColumns) * kCellWidth, (index / kColumns) * kCellHeight);
        QPainter painter(&sheet);
        painter.drawImage(cell + QPoint(20, 14), view);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QFont font = painter.font();
        font.setPixelSize(13);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(cell + QPoint(20, 104), QSize(kViewSize.width(), 22)), Qt::AlignLeft,
                         look.label);
        ++index;
    }
    const QString path = test::saveArtefact(sheet, QStringLiteral("adaptive_glass_looks"));
    EXPECT_TRUE(QFileInfo::exists(path));
}

// The rim at three times the size, on dark and light glass, with and without
// swapped bands: the bright bands should sit on the diagonals the alphas say
// (swapped: upper right and lower left bright).
TEST_F(GlassArtefactsTest, SavesTheRefractionRimMagnified) {
    capabilities::setOverride(Capability::glassView, true);
    constexpr double kScale = 3;
    constexpr QSize kHost(160, 110);
    struct Rim {
        Appearance appearance;
        bool swapBands;
    };
    const Rim rims[] = {{Appearance::dark, true},
                        {Appearance::dark, false},
                        {Appearance::light, true},
                        {Appearance::light, false}};
    const QSizeF cellSize((kHost.width() + 20) * kScale, (kHost.height() + 20) * kScale);
    QImage sheet(int(2 * cellSize.width()), int(2 * cellSize.height()), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(90, 90, 96));
    QPainter painter(&sheet);
    int index = 0;
    for (const Rim& rim : rims) {
        appearance::AppearanceCenter::shared().setApplicationOverride(rim.appearance);
        KestrupShelfAdaptiveGlassView view;
        view.resize(kHost);
        view.setCornerRadius(kCornerRadius);
        ShelfGlassConfiguration record;
        record.m_usesClearStyle = true;
        view.applyConfiguration(true, false, record, std::nullopt, std::nullopt, std::nullopt,
                                Qt::transparent, VisualEffectMaterial::hudWindow);
        installRefractionBorder(&view, true, rim.swapBands, rim.appearance, kCornerRadius);
        QImage image(kHost * kScale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(kScale);
        image.fill(Qt::transparent);
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        image.setDevicePixelRatio(1);
        const QRectF cell(QPointF((index % 2) * cellSize.width(), (index / 2) * cellSize.height()), cellSize);
        painter.fillRect(cell,
                         rim.appearance == Appearance::dark ? QColor(40, 40, 48) : QColor(150, 160, 175));
        painter.drawImage(cell.topLeft() + QPointF(10 * kScale, 10 * kScale), image);
        ++index;
    }
    painter.end();
    EXPECT_TRUE(QFileInfo::exists(test::saveArtefact(sheet, QStringLiteral("refraction_border_rims"))));
}

} // namespace
} // namespace kestrup
