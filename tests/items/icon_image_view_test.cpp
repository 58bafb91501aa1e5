#include "app/items/icon_image_view.h"

#include "tests/support/kestrup_test.h"

#include <QCheckBox>
#include <QPushButton>

namespace kestrup {
namespace {

using Control = IconImageView::OverlayControl;

// An icon of 64 × 64 at (100, 50) in its superview, with a selection checkbox
// on its top-left corner and a delete checkbox 14 points to its right (both
// 16 × 16, children of the icon), and a copy button beside it in the superview.
class IconImageViewTest : public test::KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        m_superview.resize(400, 300);
        m_icon = new IconImageView(&m_superview);
        m_icon->setGeometry(100, 50, 64, 64);
        m_selection = new QCheckBox(m_icon);
        m_selection->setGeometry(0, 0, 16, 16);
        m_delete = new QCheckBox(m_icon);
        m_delete->setGeometry(30, 0, 16, 16);
        m_copy = new QPushButton(&m_superview);
        m_copy->setGeometry(200, 60, 20, 20);
        m_icon->setOverlayControl(Control::selectionCheckbox, m_selection);
        m_icon->setOverlayControl(Control::deleteCheckbox, m_delete);
        m_icon->setOverlayControl(Control::copyActionButton, m_copy);
    }

    QWidget m_superview;
    IconImageView* m_icon = nullptr;
    QCheckBox* m_selection = nullptr;
    QCheckBox* m_delete = nullptr;
    QPushButton* m_copy = nullptr;
};

TEST_F(IconImageViewTest, OverlayControlAtPointTakesTheFirstVisibleControlWithinEightPoints) {
    struct Case {
        const char* m_name;
        QPointF m_point; // in the superview
        QWidget* m_expected;
    };
    const Case cases[] = {
        {"on the selection checkbox", {105, 55}, m_selection},
        {"8 points left of it (inclusive)", {92, 55}, m_selection},
        {"just past 8 points left", {91.9, 55}, nullptr},
        {"8 points below it (exclusive)", {105, 74}, nullptr},
        {"just inside 8 points below", {105, 73.9}, m_selection},
        {"on the delete checkbox", {140, 55}, m_delete},
        // The two grown frames overlap between the checkboxes: the first wins.
        {"between the checkboxes", {123, 55}, m_selection},
        {"the copy button in the superview", {225, 85}, m_copy},
        {"on the icon away from the controls", {130, 100}, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_icon->overlayControlAtPoint(c.m_point), c.m_expected) << c.m_name;
}

TEST_F(IconImageViewTest, HiddenOrFadedControlsDoNotCount) {
    const QPointF onSelection(105, 55);
    m_selection->hide();
    // The delete checkbox's grown frame starts at 122: only the overlap is its.
    EXPECT_EQ(m_icon->overlayControlAtPoint(onSelection), nullptr);
    EXPECT_EQ(m_icon->overlayControlAtPoint({123, 55}), m_delete);

    m_selection->show();
    for (const double alpha : {0.0, 0.01}) {
        m_selection->setProperty("alpha", alpha);
        EXPECT_EQ(m_icon->overlayControlAtPoint(onSelection), nullptr) << alpha;
    }
    m_selection->setProperty("alpha", 0.011);
    EXPECT_EQ(m_icon->overlayControlAtPoint(onSelection), m_selection);

    m_icon->setOverlayControl(Control::selectionCheckbox, nullptr);
    EXPECT_EQ(m_icon->overlayControlAtPoint(onSelection), nullptr);
    delete m_delete; // a control that goes away is absent
    EXPECT_EQ(m_icon->overlayControlAtPoint({140, 55}), nullptr);
}

TEST_F(IconImageViewTest, NearMeansWithin24PointsOfTheIconOr8OfAVisibleControl) {
    struct Case {
        const char* m_name;
        QPointF m_point;
        bool m_near;
    };
    const Case cases[] = {
        {"on the icon", {130, 80}, true},
        {"24 points left (inclusive)", {76, 80}, true},
        {"just past 24 left", {75.9, 80}, false},
        {"24 points right of the right edge (exclusive)", {188, 80}, false},
        {"just inside that", {187.9, 80}, true},
        {"26 points above", {130, 24}, false},
        {"within 8 of the copy button, far from the icon", {226, 85}, true},
        {"far from everything", {300, 250}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_icon->isPointNearIconOrControls(c.m_point), c.m_near) << c.m_name;

    m_copy->setProperty("alpha", 0.01);
    EXPECT_FALSE(m_icon->containsInteractionPoint({226, 85}));
    m_copy->setProperty("alpha", 1.0);
    m_copy->hide();
    EXPECT_FALSE(m_icon->containsInteractionPoint({226, 85}));
}

TEST_F(IconImageViewTest, WithoutASuperviewNothingIsNearOrHit) {
    IconImageView lone;
    lone.resize(64, 64);
    auto* control = new QCheckBox(&lone);
    control->setGeometry(0, 0, 16, 16);
    lone.setOverlayControl(Control::selectionCheckbox, control);
    EXPECT_EQ(lone.overlayControlAtPoint({5, 5}), nullptr);
    EXPECT_FALSE(lone.isPointNearIconOrControls({5, 5}));
}

} // namespace
} // namespace kestrup
