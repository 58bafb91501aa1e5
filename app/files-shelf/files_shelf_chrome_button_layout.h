#pragma once

// Where the Files shelf's header buttons stand: a small table of anchor rules
// per button (which edge or centre of the button follows which of the content
// view, and by how much), held by one anchor object per content view that
// applies them whenever the content view or a button moves or resizes. Taking
// a button's rules out of the table is how its old placement is dropped.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QWidget;

namespace kestrup {

enum class ShelfChromeButtonRole { add, search, modeCycle, clear, expand, settings };

struct ShelfChromeAnchorRule {
    enum class Horizontal { leading, trailing, centreX };
    enum class Vertical { top, bottom, centreY };

    ShelfChromeButtonRole m_role = ShelfChromeButtonRole::add;
    Horizontal m_horizontal = Horizontal::leading;
    // leading: x = constant; trailing: right edge = width − constant.
    double m_horizontalConstant = 0;
    Vertical m_vertical = Vertical::centreY;
    double m_verticalConstant = 0;
    // The button is a square of this side.
    double m_side = 15;

    friend bool operator==(const ShelfChromeAnchorRule&, const ShelfChromeAnchorRule&) = default;
};

// The scale setting in percent held to 50...150.
double clampedShelfChromeButtonScale(double percent);
// The bottom-shelf inset for a layout `height`: 6.5 up to the default shelf
// height of 69, growing to 10.5 at twice it; 6.5 while paging is expanded.
double shelfChromeButtonInset(double height, bool pagingExpanded);
// The rules of both arrangements, button by button in the order they are
// activated. The caller skips the rules of buttons that do not exist.
QList<ShelfChromeAnchorRule> shelfChromeButtonRules(bool verticalMode, const QString& edge, double inset,
                                                    double scalePercent);
// The button's frame, in Qt's top-left space, in a content view of `bounds`.
QRectF shelfChromeButtonFrame(const ShelfChromeAnchorRule& rule, const QSizeF& bounds);

class ShelfChromeButtonAnchors final : public QObject {
public:
    // The anchors of `content`, made on first use (a child of it).
    static ShelfChromeButtonAnchors& of(QWidget* content);

    // Removes every rule that involves `button`; it then stays where it is.
    void removeRulesInvolving(QWidget* button);
    // Gives `button` its rule and places it at once.
    void activate(QWidget* button, const ShelfChromeAnchorRule& rule);
    std::optional<ShelfChromeAnchorRule> ruleOf(const QWidget* button) const;
    // Places every button by its rule.
    void apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ShelfChromeButtonAnchors(QWidget* content);
    void place(QWidget* button, const ShelfChromeAnchorRule& rule);

    struct Entry {
        QPointer<QWidget> m_button;
        ShelfChromeAnchorRule m_rule;
    };
    QPointer<QWidget> m_content;
    QList<Entry> m_entries;
    bool m_placing = false;
};

} // namespace kestrup
