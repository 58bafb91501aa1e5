// The Files shelf's paging hint (the line and its button) and the slide of a
// newly shown page's icons (the rules are files_shelf_paging_affordance.h).

#include "app/files-shelf/files_shelf_paging_affordance.h"
#include "app/files-shelf/files_window_controller.h"

#include "app/foundation/localized.h"
#include "app/foundation/string_format.h"
#include "app/foundation/views/dock_separator.h"
#include "app/foundation/views/list_card_operations.h"
#include "app/items/icon_image_view.h"
#include "app/preferences/setting_values.h"
#include "platform/animation/animator.h"
#include "platform/appearance/appearance.h"

#include <QAbstractButton>
#include <QEnterEvent>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kestrup {

namespace {

constexpr const char* kSlideKey = "kestrup.filesShelfPagingIconSlide";
constexpr const char* kFadeKey = "kestrup.filesShelfPagingIconFade";

QString boolWord(bool value) {
    return value ? u"true"_s : u"false"_s;
}

// The invisible button over the line: a click turns the page, and the
// pointer over it brightens and thickens the line.
class PagingAffordanceButton final : public QAbstractButton {
public:
    explicit PagingAffordanceButton(QWidget* parent) : QAbstractButton(parent) {
        setFocusPolicy(Qt::NoFocus);
        setObjectName(u"kestrup.filesShelfPagingAffordanceButton"_s);
    }
    std::function<void(bool)> m_onHoverChanged;
    bool m_isHovering = false;

protected:
    void paintEvent(QPaintEvent*) override {}
    void enterEvent(QEnterEvent*) override { setHovering(true); }
    void leaveEvent(QEvent*) override { setHovering(false); }

private:
    void setHovering(bool hovering) {
        if (m_isHovering == hovering)
            return;
        m_isHovering = hovering;
        if (m_onHoverChanged)
            m_onHoverChanged(hovering);
    }
};

// A y-up rectangle of a view `height` high in Qt's space, and back.
QRectF flippedRect(const QRectF& rect, double height) {
    return QRectF(rect.x(), height - rect.y() - rect.height(), rect.width(), rect.height());
}

} // namespace

void FilesWindowController::layoutFilesShelfPagingAffordanceLine(QWidget* shelfView, bool sideEdge, bool show,
                                                                 const QString& edge,
                                                                 const QRectF& layoutBounds) {
    if (!shelfView)
        return;
    // Made on first use, and kept above the shelf view's other subviews.
    auto* button = dynamic_cast<PagingAffordanceButton*>(m_filesShelfPagingAffordanceButton.data());
    if (!button || button->parentWidget() != shelfView) {
        delete m_filesShelfPagingAffordanceButton.data();
        button = new PagingAffordanceButton(shelfView);
        const QPointer<FilesWindowController> weakSelf(this);
        button->m_onHoverChanged = [weakSelf](bool hovering) {
            if (!weakSelf)
                return;
            weakSelf->m_filesShelfPagingAffordanceHovered = hovering;
            const AffordanceLayout& last = weakSelf->m_lastFilesShelfPagingAffordanceLayout;
            if (last.m_shelfView)
                weakSelf->layoutFilesShelfPagingAffordanceLine(last.m_shelfView, last.m_sideEdge, true,
                                                               last.m_edge, last.m_layoutBounds);
        };
        QObject::connect(button, &QAbstractButton::clicked, this,
                         [this] { services().pagingAffordanceClicked(*this); });
        m_filesShelfPagingAffordanceButton = button;
    }
    auto* line = qobject_cast<PagingAffordanceLineView*>(m_filesShelfPagingAffordanceLineView.data());
    if (!line || line->parentWidget() != shelfView) {
        delete m_filesShelfPagingAffordanceLineView.data();
        line = new PagingAffordanceLineView(shelfView);
        line->setObjectName(u"kestrup.filesShelfPagingAffordanceLine"_s);
        m_filesShelfPagingAffordanceLineView = line;
    }
    line->raise();
    button->raise();

    const QRectF shelfBounds(0, 0, shelfView->width(), shelfView->height());
    const QRectF bounds = layoutBounds.width() > 0 && layoutBounds.height() > 0 ? layoutBounds : shelfBounds;
    if (!show) {
        m_filesShelfPagingAffordanceHovered = false;
        button->m_isHovering = false;
        button->hide();
        line->hide();
        m_lastFilesShelfPagingAffordanceLayout = {};
        log(u"FILES_PAGING_CHROME_DEBUG | event:affordanceLine.hidden edge:"_s + edge + u" vertical:"_s +
            boolWord(sideEdge) + u" layoutBounds:"_s + standardRectDescription(bounds) + u" shelfBounds:"_s +
            standardRectDescription(shelfBounds));
        return;
    }
    m_lastFilesShelfPagingAffordanceLayout = {shelfView, sideEdge, edge, layoutBounds};

    std::optional<QRectF> separator;
    if (m_separatorView && m_separatorView->parentWidget() && !m_separatorView->isHidden())
        separator =
            flippedRect(QRectF(m_separatorView->geometry()), m_separatorView->parentWidget()->height());
    const QRectF lineFrame = pagingAffordanceLineFrame(sideEdge, edge, bounds, separator);
    const QRectF shown = pagingAffordanceShownLineFrame(sideEdge, lineFrame);
    const double height = shelfView->height();

    const SettingValues& values = settingValues();
    QColor tint = shelfChromeTintColor();
    tint.setAlphaF(float(std::clamp(values.shelfChromeTintAlphaPercentPref.get() / 100, 0.0, 1.0)));
    line->setLineFrame(flippedRect(shown, height));
    line->setCornerRadius(1);
    line->setColor(tint);
    const QSizeF scale = pagingAffordanceHoverScale(sideEdge);
    line->setLineTransform(m_filesShelfPagingAffordanceHovered
                               ? QTransform::fromScale(scale.width(), scale.height())
                               : QTransform());
    line->show();

    const QRectF buttonFrame = pagingAffordanceButtonFrame(lineFrame);
    button->setGeometry(flippedRect(buttonFrame, height).toAlignedRect());
    button->setToolTip(localized(pagingAffordanceToolTip(sideEdge, edge)));
    button->show();

    line->setOpacity(pagingAffordanceLineOpacity(m_filesShelfPagingAffordanceHovered,
                                                 services().isMouseInsideShelf(*this),
                                                 values.shelfChromeHideWhenIdlePref.get()));
    log(u"FILES_PAGING_CHROME_DEBUG | event:affordanceLine.shown edge:"_s + edge + u" vertical:"_s +
        boolWord(sideEdge) + u" frame:"_s + standardRectDescription(shown) + u" buttonFrame:"_s +
        standardRectDescription(buttonFrame) + u" layoutBounds:"_s + standardRectDescription(bounds) +
        u" shelfBounds:"_s + standardRectDescription(shelfBounds));
}

void FilesWindowController::preparePagingIconSlideHint(bool sideEdge, const QString& edge) {
    if (!m_pendingFilesShelfPagingTransition)
        return;
    const auto transition = std::exchange(m_pendingFilesShelfPagingTransition, std::nullopt);
    m_pendingFilesShelfPagingIconSlideHint =
        pagingIconSlideHint(transition, m_pendingFilesShelfPagingIconSlideOverride, sideEdge, edge);
    m_pendingFilesShelfPagingIconSlideOverride.reset();
}

void FilesWindowController::animatePagingIconSlide(IconImageView* icon, const QString& keyPath,
                                                   double startOffset) {
    if (!icon || appearance::reduceMotion())
        return;
    const QTransform settled = icon->layerTransform();
    const QTransform start = keyPath == "transform.translation.y"_L1
                                 ? QTransform::fromTranslate(0, startOffset)
                                 : QTransform::fromTranslate(startOffset, 0);
    icon->setAlpha(1);

    Animation slide;
    slide.m_key = QString::fromLatin1(kSlideKey);
    slide.m_property = "layerTransform";
    slide.m_from = QVariant::fromValue(settled * start);
    slide.m_to = QVariant::fromValue(settled);
    slide.m_spring = SpringCurve{11, 255, 0.9, 0};
    slide.m_duration = std::clamp(slide.m_spring->settlingDuration(), 0.16, 0.24);
    Animator::shared().animate(icon, slide);

    Animation fade;
    fade.m_key = QString::fromLatin1(kFadeKey);
    fade.m_property = "alpha";
    fade.m_from = 0.58;
    fade.m_to = 1.0;
    fade.m_duration = 0.18;
    fade.m_timing = TimingFunction::easeOut;
    Animator::shared().animate(icon, fade);
}

} // namespace kestrup
