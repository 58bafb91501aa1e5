#include "app/files-shelf/files_shelf_badges.h"

#include "app/files-shelf/files_window_controller.h"
#include "app/foundation/views/list_card_operations.h"
#include "app/foundation/views/system_font.h"
#include "app/foundation/views/theme_colours.h"
#include "app/items/icon_image_view.h"
#include "app/preferences/setting_values.h"
#include "platform/animation/animator.h"
#include "platform/symbols/symbols.h"
#include "platform/text/text_measurer.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

constexpr const char* kHiddenItemsSymbol = "square.stack.3d.down.forward";
constexpr const char* kPopInKey = "kestrup.icon.popIn";
constexpr const char* kBounceKey = "bounceIcon";

double roundHalfAway(double value) {
    return std::round(value);
}

// The smallest whole-point rectangle around `rect`.
QRectF integral(const QRectF& rect) {
    const double left = std::floor(rect.left());
    const double top = std::floor(rect.top());
    return QRectF(left, top, std::ceil(rect.right()) - left, std::ceil(rect.bottom()) - top);
}

QRect wholePixels(const QRectF& rect) {
    return QRect(int(std::lround(rect.x())), int(std::lround(rect.y())), int(std::lround(rect.width())),
                 int(std::lround(rect.height())));
}

QColor systemGreen(const QWidget* view) {
    return systemColor(SystemColor::green, effectiveAppearance(view));
}

QLabel* makeBadgeLabel(QWidget* pill, const QString& text, const QFont& font, const QColor& color,
                       double sideInset) {
    auto* label = new QLabel(text, pill);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    const int inset = int(std::ceil(sideInset));
    label->setGeometry(inset, 0, std::max(1, pill->width() - 2 * inset), pill->height());
    return label;
}

// Keeps a badge that hangs past its icon's sides beside the icon: the badge
// lives in the icon's parent (a child would be cut at the icon's bounds) and
// follows the icon's moves, visibility and end.
class BadgeFollower final : public QObject {
public:
    BadgeFollower(QWidget* badge, QWidget* icon, QPointF offset)
        : QObject(badge), m_badge(badge), m_icon(icon), m_offset(offset) {
        icon->installEventFilter(this);
        connect(icon, &QObject::destroyed, badge, &QObject::deleteLater);
        follow();
    }
    QWidget* icon() const { return m_icon; }
    void follow() {
        if (!m_badge || !m_icon)
            return;
        m_badge->move(m_icon->pos() + QPoint(int(std::lround(m_offset.x())), int(std::lround(m_offset.y()))));
        m_badge->setVisible(m_icon->isVisibleTo(m_icon->parentWidget()));
        m_badge->raise();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_icon) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                follow();
                break;
            case QEvent::ParentChange:
                if (m_badge && m_icon->parentWidget())
                    m_badge->setParent(m_icon->parentWidget());
                follow();
                break;
            default:
                break;
            }
        }
        return false;
    }

private:
    QPointer<QWidget> m_badge;
    QPointer<QWidget> m_icon;
    QPointF m_offset;
};

QList<QWidget*> overflowBadgesOf(QWidget* icon) {
    QList<QWidget*> badges;
    const QString identifier = QString::fromLatin1(kOverflowCountIndicatorIdentifier);
    for (QWidget* child : icon->findChildren<QWidget*>(identifier, Qt::FindDirectChildrenOnly))
        badges.append(child);
    if (QWidget* parent = icon->parentWidget()) {
        for (QWidget* sibling : parent->findChildren<QWidget*>(identifier, Qt::FindDirectChildrenOnly)) {
            for (QObject* child : sibling->children()) {
                auto* follower = dynamic_cast<BadgeFollower*>(child);
                if (follower && follower->icon() == icon) {
                    badges.append(sibling);
                    break;
                }
            }
        }
    }
    return badges;
}

// The hidden-items symbol with its pill: drawn in the symbol's square of the
// view, which is large enough to hold the pill over the symbol's corner.
class HiddenItemsSymbolView final : public QWidget {
public:
    HiddenItemsSymbolView(QWidget* parent, const QRectF& symbolRect, const QColor& tint)
        : QWidget(parent), m_symbolRect(symbolRect), m_tint(tint) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QSize side(int(std::lround(m_symbolRect.width())), int(std::lround(m_symbolRect.height())));
        const QImage image =
            symbols::symbolImage(QString::fromLatin1(kHiddenItemsSymbol), side, m_tint, devicePixelRatioF());
        if (!image.isNull())
            painter.drawImage(m_symbolRect, image);
    }

private:
    QRectF m_symbolRect;
    QColor m_tint;
};

} // namespace

// --- the layer-like view ---------------------------------------------------------

BadgeLayerView::BadgeLayerView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BadgeLayerView::setCornerRadius(double radius) {
    m_cornerRadius = radius;
    update();
}

void BadgeLayerView::setBackgroundColor(const QColor& color) {
    m_backgroundColor = color;
    update();
}

void BadgeLayerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shadows of the children this view has room for (a dot inside its
    // ring), soft edges made of a few widening, fading rounds.
    for (auto* child : findChildren<BadgeLayerView*>(QString(), Qt::FindDirectChildrenOnly)) {
        const Shadow shadow = child->shadow();
        if (shadow.m_opacity <= 0 || child->isHidden())
            continue;
        const QRectF base =
            QRectF(child->geometry()).translated(shadow.m_offset.width(), -shadow.m_offset.height());
        const int steps = 4;
        for (int step = steps; step >= 1; --step) {
            const double grow = shadow.m_radius * step / steps;
            QColor color(Qt::black);
            color.setAlphaF(float(std::clamp(shadow.m_opacity * 0.18, 0.0, 1.0)));
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            const QRectF rect = base.adjusted(-grow / 2, -grow / 2, grow / 2, grow / 2);
            const double radius = child->cornerRadius() + grow / 2;
            painter.drawRoundedRect(rect, radius, radius);
        }
    }
    if (m_backgroundColor.isValid() && m_backgroundColor.alpha() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_backgroundColor);
        painter.drawRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    }
}

// --- the recently-added dot ------------------------------------------------------

RecentIndicatorMetrics recentIndicatorMetrics(double diameter) {
    const double ring = std::max(roundHalfAway(diameter * 0.24), 1.5);
    return {ring, diameter + 2 * ring};
}

QWidget* addRecentIndicator(double diameter) {
    const RecentIndicatorMetrics metrics = recentIndicatorMetrics(diameter);
    auto* outer = new BadgeLayerView;
    outer->setObjectName(QString::fromLatin1(kRecentIndicatorIdentifier));
    outer->setGeometry(wholePixels(QRectF(0, 0, metrics.m_side, metrics.m_side)));
    outer->setBackgroundColor(Qt::transparent);
    outer->setCornerRadius(metrics.m_side / 2);

    auto* dot = new BadgeLayerView(outer);
    dot->setGeometry(wholePixels(QRectF(metrics.m_ring, metrics.m_ring, diameter, diameter)));
    dot->setBackgroundColor(systemGreen(nullptr));
    dot->setCornerRadius(dot->width() / 2.0);
    dot->setShadow({1.0, 2, QSizeF(-1, 1)});
    return outer;
}

bool isRecentIndicatorView(const QWidget* view) {
    if (!view)
        return false;
    if (view->objectName() == QLatin1String(kRecentIndicatorIdentifier))
        return true;
    if (qobject_cast<const QAbstractButton*>(view))
        return false;
    // A view that draws no layer of its own has neither property.
    const QVariant radius = view->property("cornerRadius");
    const QVariant background = view->property("backgroundColor");
    if (!radius.isValid() || !(radius.toDouble() > 0))
        return false;
    const QSize size = view->size();
    if (std::abs(size.width() - size.height()) > 1 || size.width() > 24 || size.height() > 24)
        return false;
    const QColor color = background.value<QColor>();
    if (!background.isValid() || !color.isValid())
        return false;
    const QColor a = color.toRgb();
    const QColor b = systemGreen(view).toRgb();
    return std::abs(a.redF() - b.redF()) < 0.05 && std::abs(a.greenF() - b.greenF()) < 0.05 &&
           std::abs(a.blueF() - b.blueF()) < 0.05;
}

// --- the overflow badge ----------------------------------------------------------------

OverflowCountIndicatorMetrics overflowCountIndicatorMetrics(int count, double iconWidth) {
    OverflowCountIndicatorMetrics metrics;
    const bool many = count >= 100;
    metrics.m_text = many ? QStringLiteral("99+") : QLatin1Char('+') + QString::number(count);
    const double sideRoom = many ? 8 : 10;
    metrics.m_fontSize = std::max(roundHalfAway(iconWidth * 0.15), 6.5);
    metrics.m_height = std::max(roundHalfAway(iconWidth * 0.25), 11.0);
    const QFont font = systemFontOfSize(metrics.m_fontSize, QFont::DemiBold);
    const double textWidth = TextMeasurer::shared().size(metrics.m_text, font).width();
    metrics.m_width = std::max(std::ceil(sideRoom + textWidth), metrics.m_height);
    return metrics;
}

QWidget* makeOverflowCountIndicator(int count, double iconWidth) {
    const OverflowCountIndicatorMetrics metrics = overflowCountIndicatorMetrics(count, iconWidth);
    auto* badge = new BadgeLayerView;
    badge->setObjectName(QString::fromLatin1(kOverflowCountIndicatorIdentifier));
    badge->resize(int(metrics.m_width), int(metrics.m_height));
    badge->setBackgroundColor(QColor::fromRgbF(0.14f, 0.14f, 0.14f, 0.78f));
    badge->setCornerRadius(metrics.m_height / 2);
    badge->setShadow({0.24, 2, QSizeF(0, -1)});
    makeBadgeLabel(badge, metrics.m_text, systemFontOfSize(metrics.m_fontSize, QFont::DemiBold),
                   QColor::fromRgbF(0.82f, 0.82f, 0.82f, 0.92f), 2);
    return badge;
}

void attachOverflowCountIndicator(QWidget* icon, int count, bool rightSide, bool centred) {
    if (!icon || count <= 0)
        return;
    for (QWidget* old : overflowBadgesOf(icon))
        delete old;
    QWidget* badge = makeOverflowCountIndicator(count, icon->width());
    const double w = badge->width();
    const double h = badge->height();
    const double W = icon->width();
    const double x = centred ? (W - w) / 2 : rightSide ? W - 0.76 * w : -0.24 * w;
    const double y = (icon->height() - h) / 2;
    QWidget* parent = icon->parentWidget();
    if (!parent) {
        badge->setParent(icon);
        badge->move(int(std::lround(x)), int(std::lround(y)));
        badge->show();
        return;
    }
    badge->setParent(parent);
    new BadgeFollower(badge, icon, QPointF(x, y));
}

// --- the hidden-items indicator ------------------------------------------------------

QString countBadgeText(int count) {
    return count >= 100 ? QStringLiteral("99+") : QString::number(count);
}

namespace {

QFont countBadgeFont(double symbolSize) {
    return systemFontOfSize(std::clamp(0.29 * symbolSize, 5.8, 7.2), QFont::DemiBold);
}

} // namespace

QRectF countBadgeFrame(int count, double s) {
    const double textWidth =
        std::ceil(TextMeasurer::shared().size(countBadgeText(count), countBadgeFont(s)).width());
    const double h = std::min(std::max(0.46 * s, 9.0), 12.0);
    const double w = std::max(h, std::min(2 * std::clamp(0.15 * s, 3.0, 4.0) + textWidth, 28.0));
    return integral(QRectF(s - 0.52 * w, s - 0.38 * h, w, h));
}

std::optional<double> hiddenItemsSymbolSize(const QSizeF& rect) {
    const double smaller = std::min(rect.width(), rect.height());
    if (!(smaller >= 20))
        return std::nullopt;
    return std::clamp(0.34 * smaller, 14.0, 24.0);
}

namespace {

// The pill over the corner of a symbol whose bottom-left corner is at
// `symbolCorner` of `parent` (Qt's space).
void addCountBadgeAt(int count, QWidget* parent, bool darkBackground, double symbolSize,
                     QPointF symbolCorner) {
    const QRectF frame = countBadgeFrame(count, symbolSize);
    const QRectF inParent(symbolCorner.x() + frame.x(), symbolCorner.y() - frame.y() - frame.height(),
                          frame.width(), frame.height());
    auto* pill = new BadgeLayerView(parent);
    pill->setObjectName(QStringLiteral("kestrup.filesHiddenItemsCountBadge"));
    pill->setGeometry(wholePixels(inParent));
    pill->setBackgroundColor(darkBackground ? QColor::fromRgbF(0, 0, 0, 0.45f)
                                            : QColor::fromRgbF(1, 1, 1, 0.45f));
    pill->setCornerRadius(pill->height() / 2.0);
    makeBadgeLabel(pill, countBadgeText(count), countBadgeFont(symbolSize),
                   darkBackground ? QColor::fromRgbF(1, 1, 1, 0.95f) : QColor::fromRgbF(0, 0, 0, 0.9f), 1);
    pill->show();
}

} // namespace

void addCountBadge(int count, QWidget* symbolView, bool darkBackground, double symbolSize) {
    if (symbolView)
        addCountBadgeAt(count, symbolView, darkBackground, symbolSize, QPointF(0, symbolView->height()));
}

void addHiddenItemsIndicator(int count, QWidget* container, bool centreWithBadge, const QRectF& rect) {
    if (!container || count <= 0)
        return;
    const std::optional<double> size = hiddenItemsSymbolSize(rect.size());
    if (!size)
        return;
    const double v = *size;
    const QRectF square(0, 0, v, v);
    const QRectF badge = countBadgeFrame(count, v);
    const QRectF group = centreWithBadge ? square.united(badge) : square;
    const QRectF symbol = integral(
        QRectF(rect.center().x() - group.center().x(), rect.center().y() - group.center().y(), v, v));
    // The view holds the symbol and the pill over its corner, in y-up space.
    const QRectF whole = symbol.united(badge.translated(symbol.topLeft()));
    const double containerHeight = container->height();
    const QRectF wholeInQt(whole.x(), containerHeight - whole.y() - whole.height(), whole.width(),
                           whole.height());
    const QRectF symbolInView(symbol.x() - whole.x(), whole.bottom() - symbol.bottom(), v, v);

    const SettingValues& values = settingValues();
    QColor tint = shelfChromeTintColor();
    const double alpha = values.shelfChromeTintAlphaPercentPref.get() / 100 *
                         std::clamp(values.shelfEmptyStateAlphaMultiplierPercentPref.get(), 0.0, 100.0) / 100;
    tint.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    auto* view = new HiddenItemsSymbolView(container, symbolInView, tint);
    view->setObjectName(QString::fromLatin1(FilesWindowController::filesHiddenItemsIndicatorIdentifier));
    view->setGeometry(wholePixels(wholeInQt));
    addCountBadgeAt(count, view, shelfThemeIsDark(container), v, symbolInView.bottomLeft());
    view->show();
}

// --- colours, ages and the pop-in -----------------------------------------------------

QColor blendColors(const QColor& a, const QColor& b, double t) {
    t = std::clamp(std::isfinite(t) ? t : 0.0, 0.0, 1.0);
    const QColor x = a.isValid() ? a.toRgb() : a;
    const QColor y = b.isValid() ? b.toRgb() : b;
    const auto mix = [t](float p, float q) { return float(p + (q - p) * t); };
    return QColor::fromRgbF(mix(x.redF(), y.redF()), mix(x.greenF(), y.greenF()), mix(x.blueF(), y.blueF()),
                            mix(x.alphaF(), y.alphaF()));
}

QHash<QUrl, double> uniqueURLsPreservingOrder(const QList<QUrl>& urls) {
    QList<QUrl> distinct;
    QSet<QUrl> seen;
    for (const QUrl& url : urls) {
        if (!seen.contains(url)) {
            seen.insert(url);
            distinct.append(url);
        }
    }
    QHash<QUrl, double> ages;
    const double divisor = distinct.size() > 1 ? double(distinct.size() - 1) : 1.0;
    for (qsizetype i = 0; i < distinct.size(); ++i)
        ages.insert(distinct.at(i), double(i) / divisor);
    return ages;
}

void animateIconPopIn(QWidget* view, double duration, double height) {
    auto* icon = qobject_cast<IconImageView*>(view);
    if (!icon)
        return;
    const double w = icon->width();
    const double h = icon->height();
    // Shrunk to 1 % about the centre, whichever way y points.
    const QTransform start =
        QTransform::fromTranslate(w / 2, h / 2).scale(0.01, 0.01).translate(-w / 2, -h / 2);
    const QTransform settled = icon->layerTransform();

    Animation popIn;
    popIn.m_key = QString::fromLatin1(kPopInKey);
    popIn.m_property = "layerTransform";
    popIn.m_from = QVariant::fromValue(start * settled);
    popIn.m_to = QVariant::fromValue(settled);
    popIn.m_spring = SpringCurve{12, 200, 1, 0};
    popIn.m_duration = popIn.m_spring->settlingDuration();
    Animator::shared().animate(icon, popIn);

    // The hop: up by `height`, down past the start, a smaller rebound, home.
    const QPointF at = icon->pos();
    Animation hop;
    hop.m_key = QString::fromLatin1(kBounceKey);
    hop.m_property = "pos";
    hop.m_keyValues = {at, at - QPointF(0, height), at + QPointF(0, 0.3 * height),
                       at - QPointF(0, 0.15 * height), at};
    hop.m_keyTimes = {0, 0.3, 0.6, 0.8, 1.0};
    hop.m_keyTimings = QList<TimingFunction>(4, TimingFunction::easeInEaseOut);
    hop.m_from = hop.m_keyValues.first();
    hop.m_to = hop.m_keyValues.last();
    hop.m_duration = duration;
    hop.m_timing = TimingFunction::easeInEaseOut;
    Animator::shared().animate(icon, hop);
}

} // namespace kestrup
