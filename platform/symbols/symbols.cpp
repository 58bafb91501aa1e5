#include "platform/symbols/symbols.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

// Outside any namespace, as the resource initialiser requires: it keeps the
// bundled symbols in the program although nothing names them at link time.
static void initBundledSymbols() {
    Q_INIT_RESOURCE(symbols);
}

namespace kestrup::symbols {

namespace {

const QString kRoot = QStringLiteral(":/symbols/");

// The table, read once: name -> resource path.
const QHash<QString, QString>& table() {
    static const QHash<QString, QString> paths = [] {
        initBundledSymbols();
        QHash<QString, QString> result;
        QFile file(kRoot + QStringLiteral("symbols.json"));
        if (!file.open(QIODevice::ReadOnly))
            return result;
        const QJsonObject rows = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            const QString fileName = it.value().toString();
            if (!fileName.isEmpty())
                result.insert(it.key(), kRoot + fileName);
        }
        return result;
    }();
    return paths;
}

class SymbolIconEngine : public QIconEngine {
public:
    SymbolIconEngine(QString name, QColor colour) : m_name(std::move(name)), m_colour(colour) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QImage image = symbolImage(m_name, rect.size(), colourFor(mode), ratio);
        if (!image.isNull())
            painter->drawImage(rect, image);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        return QPixmap::fromImage(symbolImage(m_name, size, colourFor(mode)));
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
        const QSize logical(qRound(size.width() / scale), qRound(size.height() / scale));
        return QPixmap::fromImage(symbolImage(m_name, logical, colourFor(mode), scale));
    }
    QIconEngine* clone() const override { return new SymbolIconEngine(m_name, m_colour); }
    QString key() const override { return QStringLiteral("kestrup.symbol"); }
    QString iconName() override { return m_name; }

private:
    // A disabled control shows its symbol faded, as the system's do.
    QColor colourFor(QIcon::Mode mode) const {
        QColor colour = m_colour;
        if (mode == QIcon::Disabled)
            colour.setAlphaF(colour.alphaF() * 0.35f);
        return colour;
    }

    QString m_name;
    QColor m_colour;
};

} // namespace

bool hasSymbol(const QString& name) {
    return table().contains(name);
}

QStringList symbolNames() {
    QStringList names = table().keys();
    names.sort();
    return names;
}

QString symbolFilePath(const QString& name) {
    return table().value(name);
}

QImage symbolImage(const QString& name, const QSize& size, const QColor& colour, qreal devicePixelRatio) {
    const QString path = symbolFilePath(name);
    if (path.isEmpty() || size.isEmpty() || devicePixelRatio <= 0)
        return {};
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    const QSize pixels(static_cast<int>(std::ceil(size.width() * devicePixelRatio)),
                       static_cast<int>(std::ceil(size.height() * devicePixelRatio)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The drawing keeps the file's proportions, centred in the size asked.
        QSizeF drawn = renderer.viewBoxF().size();
        if (drawn.isEmpty())
            drawn = QSizeF(pixels);
        drawn.scale(QSizeF(pixels), Qt::KeepAspectRatio);
        const QRectF target(
            QPointF((pixels.width() - drawn.width()) / 2, (pixels.height() - drawn.height()) / 2), drawn);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, target);
        // The file is black on transparent: its coverage takes the colour.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), colour);
    }
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

QIcon symbolIcon(const QString& name, const QColor& colour) {
    if (!hasSymbol(name))
        return {};
    return QIcon(new SymbolIconEngine(name, colour));
}

} // namespace kestrup::symbols
