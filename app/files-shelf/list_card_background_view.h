#pragma once

// The rounded translucent row of a list card, and the colour layers inside it
// (its tint and the hover highlight).

#include "app/foundation/views/shelf_view.h"
#include "platform/appearance/appearance.h"

#include <QColor>
#include <QRectF>

namespace kestrup {

// A rounded colour layer that fills its parent and follows its size. It keeps
// inside the parent's border ring, as the border is drawn above the parent's
// layers.
class ListCardFillView : public ShelfView {
    Q_OBJECT

public:
    ListCardFillView(QWidget* parent, const QColor& colour, double cornerRadius, double inset);

    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour);
    double cornerRadius() const { return m_cornerRadius; }

protected:
    void paintContent(QPainter& painter) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QColor m_colour;
    double m_cornerRadius;
    double m_inset;
};

class KestrupShelfListCardBackgroundView;

// Creates the card background with its tint view and corner 14 and applies
// its look (`configureListCardBackground`).
KestrupShelfListCardBackgroundView* makeListCardBackgroundView(bool isSelectedRow,
                                                               bool prefersLightForeground,
                                                               const QRectF& frame,
                                                               QWidget* parent = nullptr);

class KestrupShelfListCardBackgroundView : public ShelfView {
    Q_OBJECT

public:
    // The translucent materials the card is drawn with; there is no blur
    // behind a widget, so each is a fixed translucent colour per appearance.
    enum class Material { hudWindow, popover };

    struct Look {
        Material m_material = Material::popover;
        appearance::Appearance m_appearance = appearance::Appearance::light;
        QColor m_tintColor;
        QColor m_borderColor;
    };

    static constexpr double kCorner = 14.0;
    static constexpr double kBorderWidth = 1.0;

    // The look of a card: the material by the liquid-glass look, the
    // appearance by the foreground, tint and border by the selection.
    static Look lookFor(bool isSelectedRow, bool prefersLightForeground, bool liquidGlassEnabled,
                        const QColor& accentColor);
    static QColor materialColor(Material material, appearance::Appearance appearance);

    bool isSelectedRow() const { return m_isSelectedRow; }
    bool prefersLightForeground() const { return m_prefersLightForeground; }
    ListCardFillView* tintView() const { return m_tintView; }
    double corner() const { return m_corner; }
    const Look& look() const { return m_look; }

    // Applies the look from the current settings ("ShelfLiquidGlassEnabled")
    // and accent colour.
    void configureListCardBackground();

protected:
    void paintContent(QPainter& painter) override;

private:
    friend KestrupShelfListCardBackgroundView* makeListCardBackgroundView(bool, bool, const QRectF&,
                                                                          QWidget*);
    KestrupShelfListCardBackgroundView(bool isSelectedRow, bool prefersLightForeground, QWidget* parent);

    const bool m_isSelectedRow;
    const bool m_prefersLightForeground;
    const double m_corner = kCorner;
    ListCardFillView* m_tintView = nullptr;
    Look m_look;
};

} // namespace kestrup
