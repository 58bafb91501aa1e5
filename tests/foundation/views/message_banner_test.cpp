#include "app/foundation/views/message_banner.h"

#include "app/foundation/views/shelf_text_field.h"
#include "tests/foundation/views/views_test_support.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>

#include <cstdlib>

namespace kestrup {
namespace {

class MessageBannerTest : public test::ShelfViewsTest {
protected:
    void SetUp() override {
        ShelfViewsTest::SetUp();
        m_banner.resize(200, 30);
        m_banner.setOnHoverChanged([this](bool inside) {
            const bool fading = animator().hasAnimation(m_banner.closeButton(), QStringLiteral("alpha"));
            m_events.append(QStringLiteral("hover %1, %2")
                                .arg(inside ? QStringLiteral("in") : QStringLiteral("out"),
                                     fading ? QStringLiteral("fading") : QStringLiteral("not fading")));
        });
    }

    void enter() {
        QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&m_banner, &event);
    }
    void leave() {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(&m_banner, &event);
    }

    HoverDismissMessageBannerView m_banner;
    QStringList m_events;
};

TEST_F(MessageBannerTest, TheDismissButtonFadesInOnEnteringAndOutOnLeaving) {
    MessageBannerDismissButton* button = m_banner.closeButton();
    EXPECT_DOUBLE_EQ(button->alpha(), 0.0);
    EXPECT_FALSE(button->isHidden()) << "present, only transparent";

    animator().setCompletesImmediately(false);
    enter();
    QList<Animation> fades = animator().animationsOf(button, QStringLiteral("alpha"));
    ASSERT_EQ(fades.size(), 1);
    EXPECT_DOUBLE_EQ(fades[0].m_to.toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(fades[0].m_duration, 0.14);
    // Leaving while the fade in still runs: the last call wins.
    leave();
    animator().finishAll();
    fades = animator().animationsOf(button, QStringLiteral("alpha"));
    ASSERT_EQ(fades.size(), 2);
    EXPECT_DOUBLE_EQ(fades[1].m_to.toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(button->alpha(), 0.0);
    // The owner hears of the hover after the fade has started.
    EXPECT_EQ(m_events,
              QStringList({QStringLiteral("hover in, fading"), QStringLiteral("hover out, fading")}));
}

TEST_F(MessageBannerTest, APressOnTheInvisibleButtonStillAsksToDismiss) {
    int dismissals = 0;
    QWidget window;
    window.resize(240, 60);
    m_banner.setParent(&window);
    m_banner.move(20, 15);
    m_banner.show();
    window.show();
    const QPoint centre = m_banner.closeButton()->geometry().center() + m_banner.pos();
    ASSERT_EQ(window.childAt(centre), m_banner.closeButton());

    const auto click = [&] {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(8, 8), QPointF(8, 8),
                              m_banner.closeButton()->mapToGlobal(QPointF(8, 8)), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(m_banner.closeButton(), &event);
        }
    };
    click(); // no handler: nothing happens
    m_banner.setOnDismissRequested([&] { ++dismissals; });
    click();
    EXPECT_EQ(dismissals, 1);
    EXPECT_FALSE(m_banner.isHidden()) << "the owner closes the banner";
    m_banner.setParent(nullptr);
}

TEST_F(MessageBannerTest, TheMessageSitsBesideTheButtonOrCentredClearOfBothEdges) {
    m_banner.show(); // a hidden widget hears of its size only when shown
    EXPECT_EQ(m_banner.closeButton()->geometry(), QRect(176, 7, 16, 16));
    EXPECT_EQ(m_banner.messageLabel()->geometry().left(), 10);
    EXPECT_EQ(m_banner.messageLabel()->geometry().right() + 1, 168); // 8 before the button
    m_banner.setCentersMessageInFullWidth(true);
    EXPECT_EQ(m_banner.messageLabel()->geometry().left(), 42);
    EXPECT_EQ(m_banner.messageLabel()->geometry().right() + 1, 158);
    m_banner.setCentersMessageInFullWidth(false);
    EXPECT_EQ(m_banner.messageLabel()->geometry().left(), 10);

    const QRect label = m_banner.messageLabel()->geometry();
    EXPECT_LE(std::abs(label.center().y() - m_banner.closeButton()->geometry().center().y()), 1);
    m_banner.resize(300, 50);
    EXPECT_EQ(m_banner.closeButton()->geometry(), QRect(276, 17, 16, 16));
    EXPECT_EQ(m_banner.messageLabel()->geometry().right() + 1, 268);
}

} // namespace
} // namespace kestrup
