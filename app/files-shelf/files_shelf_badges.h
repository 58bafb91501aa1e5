#pragma once

// The small pieces the shelves put on and around their item icons: the green
// "recently added" dot, the "+n" overflow badge, the hidden-items symbol with
// its count pill, the age colours and the pop-in of a new icon. The functions
// build views, colours and animations; the shelves decide when and where.
// Views are found again by their identifiers (object names). Main thread.

#include <QColor>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <optional>

namespace kestrup {

// A view drawn as its layer would be: a rounded fill (radius, colour) and a
// shadow its parent draws when there is room for it.
class BadgeLayerView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)

public:
    explicit BadgeLayerView(QWidget* parent = nullptr);

    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    // Invalid: no background.
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);
    struct Shadow {
        double m_opacity = 0;
        double m_radius = 0;
        // In the y-up sense of the shelves' rules: a positive height lifts it.
        QSizeF m_offset;
    };
    Shadow shadow() const { return m_shadow; }
    void setShadow(const Shadow& shadow) { m_shadow = shadow; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_cornerRadius = 0;
    QColor m_backgroundColor;
    Shadow m_shadow;
};

// --- the recently-added dot ------------------------------------------------------

// The ring around a dot of `diameter` (0.24 × d rounded, at least 1.5) and the
// side of the view that holds both.
struct RecentIndicatorMetrics {
    double m_ring = 1.5;
    double m_side = 0;
};
RecentIndicatorMetrics recentIndicatorMetrics(double diameter);
// A new view (not added anywhere) with the green dot, identifier
// "kestrup.recentIndicator".
QWidget* addRecentIndicator(double diameter);
// The identifier, or a round system-green view of at most 24 × 24 (not a
// button), colours compared per channel within 0.05.
bool isRecentIndicatorView(const QWidget* view);

// --- the overflow badge ----------------------------------------------------------------

struct OverflowCountIndicatorMetrics {
    QString m_text;
    double m_fontSize = 6.5;
    double m_height = 11;
    double m_width = 11;
};
// "+n" up to 99, "99+" from 100; the font and height follow the icon width,
// the width the text as the shared text measurer gives it.
OverflowCountIndicatorMetrics overflowCountIndicatorMetrics(int count, double iconWidth);
// The "+n" badge view, identifier "kestrup.overflowCountIndicator".
QWidget* makeOverflowCountIndicator(int count, double iconWidth);
// Puts the badge on `icon` (replacing one it had) at the side where the hidden
// items continue: centred, hanging 24 % past the right side, or past the left.
void attachOverflowCountIndicator(QWidget* icon, int count, bool rightSide, bool centred);

// --- the hidden-items indicator ------------------------------------------------------

// "n" up to 99, "99+" from 100.
QString countBadgeText(int count);
// The count pill's frame over a symbol of `symbolSize`, in the symbol's y-up
// space (it overlaps the upper right corner), made integral.
QRectF countBadgeFrame(int count, double symbolSize);
// The symbol size for a rectangle: none below 20 points on its smaller side.
std::optional<double> hiddenItemsSymbolSize(const QSizeF& rect);
// Adds the count pill to the symbol view: a dark pill with light digits on a
// dark background, the other way round on a light one.
void addCountBadge(int count, QWidget* symbolView, bool darkBackground, double symbolSize);
// The stacked-squares symbol with its count, centred in `rect` (the
// container's y-up space), identifier "kestrup.filesHiddenItemsIndicator".
void addHiddenItemsIndicator(int count, QWidget* container, bool centreWithBadge, const QRectF& rect);

// --- colours, ages and the pop-in -----------------------------------------------------

// a + (b − a) × t per channel (alpha too) in one RGB space, t held to 0...1.
QColor blendColors(const QColor& a, const QColor& b, double t);
// Each distinct URL's place in the list from 0 (first) to 1 (last); a single
// URL is 0.
QHash<QUrl, double> uniqueURLsPreservingOrder(const QList<QUrl>& urls);
// The pop-in of a new icon: a spring from 1 % about the centre
// ("kestrup.icon.popIn") and a hop of `height` points over `duration` seconds
// ("bounceIcon"); both end on the view's unchanged geometry. Nothing for a view
// that is not an item icon view (it has no layer to scale).
void animateIconPopIn(QWidget* view, double duration, double height);

} // namespace kestrup
