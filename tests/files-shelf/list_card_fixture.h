#pragma once

// A shelf list as the list layouts build it: a window with a scroll area
// whose document view holds the cards, built in the layouts' order, with the
// pointer moved as a user moves it (QCursor::setPos reaches the windows like
// real motion).

#include "app/files-shelf/kestrup_flipped_view.h"
#include "app/files-shelf/list_cards.h"
#include "app/items/icon_image_view.h"
#include "platform/dispatch/dispatch.h"
#include "tests/support/kestrup_test.h"

#include <QCursor>
#include <QLabel>
#include <QScrollArea>
#include <QTest>

#include <memory>

namespace kestrup::test {

class ListCardTest : public KestrupTest {
protected:
    struct Card {
        KestrupShelfListCardBackgroundView* m_background = nullptr;
        IconImageView* m_icon = nullptr;
        ShelfListCardInteractionView* m_card = nullptr;
        QList<ShelfListActionButton*> m_buttons;

        bool buttonsShown() const {
            for (const ShelfListActionButton* button : m_buttons) {
                if (button->isHidden() || button->alpha() != 1.0)
                    return false;
            }
            return true;
        }
        bool buttonsHidden() const {
            for (const ShelfListActionButton* button : m_buttons) {
                if (!button->isHidden() || button->alpha() != 0.0)
                    return false;
            }
            return true;
        }
        double overlayAlpha() const { return m_card->hoverOverlayView()->alpha(); }
    };

    static constexpr int kRowHeight = 60;
    static constexpr int kRowPitch = 68;
    static constexpr int kCardLeft = 8;
    static constexpr int kCardWidth = 384;
    static constexpr int kButtonSide = 28;

    void SetUp() override {
        KestrupTest::SetUp();
        virtualClock();
        m_window = std::make_unique<QWidget>();
        m_window->setGeometry(100, 100, 460, 260);
        m_scroll = new QScrollArea(m_window.get());
        m_scroll->setGeometry(m_window->rect());
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_document = new KestrupFlippedView;
        m_document->resize(440, 600);
        m_scroll->setWidget(m_document);
        m_window->show();
        // The pointer reaches only windows that are exposed.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        // It starts in the window's empty margin. The first motion into a
        // window is its entry alone; the second is a motion Qt reports.
        pointTo(QPoint(2, 250));
        pointTo(QPoint(3, 250));
    }

    void TearDown() override {
        m_window.reset();
        KestrupTest::TearDown();
    }

    static int rowTop(int row) { return 8 + row * kRowPitch; }
    // A point in the middle of a row's empty area, in the document view.
    static QPoint rowPoint(int row) { return QPoint(200, rowTop(row) + kRowHeight / 2); }

    // A card in the list layouts' order: background, icon, interaction view,
    // the "Open", "Quick Look" and "Copy" buttons, then the buttons linked and
    // hidden, then shown at once when the pointer is already over the row.
    Card buildCard(int row, bool selected = false, bool lightForeground = false, const QString& title = {},
                   const QString& detail = {}) {
        Card card;
        const int top = rowTop(row);
        const QRectF frame(kCardLeft, top, kCardWidth, kRowHeight);
        card.m_background = makeListCardBackgroundView(selected, lightForeground, frame, m_document);
        card.m_icon = new IconImageView(m_document);
        card.m_icon->setGeometry(kCardLeft + 8, top + 6, 48, 48);
        card.m_icon->show();
        addTexts(top, title, detail, lightForeground);
        card.m_card = makeListCardActionButton(card.m_icon, card.m_background, frame, m_document);
        ShelfListCardInteractionView* view = card.m_card;
        const struct {
            const char* m_symbol;
            const char* m_title;
            ShelfListActionButton::Accent m_accent;
        } buttons[] = {{"arrow.up.right.square", "Open", ShelfListActionButton::Accent::open},
                       {"eye", "Quick Look", ShelfListActionButton::Accent::quickLook},
                       {"doc.on.doc", "Copy", ShelfListActionButton::Accent::copy}};
        int x = kCardLeft + kCardWidth - 3 * kButtonSide - 2 * 6 - 12;
        for (const auto& b : buttons) {
            auto* button = new ShelfListActionButton(
                QString::fromLatin1(b.m_symbol), QString::fromLatin1(b.m_title), b.m_accent, {}, m_document);
            button->setGeometry(x, top + (kRowHeight - kButtonSide) / 2, kButtonSide, kButtonSide);
            button->setHoverChanged([view](bool hovered) {
                if (hovered)
                    showListCardActionButtons(view);
                else
                    scheduleListCardActionButtonsHide(view);
            });
            card.m_buttons.append(button);
            x += kButtonSide + 6;
        }
        hideListCardButtons(card.m_buttons, view);
        hideListCardActionButtons(view);
        return card;
    }

    // The row's name and detail, as the list layouts draw them.
    void addTexts(int top, const QString& title, const QString& detail, bool lightForeground) {
        if (title.isEmpty())
            return;
        const QString colour = lightForeground ? QStringLiteral("white") : QStringLiteral("black");
        auto* name = new QLabel(title, m_document);
        name->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; font-weight: 600;").arg(colour));
        name->setGeometry(kCardLeft + 64, top + 12, 200, 18);
        name->show();
        auto* sub = new QLabel(detail, m_document);
        sub->setStyleSheet(QStringLiteral("color: %1; font-size: 11px;").arg(colour));
        sub->setGeometry(kCardLeft + 64, top + 32, 200, 16);
        sub->show();
    }

    // Moves the pointer to a point of the document view.
    void pointTo(const QPoint& inDocument) {
        QCursor::setPos(m_document->mapToGlobal(inDocument));
        processEvents();
    }
    void pointAway() {
        QCursor::setPos(m_window->mapToGlobal(QPoint(-50, -50)));
        processEvents();
    }
    // A point of the document view in the window's coordinates.
    QPoint inWindow(const QPoint& inDocument) const { return m_document->mapTo(m_window.get(), inDocument); }

    std::unique_ptr<QWidget> m_window;
    QScrollArea* m_scroll = nullptr;
    KestrupFlippedView* m_document = nullptr;
};

} // namespace kestrup::test
