#include "app/files-shelf/files_shelf_chrome_button_layout.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kestrup {

namespace {

// The height assumed for a shelf when nothing else is known.
constexpr double kDefaultShelfHeight = 69;
// Side-shelf buttons keep this distance from the content edges.
constexpr double kSideInset = 12;

using Rule = ShelfChromeAnchorRule;
using H = ShelfChromeAnchorRule::Horizontal;
using V = ShelfChromeAnchorRule::Vertical;
using Role = ShelfChromeButtonRole;

} // namespace

double clampedShelfChromeButtonScale(double percent) {
    if (!std::isfinite(percent))
        return 100;
    return std::clamp(percent, 50.0, 150.0);
}

double shelfChromeButtonInset(double height, bool pagingExpanded) {
    if (pagingExpanded || !(height >= kDefaultShelfHeight))
        return 6.5;
    const double t = std::min((height - kDefaultShelfHeight) / kDefaultShelfHeight, 1.0);
    return std::min(6.5 + 6 * t, 10.5);
}

QList<ShelfChromeAnchorRule> shelfChromeButtonRules(bool verticalMode, const QString& edge, double inset,
                                                    double scalePercent) {
    const double p = clampedShelfChromeButtonScale(scalePercent);
    if (!verticalMode) {
        const double b = 15 * p / 100;
        const double i = inset;
        return {
            {Role::add, H::leading, i, V::centreY, 0, b},
            {Role::search, H::leading, i, V::top, i, b},
            {Role::modeCycle, H::trailing, i, V::top, i, b},
            {Role::clear, H::trailing, i, V::bottom, i, b},
            {Role::expand, H::trailing, i, V::centreY, 0, b},
            {Role::settings, H::leading, i, V::bottom, i, b},
        };
    }
    const double s = 8 * p / 100;
    const double i = kSideInset;
    // On the right edge the top row is mirrored: search on the right.
    const bool right = edge == "Right"_L1;
    return {
        {Role::add, H::centreX, 0, V::top, i, s},
        {Role::search, right ? H::trailing : H::leading, i, V::top, i, s},
        {Role::settings, right ? H::leading : H::trailing, i, V::top, i, s},
        {Role::modeCycle, H::leading, i, V::bottom, i, s},
        {Role::clear, H::trailing, i, V::bottom, i, s},
        {Role::expand, H::centreX, 0, V::bottom, i, s},
    };
}

QRectF shelfChromeButtonFrame(const ShelfChromeAnchorRule& rule, const QSizeF& bounds) {
    const double side = rule.m_side;
    double x = 0;
    switch (rule.m_horizontal) {
    case H::leading:
        x = rule.m_horizontalConstant;
        break;
    case H::trailing:
        x = bounds.width() - rule.m_horizontalConstant - side;
        break;
    case H::centreX:
        x = (bounds.width() - side) / 2 + rule.m_horizontalConstant;
        break;
    }
    double y = 0;
    switch (rule.m_vertical) {
    case V::top:
        y = rule.m_verticalConstant;
        break;
    case V::bottom:
        y = bounds.height() - rule.m_verticalConstant - side;
        break;
    case V::centreY:
        y = (bounds.height() - side) / 2 + rule.m_verticalConstant;
        break;
    }
    return QRectF(x, y, side, side);
}

ShelfChromeButtonAnchors& ShelfChromeButtonAnchors::of(QWidget* content) {
    for (QObject* child : content->children()) {
        if (auto* anchors = dynamic_cast<ShelfChromeButtonAnchors*>(child))
            return *anchors;
    }
    return *new ShelfChromeButtonAnchors(content);
}

ShelfChromeButtonAnchors::ShelfChromeButtonAnchors(QWidget* content) : QObject(content), m_content(content) {
    content->installEventFilter(this);
}

void ShelfChromeButtonAnchors::removeRulesInvolving(QWidget* button) {
    if (!button)
        return;
    button->removeEventFilter(this);
    m_entries.removeIf([button](const Entry& entry) { return !entry.m_button || entry.m_button == button; });
}

void ShelfChromeButtonAnchors::activate(QWidget* button, const ShelfChromeAnchorRule& rule) {
    if (!button)
        return;
    removeRulesInvolving(button);
    m_entries.append({button, rule});
    // Another placement of the button (an older anchor of the window set-up)
    // would move it on a resize; the rule moves it back.
    button->installEventFilter(this);
    place(button, rule);
}

std::optional<ShelfChromeAnchorRule> ShelfChromeButtonAnchors::ruleOf(const QWidget* button) const {
    for (const Entry& entry : m_entries) {
        if (entry.m_button == button)
            return entry.m_rule;
    }
    return std::nullopt;
}

void ShelfChromeButtonAnchors::apply() {
    for (const Entry& entry : m_entries) {
        if (entry.m_button)
            place(entry.m_button, entry.m_rule);
    }
}

void ShelfChromeButtonAnchors::place(QWidget* button, const ShelfChromeAnchorRule& rule) {
    if (!m_content || m_placing)
        return;
    const QRectF frame = shelfChromeButtonFrame(rule, m_content->size());
    const QRect rounded(int(std::lround(frame.x())), int(std::lround(frame.y())),
                        std::max(1, int(std::lround(frame.width()))),
                        std::max(1, int(std::lround(frame.height()))));
    if (button->geometry() == rounded)
        return;
    m_placing = true;
    button->setFixedSize(rounded.size());
    button->move(rounded.topLeft());
    m_placing = false;
}

bool ShelfChromeButtonAnchors::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::Resize && type != QEvent::Move)
        return false;
    if (watched == m_content) {
        if (type == QEvent::Resize)
            apply();
        return false;
    }
    for (const Entry& entry : m_entries) {
        if (entry.m_button == watched) {
            place(entry.m_button, entry.m_rule);
            break;
        }
    }
    return false;
}

} // namespace kestrup
