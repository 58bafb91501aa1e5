#include "app/foundation/views/adaptive_glass_view.h"

#include "app/foundation/log.h"
#include "app/foundation/notification_names.h"
#include "app/foundation/views/dock_glass_effect_view.h"
#include "app/foundation/views/refraction_border.h"
#include "app/foundation/views/theme_colours.h"
#include "platform/capabilities/capabilities.h"
#include "platform/dispatch/dispatch.h"

#include <QEvent>
#include <QLocale>
#include <QPainter>

#include <cmath>

namespace kestrup {

namespace {

// The glass is kept this much larger than the backdrop on every side while
// the Dock look holds its overscan frame.
constexpr double kOverscan = 0.5;
// When the settle passes run after a configuration, and their numbers.
constexpr double kSettlePassDelays[] = {0.08, 0.18, 0.35};

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString optionalText(const std::optional<QString>& value) {
    return value ? *value : QStringLiteral("nil");
}

// A number as the rectangle description writes it: the shortest exact form,
// always with a decimal point.
QString decimalText(double value) {
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (std::isfinite(value) && !text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

// "(x, y, width, height)".
QString rectText(const QRectF& rect) {
    return QStringLiteral("(%1, %2, %3, %4)")
        .arg(decimalText(rect.x()), decimalText(rect.y()), decimalText(rect.width()),
             decimalText(rect.height()));
}

QPainterPath roundedPath(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

KestrupShelfAdaptiveGlassView::KestrupShelfAdaptiveGlassView(QWidget* parent) : ShelfView(parent) {
    m_fallbackView.setState(VisualEffectState::active);
    m_fallbackView.setBlendingMode(VisualEffectBlendingMode::behindWindow);
    m_fallbackView.setMaterial(VisualEffectMaterial::hudWindow);
    m_fallbackView.setBackgroundColor(Qt::transparent);
    m_glassBackdropView.setHidden(true);
    m_compositorPresent = capabilities::glassViewAvailable();
    if (m_compositorPresent)
        rebuildGlassView();
    m_tintOverlayView.setBackgroundColor(Qt::transparent);
    m_tintOverlayView.setAlpha(0);
    // The glass and the materials are painted for the appearance of the moment.
    connect(&appearance::AppearanceCenter::shared(), &appearance::AppearanceCenter::appearanceChanged, this,
            qOverload<>(&QWidget::update));
    QPointer<KestrupShelfAdaptiveGlassView> self(this);
    m_paramsObserver = ObserverRegistration(NotificationCenter::defaultCenter(),
                                            NotificationCenter::defaultCenter().addObserver(
                                                appleDockGlassParamsChangedNotification,
                                                [self](const Notification&) {
                                                    if (self)
                                                        self->handleDockGlassParamsChanged();
                                                },
                                                nullptr, true));
}

KestrupShelfAdaptiveGlassView::~KestrupShelfAdaptiveGlassView() {
    m_paramsObserver.reset();
}

// --- configuration ------------------------------------------------------------

void KestrupShelfAdaptiveGlassView::applyConfiguration(bool glassEnabled, bool usesSolidFallback,
                                                       const ShelfGlassConfiguration& configuration,
                                                       std::optional<int> contentLensing,
                                                       std::optional<int> adaptiveAppearance,
                                                       std::optional<int> useReducedShadowRadius,
                                                       const QColor& fallbackBackgroundColor,
                                                       VisualEffectMaterial fallbackMaterial) {
    layoutIfNeeded();
    m_glassEnabled = glassEnabled;
    m_glassUsesClearStyle = configuration.m_usesClearStyle;
    m_usesSolidFallback = usesSolidFallback;
    m_privateGlassVariant = configuration.m_privateVariant;
    m_privateGlassScrim = configuration.m_scrimState;
    m_privateGlassSubdued = configuration.m_subduedState;
    m_privateGlassInteractionState = configuration.m_interactionState;
    m_privateGlassContentLensing = contentLensing;
    m_privateGlassAdaptiveAppearance = adaptiveAppearance;
    m_privateGlassUseReducedShadowRadius = useReducedShadowRadius;

    const bool wasDock = m_privateGlassSubvariant == kDockGlassSubvariant;
    const bool becomesDock = configuration.m_subvariant == kDockGlassSubvariant;
    const bool shouldRebuild =
        becomesDock ? (!wasDock || m_lastConfiguredDockGlassOverrideMode != configuration.m_overrideMode)
                    : (wasDock && capabilities::dockEffectViewAvailable());
    m_privateGlassSubvariant = configuration.m_subvariant;
    m_dockGlassOverrideMode = configuration.m_overrideMode;
    traceDockGlassState(QStringLiteral("configure.state"), nullptr,
                        QStringLiteral("nextOverride:%1 shouldRebuild:%2")
                            .arg(optionalText(configuration.m_overrideMode), boolText(shouldRebuild)));
    // Also makes the glass when a compositing manager has started since the
    // view was made without one.
    if ((shouldRebuild || !m_glassViewStorage) && capabilities::glassViewAvailable())
        rebuildGlassView();
    m_lastConfiguredDockGlassOverrideMode =
        becomesDock ? configuration.m_overrideMode : std::optional<QString>();

    m_fallbackBackgroundColor = fallbackBackgroundColor;
    m_glassTintColor = configuration.m_tintColor;
    m_glassOverlayColor = configuration.m_tintColor;
    m_fallbackView.setMaterial(fallbackMaterial);
    m_fallbackView.setState(VisualEffectState::active);
    m_fallbackView.setBlendingMode(VisualEffectBlendingMode::behindWindow);
    m_glassBackdropView.setHidden(!glassEnabled);
    m_tintOverlayView.setAlpha(glassEnabled ? configuration.m_overlayAlpha : 0);
    updateFallbackAppearance();
    resetDockGlassState();

    if (becomesDock && capabilities::dockFilterPassesAvailable()) {
        if (shouldRebuild || !m_dockGlassRetainsOverscanFrame)
            geometryWakeExact(QStringLiteral("configure"));
        else
            retainGeometryOverscan(QStringLiteral("configure"));
    }
    settleDockGlassFilters(QStringLiteral("configure"));
}

void KestrupShelfAdaptiveGlassView::rebuildGlassView() {
    traceDockGlassState(QStringLiteral("rebuild.begin"), m_glassViewStorage.get());
    m_glassViewStorage.reset();
    ++m_glassRebuildCount;

    std::unique_ptr<KestrupGlassEffectView> glass;
    KestrupPostTahoeDockGlassEffectView* dockGlass = nullptr;
    if (usesDockSubvariant() && capabilities::dockEffectViewAvailable()) {
        auto made = std::make_unique<KestrupPostTahoeDockGlassEffectView>();
        dockGlass = made.get();
        glass = std::move(made);
    } else {
        glass = std::make_unique<KestrupGlassEffectView>();
    }
    glass->setFrame(QRectF(QPointF(0, 0), m_glassBackdropView.frame().size()));
    glass->setCornerRadius(m_cornerRadius);
    glass->setStyle(m_glassUsesClearStyle ? GlassEffectStyle::clear : GlassEffectStyle::regular);
    glass->setTintColor(m_glassTintColor);
    m_glassViewStorage = std::move(glass);

    if (dockGlass) {
        if (dockGlass->applyEffectProperties(*this))
            setNeedsLayout();
    } else {
        applyPrivateGlassProperties(*m_glassViewStorage);
    }
    // The Dock filter override of a fresh glass needs its filter layers, which
    // the painted glass does not have.
    traceDockGlassState(QStringLiteral("rebuild.end"), m_glassViewStorage.get());
    update();
}

void KestrupShelfAdaptiveGlassView::applyPrivateGlassProperties(KestrupGlassEffectView& glassView) {
    // The seven private integers and the subvariant setter do not exist on the
    // painted glass, so each is skipped, as on a system that lacks them.
    traceDockGlassState(
        QStringLiteral("subvariant.apply"), &glassView,
        QStringLiteral("requested:%1 responds:false").arg(optionalText(m_privateGlassSubvariant)));
}

void KestrupShelfAdaptiveGlassView::updateFallbackAppearance() {
    const bool wasTranslucent = showsTranslucentBackground();
    m_compositorPresent = capabilities::glassViewAvailable();
    m_fallbackView.setBackgroundColor(m_fallbackBackgroundColor);
    m_fallbackView.setHidden(m_glassEnabled || m_usesSolidFallback);
    m_layerBackgroundColor = m_glassEnabled ? QColor(Qt::transparent) : m_fallbackBackgroundColor;

    if (m_compositorPresent && m_glassViewStorage) {
        if (auto* dockGlass = dynamic_cast<KestrupPostTahoeDockGlassEffectView*>(m_glassViewStorage.get())) {
            dockGlass->setCornerRadius(m_cornerRadius);
            if (dockGlass->applyEffectProperties(*this))
                setNeedsLayout();
        } else {
            m_glassViewStorage->setStyle(m_glassUsesClearStyle ? GlassEffectStyle::clear
                                                               : GlassEffectStyle::regular);
            m_glassViewStorage->setTintColor(m_glassTintColor);
            m_glassViewStorage->setCornerRadius(m_cornerRadius);
            applyPrivateGlassProperties(*m_glassViewStorage);
            applyFilterOverride(4);
        }
    }
    m_tintOverlayView.setBackgroundColor(m_glassOverlayColor);
    update();
    if (showsTranslucentBackground() != wasTranslucent)
        Q_EMIT glassShapeChanged();
}

void KestrupShelfAdaptiveGlassView::resetDockGlassState() {
    if (usesDockSubvariant())
        return;
    ++m_dockGlassFilterSettlingGeneration;
    ++m_dockGlassGeometryWakeGeneration;
    m_dockGlassRetainsOverscanFrame = false;
    if (capabilities::glassViewAvailable() && m_glassViewStorage)
        applyGlassFrame(exactGlassFrame());
}

void KestrupShelfAdaptiveGlassView::layoutGlass() {
    const QRectF bounds(rect());
    for (GlassViewLayer* part :
         std::initializer_list<GlassViewLayer*>{&m_fallbackView, &m_glassBackdropView, &m_tintOverlayView}) {
        part->setFrame(bounds);
        part->setCornerRadius(m_cornerRadius);
    }
    layoutRefractionBorder(this, m_cornerRadius);
    // Only a glass made while the glass was available exists to be placed.
    if (!m_glassViewStorage)
        return;
    const bool overscan =
        m_dockGlassRetainsOverscanFrame && usesDockSubvariant() && capabilities::dockFilterPassesAvailable();
    m_glassViewStorage->setFrame(overscan ? overscanGlassFrame() : exactGlassFrame());
    m_glassViewStorage->setCornerRadius(m_cornerRadius);
    // The Dock look's one filter override after layout needs filter layers,
    // which the painted glass does not have.
    update();
}

void KestrupShelfAdaptiveGlassView::handleDockGlassParamsChanged() {
    traceDockGlassState(QStringLiteral("paramsChanged"), nullptr);
    if (capabilities::glassViewAvailable()) {
        if (auto* dockGlass = dynamic_cast<KestrupPostTahoeDockGlassEffectView*>(m_glassViewStorage.get())) {
            if (dockGlass->applyEffectProperties(*this))
                setNeedsLayout();
        }
    }
    applyFilterOverride(4);
}

void KestrupShelfAdaptiveGlassView::traceDockGlassState(const QString& event,
                                                        const KestrupGlassEffectView* glassView,
                                                        const QString& details) {
    if (!usesDockSubvariant() && event != QLatin1String("configure.state"))
        return;
    // Debug lines are dropped outside debug mode; skip building them.
    if (!debugModeEnabled.load())
        return;
    QString line = QStringLiteral("DOCK_LIQUID_GLASS_INTERNAL_DEBUG | event:") + event;
    line += QStringLiteral(" enabled:") + boolText(m_glassEnabled);
    line += QStringLiteral(" clearStyle:") + boolText(m_glassUsesClearStyle);
    line += QStringLiteral(" subvariant:") + optionalText(m_privateGlassSubvariant);
    line += QStringLiteral(" override:") + optionalText(m_dockGlassOverrideMode);
    line += QStringLiteral(" viewBounds:") + rectText(QRectF(rect()));
    line += QStringLiteral(" backdropHidden:") + boolText(m_glassBackdropView.isHidden());
    line += QStringLiteral(" backdropFrame:") + rectText(m_glassBackdropView.frame());
    line +=
        QStringLiteral(" glassFrame:") + (glassView ? rectText(glassView->frame()) : QStringLiteral("nil"));
    // The painted glass has no layer.
    line += QStringLiteral(" layerBounds:nil filters:no-layer");
    if (!details.isEmpty())
        line += u' ' + details;
    logMessage(line, LogMessageType::debug);
}

// --- the Dock tuning passes ----------------------------------------------------

void KestrupShelfAdaptiveGlassView::applyFilterOverride(int retriesLeft) {
    Q_UNUSED(retriesLeft);
    if (!usesDockSubvariant() || !capabilities::dockFilterPassesAvailable() || !m_glassViewStorage)
        return;
    // The override rewrites the "glassBackground" filter of the glass's layer
    // tree; the painted glass has no layer, so there is nothing to apply and
    // nothing to retry.
}

void KestrupShelfAdaptiveGlassView::geometryWakeExact(const QString& source) {
    if (!usesDockSubvariant() || !capabilities::dockFilterPassesAvailable() || !m_glassViewStorage ||
        m_glassBackdropView.frame().isEmpty())
        return;
    const int generation = ++m_dockGlassGeometryWakeGeneration;
    m_dockGlassRetainsOverscanFrame = false;
    traceDockGlassState(QStringLiteral("geometryWake.exact"), m_glassViewStorage.get(),
                        QStringLiteral("source:%1 targetFrame:%2 nextFrame:%3")
                            .arg(source, rectText(exactGlassFrame()), rectText(overscanGlassFrame())));
    applyGlassFrame(exactGlassFrame());
    applyFilterOverride(2);
    dispatch::runSoon([view = QPointer(this), generation, source, glass = m_glassRebuildCount]() {
        if (view && view->m_glassRebuildCount == glass)
            geometryWakeOverscanStep(view, generation, source);
    });
}

void KestrupShelfAdaptiveGlassView::geometryWakeOverscanStep(QPointer<KestrupShelfAdaptiveGlassView> view,
                                                             int generation, const QString& source) {
    if (!view || !view->usesDockSubvariant() || view->m_dockGlassGeometryWakeGeneration != generation ||
        !view->m_glassViewStorage)
        return;
    view->m_dockGlassRetainsOverscanFrame = true;
    view->traceDockGlassState(
        QStringLiteral("geometryWake.overscan"), view->m_glassViewStorage.get(),
        QStringLiteral("source:%1 targetFrame:%2").arg(source, rectText(view->overscanGlassFrame())));
    view->applyGlassFrame(view->overscanGlassFrame());
    view->applyFilterOverride(2);
}

void KestrupShelfAdaptiveGlassView::retainGeometryOverscan(const QString& source) {
    if (!usesDockSubvariant() || !capabilities::dockFilterPassesAvailable() || !m_glassViewStorage ||
        m_glassBackdropView.frame().isEmpty())
        return;
    m_dockGlassRetainsOverscanFrame = true;
    traceDockGlassState(
        QStringLiteral("geometryOverscan.retain"), m_glassViewStorage.get(),
        QStringLiteral("source:%1 targetFrame:%2").arg(source, rectText(overscanGlassFrame())));
    applyGlassFrame(overscanGlassFrame());
    applyFilterOverride(2);
}

void KestrupShelfAdaptiveGlassView::settleDockGlassFilters(const QString& source) {
    if (!usesDockSubvariant() || !capabilities::dockFilterPassesAvailable())
        return;
    const int generation = ++m_dockGlassFilterSettlingGeneration;
    int pass = 0;
    for (const double delay : kSettlePassDelays) {
        dispatch::runAfter(delay, [view = QPointer(this), generation, source, number = ++pass]() {
            runSettlePass(view, generation, source, number);
        });
    }
}

void KestrupShelfAdaptiveGlassView::runSettlePass(QPointer<KestrupShelfAdaptiveGlassView> view,
                                                  int generation, const QString& source, int pass) {
    if (!view || !view->usesDockSubvariant() || view->m_dockGlassFilterSettlingGeneration != generation)
        return;
    const QString details = QStringLiteral("source:%1 pass:%2").arg(source).arg(pass);
    view->traceDockGlassState(QStringLiteral("filterOverride.settle.begin"), view->m_glassViewStorage.get(),
                              details);
    view->layoutGlass();
    view->requestGlassDisplay();
    view->applyFilterOverride(2);
    view->retainGeometryOverscan(source + QStringLiteral(".settle") + QString::number(pass));
    view->update();
    view->traceDockGlassState(QStringLiteral("filterOverride.settle.end"), view->m_glassViewStorage.get(),
                              details);
}

void KestrupShelfAdaptiveGlassView::requestGlassDisplay() {
    update();
}

void forceRefreshShelfGlass(KestrupShelfAdaptiveGlassView* view) {
    if (!view)
        return;
    view->layoutIfNeeded();
    const bool dockPass = view->usesDockSubvariant() && capabilities::dockFilterPassesAvailable();
    view->traceDockGlassState(QStringLiteral("forceRefresh.begin"), view->m_glassViewStorage.get(),
                              QStringLiteral("dock:") + boolText(dockPass));
    view->updateFallbackAppearance();
    view->requestGlassDisplay();
    view->setNeedsLayout();
    view->applyFilterOverride(8);
    view->geometryWakeExact(QStringLiteral("forceRefresh"));
    view->settleDockGlassFilters(QStringLiteral("forceRefresh"));
    view->traceDockGlassState(QStringLiteral("forceRefresh.afterSync"), view->m_glassViewStorage.get());
    if (!dockPass)
        return;
    dispatch::runSoon([weak = QPointer(view)]() {
        if (!weak || !weak->usesDockSubvariant())
            return;
        weak->traceDockGlassState(QStringLiteral("forceRefresh.async.begin"), weak->m_glassViewStorage.get());
        weak->updateFallbackAppearance();
        weak->requestGlassDisplay();
        weak->setNeedsLayout();
        weak->update();
        weak->applyFilterOverride(8);
        weak->retainGeometryOverscan(QStringLiteral("forceRefresh.async"));
        weak->settleDockGlassFilters(QStringLiteral("forceRefresh.async"));
        weak->traceDockGlassState(QStringLiteral("forceRefresh.async.end"), weak->m_glassViewStorage.get());
    });
}

// --- the view's layer -------------------------------------------------------------

void KestrupShelfAdaptiveGlassView::setCornerRadius(double radius) {
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = radius;
    layoutGlass();
    Q_EMIT glassShapeChanged();
}

void KestrupShelfAdaptiveGlassView::setBorder(const QColor& color, double width) {
    m_borderColor = color;
    m_borderWidth = width;
    update();
}

QPainterPath KestrupShelfAdaptiveGlassView::glassShape() const {
    return roundedPath(QRectF(rect()), m_cornerRadius);
}

bool KestrupShelfAdaptiveGlassView::showsTranslucentBackground() const {
    if (!m_compositorPresent)
        return false;
    if (!m_glassBackdropView.isHidden() || !m_fallbackView.isHidden())
        return true;
    return m_layerBackgroundColor.alpha() < 255;
}

void KestrupShelfAdaptiveGlassView::setUsesAutoHideRevealReadability(bool uses) {
    m_usesAutoHideRevealReadability = uses;
    if (auto* dockGlass = dynamic_cast<KestrupPostTahoeDockGlassEffectView*>(m_glassViewStorage.get())) {
        if (dockGlass->applyEffectProperties(*this))
            setNeedsLayout();
    }
}

// --- painting and layout -----------------------------------------------------------

void KestrupShelfAdaptiveGlassView::paintContent(QPainter& painter) {
    const appearance::Appearance appearance = effectiveAppearance(this);
    const QPainterPath shape = glassShape();
    if (m_layerBackgroundColor.alpha() > 0)
        painter.fillPath(shape, m_layerBackgroundColor);

    if (!m_glassBackdropView.isHidden() && m_glassViewStorage) {
        painter.save();
        // The backdrop clips the glass to its bounds (the overscan frame is
        // larger); the glass itself is rounded.
        painter.setClipRect(m_glassBackdropView.frame(), Qt::IntersectClip);
        painter.translate(m_glassBackdropView.frame().topLeft());
        m_glassViewStorage->paint(painter, appearance);
        painter.restore();
    }
    if (!m_tintOverlayView.isHidden() && m_tintOverlayView.alpha() > 0 &&
        m_tintOverlayView.backgroundColor().alpha() > 0) {
        painter.save();
        painter.setOpacity(painter.opacity() * m_tintOverlayView.alpha());
        painter.fillPath(roundedPath(m_tintOverlayView.frame(), m_tintOverlayView.cornerRadius()),
                         m_tintOverlayView.backgroundColor());
        painter.restore();
    }
    if (!m_fallbackView.isHidden()) {
        paintVisualEffectMaterial(painter, roundedPath(m_fallbackView.frame(), m_fallbackView.cornerRadius()),
                                  m_fallbackView.material(), appearance, m_compositorPresent,
                                  m_fallbackView.backgroundColor());
    }
    if (m_borderWidth > 0 && m_borderColor.alpha() > 0) {
        // A layer's border lies inside its bounds and follows its corners.
        const double half = m_borderWidth / 2;
        painter.setPen(QPen(m_borderColor, m_borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(roundedPath(QRectF(rect()).adjusted(half, half, -half, -half),
                                     std::max(m_cornerRadius - half, 0.0)));
    }
}

void KestrupShelfAdaptiveGlassView::resizeEvent(QResizeEvent* event) {
    ShelfView::resizeEvent(event);
    layoutGlass();
    Q_EMIT glassShapeChanged();
}

// --- helpers -------------------------------------------------------------------------

bool KestrupShelfAdaptiveGlassView::usesDockSubvariant() const {
    return m_privateGlassSubvariant == kDockGlassSubvariant;
}

QRectF KestrupShelfAdaptiveGlassView::exactGlassFrame() const {
    return QRectF(QPointF(0, 0), m_glassBackdropView.frame().size());
}

QRectF KestrupShelfAdaptiveGlassView::overscanGlassFrame() const {
    const QRectF exact = exactGlassFrame();
    if (!capabilities::dockFilterPassesAvailable())
        return exact;
    return exact.adjusted(-kOverscan, -kOverscan, kOverscan, kOverscan);
}

void KestrupShelfAdaptiveGlassView::applyGlassFrame(const QRectF& frame) {
    if (!m_glassViewStorage)
        return;
    m_glassViewStorage->setFrame(frame);
    update();
}

void KestrupShelfAdaptiveGlassView::layoutIfNeeded() {
    // A hidden widget gets its resize event only when it is shown; the parts
    // must fit the bounds before the geometry passes measure them.
    if (m_glassBackdropView.frame() != QRectF(rect()))
        layoutGlass();
}

void KestrupShelfAdaptiveGlassView::setNeedsLayout() {
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    dispatch::runSoon([view = QPointer(this)]() {
        if (!view)
            return;
        view->m_layoutPending = false;
        view->layoutGlass();
    });
}

} // namespace kestrup
