#pragma once

// The arithmetic of the Files shelf's relayout: from the layout rectangle,
// the shelf's edge and the settings it derives the icon size, the spacings,
// the room for labels, how many icons fit, how the length of the shelf is
// shared between the notes and the file areas, how many notes and files show
// at most, and which page of a section shows. Pure functions of their
// arguments; the controller keeps the results (files_window_controller_relayout.cpp).
//
// Lengths are in points. A bottom shelf keeps 60 points of its length for the
// header buttons.

#include <QList>
#include <QRectF>
#include <QString>
#include <QUrl>

#include <optional>

namespace kestrup {

// A metric rounded to whole points, halves away from zero.
double roundedMetric(double value);

// The spacing adjustment for a spacing setting in percent: the percent held
// to 50...260, then (p − 100) × 0.22 below 100 and × 0.35 from 100 on, so
// −11...56 points, 0 at 100.
double sizeDependentAdjustment(double percent);

// The thickness the icon size is taken from: a bottom shelf in the "manual"
// height mode (any letter case) that is thicker than `baseHeight` grows only
// by 0.4 of the excess; anything else is `height`.
double adjustedShelfThickness(bool vertical, double height, const QString& heightMode, double baseHeight);
// Rows of icons that fit on a bottom shelf (at least 1); 1 on a side shelf.
int bottomRowCount(bool vertical, double height, double labelHeight, double iconSize, double iconSpacing);
// Icon columns of a side shelf: 1 unless expanded, then what fits, at most 3.
int sideColumnCount(bool vertical, bool expanded, double span, double edgeInset, double iconSize,
                    double iconSpacing);
// Columns of the notes section: what fits across a side shelf, at most
// `columns` (1 when that is not above 0); what fits in `notesLength` on a
// bottom shelf. At least 1.
int notesColumnCount(bool vertical, double span, double edgeInset, double iconSize, int columns,
                     double iconSpacing, double notesLength);
// The areas laid out: all of them, except that an expanded shelf with several
// areas and no drop presentation leaves out the empty ones (unless that would
// leave none or all).
QList<int> layoutAreaIndices(int areaCount, bool expanded, bool dropPresentationActive,
                             const QList<QList<QUrl>>& itemsPerArea);
// The slots the items take: each note one, each file one per area it is in
// when there are several areas (else one), and an empty set of several
// areas still one.
int layoutUnitCount(int notesCount, int otherItemsCount, int areaCount, int assignedAreaSlots);

// What the arithmetic is given.
struct FilesShelfMetricsInput {
    QRectF m_rect; // the layout rectangle
    bool m_vertical = false;
    bool m_aroundDock = false;
    bool m_expanded = false;
    // False when only ordinary files are shown (no notes, no applications):
    // then no label room is kept.
    bool m_labelsWanted = true;
    bool m_showLabels = true;      // "showLabelFilesShelfPref"
    double m_fontSize = 8.5;       // "shelfFilenameFontSizePref", held to 7...14
    double m_spacingPercent = 100; // of the shelf's orientation
    double m_iconSizeSlider = 0.72;
    QString m_heightMode = QStringLiteral("automatic");
    double m_baseHeight = 69;
    double m_buttonScale = 1;
    std::optional<double> m_lockedIconSize; // kept while the expanded shelf pages
    int m_notesCount = 0;
    int m_otherItemsCount = 0;
    int m_areaCount = 1;
    int m_units = 0; // `layoutUnitCount`
};

// What it gives.
struct FilesShelfIconMetrics {
    double m_span = 0;
    double m_labelHeight = 0;
    double m_labelGap = 0;
    double m_iconFraction = 0;
    double m_edgeInset = 8;
    double m_iconSpacing = 8;
    double m_rowSpacing = 8;
    double m_labelSideSpacing = 0;
    double m_thickness = 0;
    double m_iconSize = 0;
    bool m_labels = false;
    bool m_tooNarrow = false;
    int m_rows = 1;
    int m_maxRows = 1;
    int m_columns = 1;
    int m_capacity = 0;
    double m_notesLength = 0;
    double m_filesLength = 0;
    int m_maxNormalNotesCount = 0;
    int m_maxNormalFilesCount = 0;
};

FilesShelfIconMetrics computeFilesShelfIconMetrics(const FilesShelfMetricsInput& input);

// The most notes and files a side shelf shows for its capacity.
struct SectionLimits {
    int m_notes = 0;
    int m_files = 0;
    friend bool operator==(const SectionLimits&, const SectionLimits&) = default;
};
SectionLimits sideShelfSectionLimits(int capacity, int notesCount, int otherItemsCount, bool aroundDock);

// One section's page: the page count, the clamped page index, and the slice
// of its items that shows.
struct SectionPage {
    int m_pageCount = 1;
    int m_pageIndex = 0;
    int m_start = 0;
    int m_visibleCount = 0;
    int m_hiddenCount = 0;
    friend bool operator==(const SectionPage&, const SectionPage&) = default;
};
// `perPage` items a page (none shows when below 1); `requestedIndex` the
// stored index, held to the pages there are; the slice starts at the page
// only when the shelf pages (`paged`: expanded, or swiping through visible
// items), else at the first item.
SectionPage sectionPage(int itemCount, int perPage, int requestedIndex, bool paged);

} // namespace kestrup
