#pragma once

// The item's name under its icon on the shelves. At rest: small, centred,
// truncated at the tail, drawn in the chrome tint at the item-name alpha.
// When the item's view asks it to enlarge (the pointer rests on the item), it
// grows wider than its slot, comes to the front, becomes opaque, scales a
// little with the icon and shows the full name, scrolling it sideways when it
// still does not fit. While an item shows its hover preview, its label can dim
// the other labels and icons of the same shelf. The label takes no clicks of
// its own: mouse events go on to its icon view, so the name acts as part of
// the icon.
//
// The icon view is any widget with an `alpha` property; the label only sends
// it events and reads and animates its alpha and hidden state.

#include "app/foundation/views/marquee_text_view.h"
#include "app/foundation/views/shelf_text_field.h"
#include "platform/dispatch/dispatch.h"

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QString>

#include <optional>

namespace kestrup {

// The item-name alpha: "shelfFilenameAlphaPercentPref" limited to 5...100, as
// a fraction.
double filenameLabelAlpha();
// The item-name font: the system font of "shelfFilenameFontSizePref" points
// in the weight of "shelfFilenameFontWeightPref".
QFont filenameLabelFont();

class FilenameLabel : public ShelfTextField {
    Q_OBJECT

public:
    // The animation key of the hover scale.
    static const QString kHoverScaleAnimationKey;
    // Every dimming and restoring alpha change takes this long, easing out.
    static constexpr double kAlphaAnimationDuration = 0.16;

    explicit FilenameLabel(QWidget* parent = nullptr);
    ~FilenameLabel() override;

    // --- set by the shelves' layouts -------------------------------------------
    QWidget* associatedIconView() const { return m_associatedIconView; }
    void setAssociatedIconView(QWidget* iconView) { m_associatedIconView = iconView; }
    // Largest width of the enlarged label (150 when none).
    std::optional<double> hoverPreferredMaximumWidthOverride() const {
        return m_hoverPreferredMaximumWidthOverride;
    }
    void setHoverPreferredMaximumWidthOverride(std::optional<double> width) {
        m_hoverPreferredMaximumWidthOverride = width;
    }
    // Least extra width of the enlarged label (28 when none).
    std::optional<double> hoverMinimumExtraWidthOverride() const { return m_hoverMinimumExtraWidthOverride; }
    void setHoverMinimumExtraWidthOverride(std::optional<double> width) {
        m_hoverMinimumExtraWidthOverride = width;
    }
    bool hoverExpandsFrame() const { return m_hoverExpandsFrame; }
    void setHoverExpandsFrame(bool expands) { m_hoverExpandsFrame = expands; }
    // Horizontal inset of the marquee area (6 when none).
    std::optional<double> hoverMarqueePaddingOverride() const { return m_hoverMarqueePaddingOverride; }
    void setHoverMarqueePaddingOverride(std::optional<double> padding) {
        m_hoverMarqueePaddingOverride = padding;
    }
    // Vertical shift of the marquee text (0 when none).
    std::optional<double> hoverMarqueeVerticalOffsetOverride() const {
        return m_hoverMarqueeVerticalOffsetOverride;
    }
    void setHoverMarqueeVerticalOffsetOverride(std::optional<double> offset) {
        m_hoverMarqueeVerticalOffsetOverride = offset;
    }

    // --- state ---------------------------------------------------------------------
    QString storedNormalStringValue() const { return m_storedNormalStringValue; }
    // The frame at rest, kept only while the label is enlarged.
    std::optional<QRect> storedNormalFrame() const { return m_storedNormalFrame; }
    QWidget* scrollContainerView() const { return m_scrollContainerView; }
    MarqueeTextView* scrollMarqueeView() const { return m_scrollMarqueeView; }
    double marqueeScrollX() const { return m_marqueeScrollX; }
    bool isMarqueeWaiting() const;
    bool isMarqueeScrolling() const;

    // Sets the text; a non-empty text set while no marquee is installed is also
    // the text at rest.
    void setStringValue(const QString& value) override;

    // --- operations ------------------------------------------------------------------
    // Enlarges the label (`isHovering`) or brings it back to rest. `text` is the
    // full name to show (the label's own text when none); `showsTextStatically`
    // shows it without a marquee; `scale` is the icon's own hover scale, which
    // the label follows by 40 %.
    void animateHoverScale(bool isHovering, const std::optional<QString>& text, bool showsTextStatically,
                           double scale, double hoverDuration, double restoreDuration);
    // Shows `name` in a marquee inside the label; it scrolls after
    // `startDelay` seconds when it is wider than the marquee area.
    void installMarquee(const QString& name, double startDelay);
    // Starts the scrolling of `name` with the cycle `cycle` after `startDelay`.
    void scheduleMarqueeScrolling(const QString& name, double cycle, double startDelay);
    // The enlarged frame for `name` from the resting frame (the parent's
    // coordinates); its width depends on the resting width only.
    QRect hoverFrame(const QString& name, const QRect& restingFrame) const;
    void stopMarquee();
    void applyBaseStyle();
    // The item shows its hover preview: dims the other labels and icons of the
    // shelf when "previewNeighbourIconDimmingPref" is on.
    void updatePreviewNeighbourDimming();
    // Brings every dimmed label and icon back to its alpha before dimming.
    static void restoreDimmedNeighbours();
    // The label whose preview dims its neighbours now.
    static FilenameLabel* activePreviewLabel();
    static void setActivePreviewLabel(FilenameLabel* label);
    // Animates a view's `alpha` to `alpha` (0.16 s, easing out).
    static void animateAlpha(QWidget* view, double alpha);
    // The alpha a view has or is being animated to by `animateAlpha`: what the
    // dimming reads and records, so that a pass during a fade records where
    // the fade ends, not where it happens to be.
    static double targetAlpha(const QWidget* view);

    // The desktop's appearance changed.
    void viewDidChangeEffectiveAppearance();

protected:
    void paintContent(QPainter& painter) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void beginMarqueeScrolling(const QString& name, double cycle, double step);
    void advanceMarquee(double cycle, double step);
    void dimPreviewNeighbours();
    // Sets the alpha at once, ending a fade that would otherwise overwrite it.
    void setAlphaNow(double alpha);
    bool forwardMouseEvent(QMouseEvent* event);
    double marqueePadding() const;

    QPointer<QWidget> m_associatedIconView;
    std::optional<double> m_hoverPreferredMaximumWidthOverride;
    std::optional<double> m_hoverMinimumExtraWidthOverride;
    bool m_hoverExpandsFrame = true;
    std::optional<double> m_hoverMarqueePaddingOverride;
    std::optional<double> m_hoverMarqueeVerticalOffsetOverride;
    QString m_storedNormalStringValue;
    std::optional<QRect> m_storedNormalFrame;
    QPointer<QWidget> m_scrollContainerView;
    QPointer<MarqueeTextView> m_scrollMarqueeView;
    dispatch::WorkItem m_marqueeTimer;
    dispatch::WorkItem m_marqueeStartWorkItem;
    double m_marqueeScrollX = 0;
};

// A plain text field whose text carries the item names' optional shadow; its
// creator sets its colours and font (the shelves' list rows use it).
class ShelfFilenameShadowTextField : public ShelfTextField {
    Q_OBJECT

public:
    using ShelfTextField::ShelfTextField;

protected:
    void paintContent(QPainter& painter) override;
};

} // namespace kestrup
