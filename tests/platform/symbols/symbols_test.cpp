#include "platform/symbols/symbols.h"

#include "tests/support/kestrup_test.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace kestrup {
namespace {

class SymbolsTest : public test::KestrupTest {};

// The pixels the drawing covers, and whether every one of them has `colour`.
struct Coverage {
    int m_covered = 0;
    bool m_allInColour = true;
};

Coverage coverageOf(const QImage& image, const QColor& colour) {
    Coverage coverage;
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            const QColor pixel = pixels.pixelColor(x, y);
            if (pixel.alpha() == 0)
                continue;
            ++coverage.m_covered;
            // Edge pixels are partly covered; their colour is still the one asked.
            if (pixel.alpha() > 64 &&
                (qAbs(pixel.red() - colour.red()) > 2 || qAbs(pixel.green() - colour.green()) > 2 ||
                 qAbs(pixel.blue() - colour.blue()) > 2))
                coverage.m_allInColour = false;
        }
    }
    return coverage;
}

TEST_F(SymbolsTest, EveryRowOfTheTableNamesADrawingThatRenders) {
    const QStringList names = symbols::symbolNames();
    // The names the shelves' views ask for must be among them.
    for (const char* needed : {"eye", "xmark", "folder", "square.and.arrow.up", "doc.on.doc", "trash",
                               "magnifyingglass", "checkmark", "ellipsis", "arrow.up.right.square", "doc"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(needed))) << needed;

    QImage sheet(static_cast<int>(names.size()) * 40 + 8, 48, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(40, 40, 44));
    QPainter painter(&sheet);
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        const QString path = symbols::symbolFilePath(names[i]);
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
        EXPECT_TRUE(QSvgRenderer(path).isValid()) << path.toStdString();
        const QImage image = symbols::symbolImage(names[i], QSize(32, 32), Qt::white);
        ASSERT_FALSE(image.isNull()) << names[i].toStdString();
        EXPECT_GT(coverageOf(image, Qt::white).m_covered, 20) << names[i].toStdString();
        painter.drawImage(8 + i * 40, 8, image);
    }
    painter.end();
    test::saveArtefact(sheet, QStringLiteral("symbols-all"));
}

TEST_F(SymbolsTest, DrawsInTheColourAndSizeAsked) {
    const QColor orange(255, 128, 0);
    const QImage image = symbols::symbolImage(QStringLiteral("doc.on.doc"), QSize(16, 16), orange, 2.0);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(image.deviceIndependentSize(), QSizeF(16, 16));
    const Coverage coverage = coverageOf(image, orange);
    EXPECT_GT(coverage.m_covered, 40);
    EXPECT_TRUE(coverage.m_allInColour);

    // A translucent colour keeps its alpha.
    const QImage faded =
        symbols::symbolImage(QStringLiteral("checkmark"), QSize(16, 16), QColor(0, 0, 0, 128));
    int strongest = 0;
    for (int y = 0; y < faded.height(); ++y)
        for (int x = 0; x < faded.width(); ++x)
            strongest = qMax(strongest, faded.pixelColor(x, y).alpha());
    EXPECT_NEAR(strongest, 128, 2);

    const QIcon icon = symbols::symbolIcon(QStringLiteral("trash"), orange);
    ASSERT_FALSE(icon.isNull());
    EXPECT_TRUE(coverageOf(icon.pixmap(QSize(20, 20)).toImage(), orange).m_allInColour);
}

TEST_F(SymbolsTest, AnUnknownNameHasNoImage) {
    for (const char* name : {"no.such.symbol", "", "Eye", "eye.svg", "symbols.json"}) {
        const QString symbol = QString::fromLatin1(name);
        EXPECT_FALSE(symbols::hasSymbol(symbol)) << name;
        EXPECT_TRUE(symbols::symbolFilePath(symbol).isEmpty()) << name;
        EXPECT_TRUE(symbols::symbolImage(symbol, QSize(16, 16), Qt::black).isNull()) << name;
        EXPECT_TRUE(symbols::symbolIcon(symbol, Qt::black).isNull()) << name;
    }
    EXPECT_TRUE(symbols::symbolImage(QStringLiteral("eye"), QSize(0, 16), Qt::black).isNull());
}

} // namespace
} // namespace kestrup
