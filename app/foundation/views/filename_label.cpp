#include "app/foundation/views/filename_label.h"

#include "app/foundation/views/marquee_text_view.h"
#include "app/foundation/views/shelf_chrome_tint.h"
#include "app/foundation/views/system_font.h"
#include "app/preferences/gui/shelf_theme.h"
#include "app/preferences/setting_value_helpers.h"
#include "app/preferences/setting_values.h"
#include "platform/animation/animator.h"
#include "platform/appearance/appearance.h"
#include "platform/text/text_measurer.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kestrup {

namespace {

constexpr double kDefaultHoverPreferredMaximumWidth = 150;
constexpr double kDefaultHoverMinimumExtraWidth = 28;
constexpr double kDefaultMarqueePadding = 6;
// The enlarged label stays this far inside its parent.
constexpr double kHoverEdgeMargin = 8;
// Space between the end of the name and its next copy in the marquee.
constexpr double kMarqueeGap = 4;
// The scrolling moves 5/6 point 30 times a second: 25 points per second.
constexpr double kMarqueeStep = 5.0 / 6.0;
constexpr double kMarqueeInterval = 1.0 / 30.0;
constexpr double kMinimumMarqueeStartDelay = 0.22;
// The label follows this share of its icon's hover enlargement.
constexpr double kHoverScaleShare = 0.4;
// Neighbours of a previewed item dim to at most these alphas.
constexpr double kDimmedLabelAlphaFactor = 0.48;
constexpr double kDimmedIconAlpha = 0.58;
// Alphas closer than this count as equal, and a view this faint as invisible.
constexpr double kAlphaTolerance = 0.01;

const QByteArray kAlphaProperty = QByteArrayLiteral("alpha");

// Alphas recorded per view, forgotten with the view.
class WeakAlphaTable {
public:
    std::optional<double> value(const QWidget* view) const {
        const auto it = m_entries.constFind(view);
        if (it == m_entries.cend() || it->first.isNull())
            return std::nullopt;
        return it->second;
    }
    void insert(QWidget* view, double alpha) { m_entries.insert(view, {QPointer<QWidget>(view), alpha}); }
    std::optional<double> take(const QWidget* view) {
        const std::optional<double> found = value(view);
        m_entries.remove(view);
        return found;
    }
    // The entries whose views still exist; the table is empty afterwards.
    QList<std::pair<QPointer<QWidget>, double>> takeAll() {
        QList<std::pair<QPointer<QWidget>, double>> live;
        for (const auto& entry : std::as_const(m_entries)) {
            if (!entry.first.isNull())
                live.append(entry);
        }
        m_entries.clear();
        return live;
    }

private:
    QHash<const QWidget*, std::pair<QPointer<QWidget>, double>> m_entries;
};

struct DimmingState {
    QPointer<FilenameLabel> m_activePreviewLabel;
    WeakAlphaTable m_dimmedLabelOriginalAlphas;
    WeakAlphaTable m_dimmedIconOriginalAlphas;
};

DimmingState& dimming() {
    static DimmingState state;
    return state;
}

// The end values of the alpha fades `animateAlpha` started and that still run.
struct AlphaFade {
    QPointer<QWidget> m_view;
    double m_alpha = 1;
    quint64 m_generation = 0;
};

QHash<const QWidget*, AlphaFade>& alphaFades() {
    static QHash<const QWidget*, AlphaFade> fades;
    return fades;
}

double currentAlpha(const QWidget* view) {
    const QVariant alpha = view->property(kAlphaProperty.constData());
    return alpha.isValid() ? alpha.toDouble() : 1.0;
}

} // namespace

const QString FilenameLabel::kHoverScaleAnimationKey = QStringLiteral("kestrup.label.hover.scale");

double filenameLabelAlpha() {
    return clampedShelfFilenameAlphaPercent(settingValues().shelfFilenameAlphaPercentPref.get()) / 100.0;
}

QFont filenameLabelFont() {
    const SettingValues& values = settingValues();
    return systemFontOfSize(clampedShelfFilenameFontSize(values.shelfFilenameFontSizePref.get()),
                            shelfFilenameFontWeight(values.shelfFilenameFontWeightPref.get()));
}

FilenameLabel::FilenameLabel(QWidget* parent) : ShelfTextField(parent) {
    applyBaseStyle();
    connect(&appearance::AppearanceCenter::shared(), &appearance::AppearanceCenter::appearanceChanged, this,
            &FilenameLabel::viewDidChangeEffectiveAppearance);
}

FilenameLabel::~FilenameLabel() {
    m_marqueeStartWorkItem.cancel();
    m_marqueeTimer.cancel();
}

bool FilenameLabel::isMarqueeWaiting() const {
    return m_marqueeStartWorkItem.isValid() && !m_marqueeStartWorkItem.isFinished();
}

bool FilenameLabel::isMarqueeScrolling() const {
    return m_marqueeTimer.isValid() && !m_marqueeTimer.isCancelled();
}

void FilenameLabel::setStringValue(const QString& value) {
    ShelfTextField::setStringValue(value);
    // While the marquee shows the name the label's own text is empty, and that
    // must not become the text at rest.
    if (!value.isEmpty() && !m_scrollContainerView)
        m_storedNormalStringValue = value;
}

void FilenameLabel::applyBaseStyle() {
    setAlignment(Qt::AlignHCenter);
    setFont(filenameLabelFont());
    setAlphaNow(filenameLabelAlpha());
    setLineBreakMode(LineBreakMode::truncatingTail);
}

void FilenameLabel::paintContent(QPainter& painter) {
    // The text colour carries the item-name alpha on top of the view's own, so
    // a label at rest shows its name at that alpha twice over.
    QColor color = shelfChromeTintColor();
    color.setAlphaF(static_cast<float>(filenameLabelAlpha()));
    if (filenameShadowEnabled()) {
        const TextShadow shadow = filenameTextShadow();
        drawText(painter, rect(), color, &shadow);
    } else {
        drawText(painter, rect(), color);
    }
}

void ShelfFilenameShadowTextField::paintContent(QPainter& painter) {
    if (filenameShadowEnabled()) {
        const TextShadow shadow = filenameTextShadow();
        drawText(painter, rect(), textColor(), &shadow);
    } else {
        drawText(painter, rect(), textColor());
    }
}

void FilenameLabel::viewDidChangeEffectiveAppearance() {
    if (stringValue().isEmpty() && !m_storedNormalStringValue.isEmpty())
        setStringValue(m_storedNormalStringValue);
    update();
}

// --- hover -----------------------------------------------------------------------------

void FilenameLabel::animateHoverScale(bool isHovering, const std::optional<QString>& text,
                                      bool showsTextStatically, double scale, double hoverDuration,
                                      double restoreDuration) {
    Animator& animator = Animator::shared();
    animator.removeAnimation(this, kHoverScaleAnimationKey);
    double targetScale = 1.0;
    if (isHovering) {
        const QString name = text.value_or(stringValue()).trimmed();
        if (!stringValue().isEmpty())
            m_storedNormalStringValue = stringValue();
        else if (!name.isEmpty())
            m_storedNormalStringValue = name;
        if (!m_storedNormalFrame)
            m_storedNormalFrame = geometry();
        const QRect enlarged = hoverFrame(name, *m_storedNormalFrame);
        if (enlarged != geometry())
            setGeometry(enlarged);
        if (parentWidget())
            raise();
        setAlphaNow(1.0);
        const QString shown = text.value_or(m_storedNormalStringValue).trimmed();
        if (!shown.isEmpty()) {
            if (showsTextStatically) {
                stopMarquee();
                setLineBreakMode(LineBreakMode::truncatingTail);
                setStringValue(shown);
            } else {
                installMarquee(shown, std::max(kMinimumMarqueeStartDelay, hoverDuration));
            }
        }
        targetScale = std::max(1.0, 1.0 + (scale - 1.0) * kHoverScaleShare);
    } else {
        if (dimming().m_activePreviewLabel == this) {
            restoreDimmedNeighbours();
            dimming().m_activePreviewLabel = nullptr;
        }
        stopMarquee();
        if (m_storedNormalFrame) {
            if (*m_storedNormalFrame != geometry())
                setGeometry(*m_storedNormalFrame);
            m_storedNormalFrame.reset();
        }
        setAlphaNow(filenameLabelAlpha());
        update();
    }
    Animation animation;
    animation.m_key = kHoverScaleAnimationKey;
    animation.m_property = QByteArrayLiteral("scale");
    animation.m_from = this->scale();
    animation.m_to = targetScale;
    animation.m_duration = isHovering ? hoverDuration : restoreDuration;
    animation.m_timing = TimingFunction::easeInEaseOut;
    animator.animate(this, animation);
}

QRect FilenameLabel::hoverFrame(const QString& name, const QRect& restingFrame) const {
    if (name.isEmpty() || !m_hoverExpandsFrame)
        return restingFrame;
    const double restingWidth = restingFrame.width();
    const double preferredMaximum =
        m_hoverPreferredMaximumWidthOverride.value_or(kDefaultHoverPreferredMaximumWidth);
    const QWidget* parent = parentWidget();
    const double cap =
        parent ? std::max(restingWidth, parent->width() - 2 * kHoverEdgeMargin) : preferredMaximum;
    const double wanted =
        std::max(restingWidth + m_hoverMinimumExtraWidthOverride.value_or(kDefaultHoverMinimumExtraWidth),
                 restingWidth * 1.55);
    const double width = std::min({cap, preferredMaximum, wanted});
    const double extra = std::max(0.0, width - restingWidth);
    double x = restingFrame.x() - extra / 2.0;
    if (parent) {
        const double lo = kHoverEdgeMargin;
        const double hi = parent->width() - kHoverEdgeMargin;
        x = std::min(std::max(lo, hi - width), std::max(x, lo));
    }
    // Whole points, the edges rounded outwards.
    const int left = static_cast<int>(std::floor(x));
    const int right = static_cast<int>(std::ceil(x + width));
    return QRect(left, restingFrame.y(), right - left, restingFrame.height());
}

// --- marquee -----------------------------------------------------------------------------

double FilenameLabel::marqueePadding() const {
    return m_hoverMarqueePaddingOverride.value_or(kDefaultMarqueePadding);
}

void FilenameLabel::installMarquee(const QString& name, double startDelay) {
    stopMarquee();
    MarqueeTextAttributes attributes;
    attributes.m_font = font();
    attributes.m_foregroundColor = shelfChromeTintColor();
    attributes.m_shadow = filenameShadowEnabled();

    const double textWidth = std::ceil(TextMeasurer::shared().size(name, attributes.m_font).width());
    const double padding = marqueePadding();
    const double available = std::max(1.0, width() - 2 * padding);
    const int height = std::max(1, this->height());
    const double cycle = textWidth + kMarqueeGap;
    const bool scrolls = textWidth > available;

    auto* container = new QWidget(this);
    container->setAttribute(Qt::WA_TransparentForMouseEvents);
    const int inset = static_cast<int>(std::lround(padding));
    container->setGeometry(inset, 0, std::max(0, width() - 2 * inset), this->height());
    auto* marquee = new MarqueeTextView(container);
    marquee->setGeometry(0, 0, scrolls ? static_cast<int>(std::ceil(2 * cycle)) : container->width(), height);
    marquee->setFullText(name);
    marquee->setTextAttributes(attributes);
    marquee->setRepeatOffset(scrolls ? cycle : 0);
    marquee->setCenterTextWhenStatic(!scrolls);
    marquee->setVerticalOffset(m_hoverMarqueeVerticalOffsetOverride.value_or(0));
    m_scrollContainerView = container;
    m_scrollMarqueeView = marquee;
    container->show();

    setLineBreakMode(LineBreakMode::clipping);
    setStringValue(QString());
    m_marqueeScrollX = 0;
    if (scrolls)
        scheduleMarqueeScrolling(name, cycle, startDelay);
}

void FilenameLabel::scheduleMarqueeScrolling(const QString& name, double cycle, double startDelay) {
    m_marqueeStartWorkItem.cancel();
    const QPointer<FilenameLabel> label(this);
    m_marqueeStartWorkItem = dispatch::runAfter(startDelay, [label, name, cycle] {
        if (label)
            label->beginMarqueeScrolling(name, cycle, kMarqueeStep);
    });
}

void FilenameLabel::beginMarqueeScrolling(const QString& name, double cycle, double step) {
    MarqueeTextView* marquee = m_scrollMarqueeView;
    if (!marquee)
        return;
    marquee->setFullText(name);
    marquee->setRepeatOffset(cycle);
    marquee->setCenterTextWhenStatic(false);
    m_marqueeScrollX = 0;
    marquee->setOriginX(0);
    m_marqueeTimer.cancel();
    const QPointer<FilenameLabel> label(this);
    m_marqueeTimer = dispatch::runRepeating(kMarqueeInterval, [label, cycle, step] {
        if (label)
            label->advanceMarquee(cycle, step);
    });
}

void FilenameLabel::advanceMarquee(double cycle, double step) {
    // The name is drawn twice a cycle apart, so a jump back by one cycle
    // shows the same picture.
    double x = m_marqueeScrollX - step;
    if (x <= -cycle)
        x += cycle;
    m_marqueeScrollX = x;
    if (m_scrollMarqueeView)
        m_scrollMarqueeView->setOriginX(x);
}

void FilenameLabel::stopMarquee() {
    m_marqueeStartWorkItem.cancel();
    m_marqueeStartWorkItem = {};
    m_marqueeTimer.cancel();
    m_marqueeTimer = {};
    if (QWidget* container = m_scrollContainerView) {
        m_scrollContainerView = nullptr;
        m_scrollMarqueeView = nullptr;
        delete container;
    }
    setLineBreakMode(LineBreakMode::truncatingTail);
    if (!m_storedNormalStringValue.isEmpty())
        setStringValue(m_storedNormalStringValue);
    update();
}

void FilenameLabel::resizeEvent(QResizeEvent* event) {
    ShelfTextField::resizeEvent(event);
    // The marquee area follows the label, keeping its inset.
    if (QWidget* container = m_scrollContainerView) {
        const int inset = static_cast<int>(std::lround(marqueePadding()));
        container->setGeometry(inset, 0, std::max(0, width() - 2 * inset), height());
    }
}

// --- dimming -------------------------------------------------------------------------------

FilenameLabel* FilenameLabel::activePreviewLabel() {
    return dimming().m_activePreviewLabel;
}

void FilenameLabel::setActivePreviewLabel(FilenameLabel* label) {
    dimming().m_activePreviewLabel = label;
}

void FilenameLabel::animateAlpha(QWidget* view, double alpha) {
    if (!view)
        return;
    static quint64 generations = 0;
    const quint64 generation = ++generations;
    const QWidget* key = view;
    alphaFades().insert(key, AlphaFade{view, alpha, generation});
    Animation animation;
    animation.m_property = kAlphaProperty;
    animation.m_to = alpha;
    animation.m_duration = kAlphaAnimationDuration;
    animation.m_timing = TimingFunction::easeOut;
    Animator::shared().animate(view, animation, [key, generation](bool) {
        const auto it = alphaFades().find(key);
        if (it != alphaFades().end() && it->m_generation == generation)
            alphaFades().erase(it);
    });
}

double FilenameLabel::targetAlpha(const QWidget* view) {
    const auto it = alphaFades().constFind(view);
    if (it != alphaFades().cend() && it->m_view)
        return it->m_alpha;
    return currentAlpha(view);
}

void FilenameLabel::setAlphaNow(double alpha) {
    Animator::shared().removeAnimation(this, QString::fromLatin1(kAlphaProperty));
    alphaFades().remove(this);
    setAlpha(alpha);
}

void FilenameLabel::updatePreviewNeighbourDimming() {
    if (!settingValues().previewNeighbourIconDimmingPref.get()) {
        restoreDimmedNeighbours();
        dimming().m_activePreviewLabel = nullptr;
        return;
    }
    if (!parentWidget() || isHidden() || targetAlpha(this) <= kAlphaTolerance)
        return;
    dimPreviewNeighbours();
}

void FilenameLabel::dimPreviewNeighbours() {
    DimmingState& state = dimming();
    state.m_activePreviewLabel = this;
    const QList<FilenameLabel*> labels =
        parentWidget()->findChildren<FilenameLabel*>(Qt::FindDirectChildrenOnly);
    QWidget* ownIcon = m_associatedIconView;

    // The previewed item itself may have been dimmed by an earlier pass.
    if (const std::optional<double> recorded = state.m_dimmedLabelOriginalAlphas.take(this))
        animateAlpha(this, *recorded);
    if (ownIcon) {
        if (const std::optional<double> recorded = state.m_dimmedIconOriginalAlphas.take(ownIcon))
            animateAlpha(ownIcon, *recorded);
    }

    const double labelCeiling = filenameLabelAlpha() * kDimmedLabelAlphaFactor;
    for (FilenameLabel* label : labels) {
        if (label == this || label->isHidden())
            continue;
        const double alpha = targetAlpha(label);
        if (alpha <= kAlphaTolerance)
            continue;
        std::optional<double> recorded = state.m_dimmedLabelOriginalAlphas.value(label);
        if (!recorded) {
            state.m_dimmedLabelOriginalAlphas.insert(label, alpha);
            recorded = alpha;
        }
        const double target = std::min(labelCeiling, *recorded);
        if (std::abs(alpha - target) > kAlphaTolerance)
            animateAlpha(label, target);
    }

    QList<QWidget*> handled;
    for (FilenameLabel* label : labels) {
        QWidget* icon = label->associatedIconView();
        if (!icon || icon == ownIcon || icon->isHidden() || handled.contains(icon))
            continue;
        const double alpha = targetAlpha(icon);
        if (alpha <= kAlphaTolerance)
            continue;
        handled.append(icon);
        std::optional<double> recorded = state.m_dimmedIconOriginalAlphas.value(icon);
        if (!recorded) {
            state.m_dimmedIconOriginalAlphas.insert(icon, alpha);
            recorded = alpha;
        }
        const double target = std::min(kDimmedIconAlpha, *recorded);
        if (std::abs(alpha - target) > kAlphaTolerance)
            animateAlpha(icon, target);
    }
}

void FilenameLabel::restoreDimmedNeighbours() {
    DimmingState& state = dimming();
    for (const auto& [label, alpha] : state.m_dimmedLabelOriginalAlphas.takeAll()) {
        if (std::abs(targetAlpha(label) - alpha) > kAlphaTolerance)
            animateAlpha(label, alpha);
    }
    for (const auto& [icon, alpha] : state.m_dimmedIconOriginalAlphas.takeAll()) {
        if (std::abs(targetAlpha(icon) - alpha) > kAlphaTolerance)
            animateAlpha(icon, alpha);
    }
}

// --- mouse ---------------------------------------------------------------------------------

// The name is part of its icon: presses, drags and releases go on to the icon
// view as if they had happened there.
bool FilenameLabel::forwardMouseEvent(QMouseEvent* event) {
    QWidget* icon = m_associatedIconView;
    if (!icon)
        return false;
    const QPointF global = event->globalPosition();
    QMouseEvent copy(event->type(), icon->mapFromGlobal(global), event->scenePosition(), global,
                     event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
    copy.setTimestamp(event->timestamp());
    QCoreApplication::sendEvent(icon, &copy);
    event->setAccepted(copy.isAccepted());
    return true;
}

void FilenameLabel::mousePressEvent(QMouseEvent* event) {
    if (!forwardMouseEvent(event))
        ShelfTextField::mousePressEvent(event);
}

void FilenameLabel::mouseMoveEvent(QMouseEvent* event) {
    if (!forwardMouseEvent(event))
        ShelfTextField::mouseMoveEvent(event);
}

void FilenameLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (!forwardMouseEvent(event))
        ShelfTextField::mouseReleaseEvent(event);
}

void FilenameLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!forwardMouseEvent(event))
        ShelfTextField::mouseDoubleClickEvent(event);
}

void FilenameLabel::contextMenuEvent(QContextMenuEvent* event) {
    QWidget* icon = m_associatedIconView;
    if (!icon) {
        ShelfTextField::contextMenuEvent(event);
        return;
    }
    QContextMenuEvent copy(event->reason(), icon->mapFromGlobal(event->globalPos()), event->globalPos(),
                           event->modifiers());
    QCoreApplication::sendEvent(icon, &copy);
    event->setAccepted(copy.isAccepted());
}

} // namespace kestrup
