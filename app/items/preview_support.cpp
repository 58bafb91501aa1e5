#include "app/items/preview_support.h"

#include "app/foundation/localized.h"
#include "app/items/icon_image_view.h"
#include "platform/dispatch/dispatch.h"
#include "platform/text/text_measurer.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPainterPath>
#include <QRegion>
#include <QStringDecoder>
#include <QWidget>

#include <cmath>

namespace kestrup {

namespace {

// The one relative formatter: whole units, largest first, counted toward
// zero, as numbers ("1 day ago", never "yesterday").
class RelativeDateTimeFormatter {
public:
    QString text(const QDateTime& date, const QDateTime& reference) const {
        const qint64 seconds = reference.secsTo(date);
        const bool future = seconds > 0;
        const qint64 span = std::llabs(seconds);
        struct Unit {
            qint64 seconds;
            const char* one;
            const char* many;
        };
        static constexpr Unit kUnits[] = {
            {365 * 86400, "year", "years"}, {30 * 86400, "month", "months"}, {7 * 86400, "week", "weeks"},
            {86400, "day", "days"},         {3600, "hour", "hours"},         {60, "minute", "minutes"},
            {1, "second", "seconds"},
        };
        for (const Unit& unit : kUnits) {
            const qint64 count = span / unit.seconds;
            if (count < 1 && unit.seconds > 1)
                continue;
            const QString amount = QStringLiteral("%1 %2").arg(count).arg(
                QString::fromLatin1(count == 1 ? unit.one : unit.many));
            return future ? localized(QStringLiteral("in %@"), amount)
                          : localized(QStringLiteral("%@ ago"), amount);
        }
        return {};
    }
};

const RelativeDateTimeFormatter& sharedRelativeFormatter() {
    static const RelativeDateTimeFormatter formatter;
    return formatter;
}

QDateTime modificationDateKey(const QUrl& url) {
    const QFileInfo info(url.toLocalFile());
    const QDateTime date = info.exists() ? info.lastModified() : QDateTime();
    // The distant past for a file without a readable date.
    return date.isValid() ? date : QDateTime::fromMSecsSinceEpoch(std::numeric_limits<qint64>::min() / 2);
}

// Keeps a view's rounded clip in step with its size.
class CornerRoundingFilter : public QObject {
public:
    CornerRoundingFilter(QWidget* view, double radius) : QObject(view), m_radius(radius) { apply(view); }
    void setRadius(QWidget* view, double radius) {
        m_radius = radius;
        apply(view);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            apply(static_cast<QWidget*>(watched));
        return QObject::eventFilter(watched, event);
    }

private:
    void apply(QWidget* view) const {
        QPainterPath path;
        path.addRoundedRect(QRectF(view->rect()), m_radius, m_radius);
        view->setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
    double m_radius;
};

} // namespace

QString shelfAddedDateText(const QDateTime& added, const QDateTime& reference) {
    if (std::abs(added.msecsTo(reference)) < 1000)
        return localized(QStringLiteral("Added now"));
    return localized(QStringLiteral("Added %@"), relativeDateTimeText(added, reference));
}

QString relativeDateTimeText(const QDateTime& date, const QDateTime& reference) {
    return sharedRelativeFormatter().text(date, reference);
}

QString fileStyleByteCountText(qint64 bytes) {
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

QString shortDateTimeText(const QDateTime& date) {
    return QLocale().toString(date, QLocale::ShortFormat);
}

QString sizeAndDateLine(const QUrl& url, const ByteCountFormatter& byteFormatter,
                        const DateFormatter& dateFormatter) {
    static const QString kUnknown = QStringLiteral("Unknown size • Unknown date");
    const QFileInfo info(url.toLocalFile());
    if (!url.isLocalFile() || !info.exists())
        return kUnknown;
    const QDateTime modified = info.lastModified();
    if (!modified.isValid() || info.size() < 0)
        return kUnknown;
    return byteFormatter(info.size()) + QStringLiteral(" • ") + dateFormatter(modified);
}

int maxCharactersFitting(const QWidget* label, double width) {
    if (!label)
        return 0;
    const double letter = TextMeasurer::shared().size(QStringLiteral("W"), label->font()).width();
    if (!(letter > 0) || !(width > 0))
        return 0;
    return int(std::trunc(width / letter));
}

void applyPreviewCornerRounding(QWidget* view, double radius) {
    if (!view)
        return;
    view->setProperty("kestrup.cornerRadius", radius);
    static const QString kFilterName = QStringLiteral("kestrup.preview.cornerRounding");
    for (QObject* child : view->children()) {
        if (auto* filter = dynamic_cast<CornerRoundingFilter*>(child);
            filter && child->objectName() == kFilterName) {
            filter->setRadius(view, radius);
            return;
        }
    }
    auto* filter = new CornerRoundingFilter(view, radius);
    filter->setObjectName(kFilterName);
    view->installEventFilter(filter);
}

bool isModifiedLater(const QUrl& a, const QUrl& b) {
    return modificationDateKey(a) > modificationDateKey(b);
}

bool isDatedEarlier(const std::pair<QString, QDateTime>& a, const std::pair<QString, QDateTime>& b) {
    return a.second < b.second;
}

void finishVideoPreviewLoad(QPointer<IconImageView> icon, std::optional<QUuid> token,
                            std::shared_ptr<std::atomic_bool> kept) {
    if (!dispatch::isMainThread()) {
        dispatch::runSoon([icon, token, kept] { finishVideoPreviewLoad(icon, token, kept); });
        return;
    }
    IconImageView* view = icon.data();
    if (!view || view->m_activeVideoPreviewLoadToken != token)
        return; // gone, or a newer load owns the fields
    view->m_activeVideoPreviewTask = dispatch::WorkItem();
    if (!(kept && kept->load())) {
        view->m_activeVideoPreviewAsset.reset();
        view->m_activeVideoPreviewLoadToken.reset();
    }
}

std::optional<QString> readTextPreviewFile(const QString& path, qint64 limit) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.read(std::max<qint64>(0, limit));
    if (bytes.isNull() && file.error() != QFileDevice::NoError)
        return std::nullopt;
    if (!file.atEnd()) {
        // Cut back to the start of the last sequence; keep it when whole.
        qsizetype start = bytes.size();
        int continuation = 0;
        while (start > 0 && continuation < 4 && (uchar(bytes[start - 1]) & 0xC0) == 0x80) {
            --start;
            ++continuation;
        }
        if (start > 0) {
            const uchar lead = uchar(bytes[start - 1]);
            const int length = lead < 0x80             ? 1
                               : (lead & 0xE0) == 0xC0 ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                               : (lead & 0xF8) == 0xF0 ? 4
                                                       : 0;
            if (length > 1 && continuation + 1 < length)
                bytes.truncate(start - 1);
        }
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::function<std::optional<QString>(const QUrl&)>& textClippingTextSource() {
    static std::function<std::optional<QString>(const QUrl&)> source = [](const QUrl&) {
        return std::optional<QString>();
    };
    return source;
}

} // namespace kestrup
