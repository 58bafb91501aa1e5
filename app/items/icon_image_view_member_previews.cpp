// The list previews of a folder's entries and of a stack's members: one row
// per item with its icon, its name and its size and date, in a scrolling
// list sized from the text it holds. A folder is listed off the main thread
// and shows at most its newest entries, so a huge folder never stalls the
// shelf.

#include "app/foundation/helpers/image_operations.h"
#include "app/foundation/localized.h"
#include "app/foundation/views/system_font.h"
#include "app/foundation/views/theme_colours.h"
#include "app/items/icon_image_view.h"
#include "app/items/icon_shelf_context.h"
#include "app/items/overlay_views.h"
#include "app/items/preview_support.h"
#include "app/items/stack_preview_member_row_view.h"
#include "app/items/workspace_icon.h"
#include "app/preferences/runtime_values.h"
#include "platform/dispatch/dispatch.h"
#include "platform/files/hidden_entries.h"
#include "platform/screens/screens.h"
#include "platform/symbols/symbols.h"
#include "platform/text/text_measurer.h"

#include <QAbstractButton>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace kestrup {

namespace {

int whole(double points) {
    return int(std::lround(points));
}

// The height of one line of `font`: its ascent and descent, rounded up.
double lineHeight(const QFont& font) {
    const QFontMetricsF metrics(font);
    return std::ceil(metrics.ascent() + metrics.descent());
}

QString countTitle(const QString& name, qsizetype count) {
    const QString files =
        count == 1 ? localized(QStringLiteral("1 file")) : localized(QStringLiteral("%d files"), int(count));
    return name + QStringLiteral(" (") + files + QStringLiteral(")");
}

// One label of a row: one line, cut to its width where `mode` says.
QLabel* makeRowLabel(QWidget* row, const QString& text, const QFont& font, const QColor& color,
                     Qt::Alignment alignment, Qt::TextElideMode mode, const QRectF& frame) {
    auto* label = new QLabel(row);
    label->setFont(font);
    label->setGeometry(QRectF(frame).toRect());
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setText(QFontMetricsF(font).elidedText(text, mode, frame.width()));
    label->setProperty("kestrup.fullText", text);
    label->setToolTip(label->text() == text ? QString() : text);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

// --- sizes ----------------------------------------------------------------------------------------

IconImageView::MemberListMetrics IconImageView::memberListMetrics(bool stack, double multiplier,
                                                                  qsizetype itemCount, double widestName,
                                                                  double widestDetail, double screenHeight) {
    MemberListMetrics m;
    const double s = std::clamp(multiplier, 0.85, 1.2);
    const double t = std::clamp(multiplier, 0.75, 2.0);
    const double n = double(itemCount);
    m.m_s = s;
    m.m_t = t;
    m.m_padding = 10 * s;
    m.m_gap = 8 * s;
    m.m_rowSpacing = 2 * s;
    m.m_rowHeight = std::max(26 * s, 24.0);
    m.m_iconSize = std::max(18 * s, 16.0);
    m.m_nameFontSize = std::max(12 * s, 11.5);
    m.m_detailFontSize = std::max(11 * s, 10.5);
    m.m_nameColumn = std::min(std::max(120 * s, widestName + 8), 300 * s);
    m.m_detailColumn = std::min(std::max(105 * s, widestDetail + 6), 220 * s);
    m.m_maximumListHeight = std::min(std::max(0.7 * screenHeight - 60, 180.0), 480 * t);
    m.m_contentHeight = n * m.m_rowHeight + 2 * m.m_gap + (n - 1) * m.m_rowSpacing;
    const double p = m.m_padding;
    const double g = m.m_gap;
    const double i = m.m_iconSize;
    double minimumWidth, maximumWidth, minimumHeight;
    if (stack) {
        m.m_contentWidth = 3 * p + 2 * i + 2 * g + m.m_nameColumn + m.m_detailColumn;
        minimumWidth = 280 * s;
        maximumWidth = 660 * s;
        minimumHeight = 84 * t;
        m.m_detailShare = 0.38;
    } else {
        m.m_contentWidth = 2 * p + i + g + m.m_nameColumn + g + m.m_detailColumn;
        minimumWidth = 250 * s;
        maximumWidth = 620 * s;
        minimumHeight = 72 * t;
        m.m_detailShare = 0.42;
    }
    m.m_listWidth = std::min(maximumWidth, std::max(m.m_contentWidth, minimumWidth));
    m.m_listHeight = std::min(m.m_maximumListHeight, std::max(m.m_contentHeight, minimumHeight));
    return m;
}

double IconImageView::memberRowDetailWidth(double detailWidth, double rowWidth, double share) {
    const double d = detailWidth + 6;
    if (d >= 100)
        return std::min(std::max(share * rowWidth, 140.0), d);
    return 100;
}

double IconImageView::previewScreenHeight(QWidget* positioningView) const {
    const QList<Screen> all = Screens::shared().screens();
    for (const QWidget* view :
         {static_cast<const QWidget*>(positioningView), static_cast<const QWidget*>(window())}) {
        if (!view || !view->screen())
            continue;
        for (const Screen& screen : all) {
            if (screen.m_screen == view->screen())
                return screen.m_visibleFrame.height();
        }
    }
    if (const std::optional<Screen> main = Screens::shared().mainScreen())
        return main->m_visibleFrame.height();
    return 900;
}

// --- the folder's listing ----------------------------------------------------------------------------

std::optional<IconImageView::FolderPreviewListing> IconImageView::listFolderForPreview(const QString& path,
                                                                                       qsizetype limit) {
    const QFileInfo folder(path);
    if (!folder.isDir() || !folder.isReadable())
        return std::nullopt;
    const QSet<QString> hidden = files::hiddenFileNames(path);
    struct Entry {
        QString m_path;
        QDateTime m_modified; // invalid: unreadable, listed last
    };
    QList<Entry> entries;
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (files::isHiddenEntry(info.fileName(), hidden))
            continue;
        entries.append({info.filePath(), info.lastModified()});
    }
    // Newest modified first, as the member lists order; only the rows shown
    // need their order.
    const auto newer = [](const Entry& a, const Entry& b) {
        if (a.m_modified.isValid() != b.m_modified.isValid())
            return a.m_modified.isValid();
        return a.m_modified > b.m_modified;
    };
    const qsizetype shown = std::min(entries.size(), std::max<qsizetype>(limit, 0));
    std::partial_sort(entries.begin(), entries.begin() + shown, entries.end(), newer);

    FolderPreviewListing listing;
    listing.m_totalCount = entries.size();
    for (qsizetype index = 0; index < shown; ++index) {
        const QUrl url = QUrl::fromLocalFile(entries.at(index).m_path);
        listing.m_entries.append(url);
        listing.m_details.append(sizeAndDateLine(url, fileStyleByteCountText, shortDateTimeText));
    }
    return listing;
}

void IconImageView::showFolderContentsPreview(const QUrl& folderURL, QWidget* positioningView,
                                              quint64 generation) {
    if (previewRejectionReason(generation, folderURL))
        return;
    if (iconviews::isDraggingOverIconView) {
        showFileNamePopover(generation, folderURL);
        return;
    }
    // Listed and measured off the main thread; the hover may have moved on
    // by the time the rows are there, so the checks run again.
    QPointer<IconImageView> self(this);
    QPointer<QWidget> anchor(positioningView);
    const QString path = folderURL.toLocalFile();
    dispatch::concurrent([self, anchor, path, folderURL, generation] {
        std::optional<FolderPreviewListing> listing = listFolderForPreview(path);
        dispatch::runSoon([self, anchor, folderURL, generation, listing = std::move(listing)] {
            if (IconImageView* icon = self.data(); icon && anchor)
                icon->presentFolderContentsPreview(folderURL, anchor, generation, listing);
        });
    });
}

void IconImageView::presentFolderContentsPreview(const QUrl& folderURL, QWidget* positioningView,
                                                 quint64 generation,
                                                 const std::optional<FolderPreviewListing>& listing) {
    if (previewRejectionReason(generation, folderURL))
        return;
    if (!listing) {
        log(QStringLiteral("Error: Failed to fetch folder contents."), LogMessageType::error);
        showFileNamePopover(generation, folderURL);
        return;
    }
    if (listing->m_totalCount == 0) {
        log(QStringLiteral("Info: The folder is empty."));
        showFileNamePopover(generation, folderURL);
        return;
    }
    QSizeF listSize;
    QWidget* list = makeMemberListContent(listing->m_entries, listing->m_details, std::nullopt,
                                          positioningView, &listSize);
    const QString name = QFileInfo(QDir::cleanPath(folderURL.toLocalFile())).fileName();
    presentPreviewPopover(list, positioningView, Qt::TopEdge,
                          QSizeF(listSize.width(), listSize.height() + 60),
                          countTitle(name.isEmpty() ? QStringLiteral("/") : name, listing->m_totalCount),
                          true, false, generation, folderURL);
}

// --- the stack's members ------------------------------------------------------------------------------

void IconImageView::showStackMemberPreview(const QList<QUrl>& memberURLs, QWidget* positioningView,
                                           quint64 generation, const QUrl& stackURL) {
    if (previewRejectionReason(generation, stackURL))
        return;
    QList<QUrl> members;
    for (const QUrl& member : memberURLs) {
        if (QFileInfo::exists(member.toLocalFile()))
            members.append(member);
    }
    if (members.isEmpty()) {
        showFileNamePopover(generation, stackURL);
        return;
    }
    QStringList details;
    for (const QUrl& member : members)
        details.append(sizeAndDateLine(member, fileStyleByteCountText, shortDateTimeText));
    QSizeF listSize;
    QWidget* list = makeMemberListContent(members, details, stackURL, positioningView, &listSize);
    // The pointer may move into the list to remove or drag a member.
    presentPreviewPopover(
        list, positioningView, Qt::TopEdge, QSizeF(listSize.width(), listSize.height() + 60),
        countTitle(stackDisplayName(stackURL), members.size()), true, true, generation, stackURL);
}

void IconImageView::removeStackMemberFromPreview(QObject* sender) {
    auto* button = qobject_cast<StackPreviewMemberRemoveButton*>(sender);
    if (!button || button->m_stackURL.isEmpty() || button->m_memberURL.isEmpty())
        return;
    const QUrl stackURL = button->m_stackURL;
    const QUrl memberURL = button->m_memberURL;
    if (!isStackFile(stackURL))
        return;
    IconShelfContext* shelf = shelfContext();
    if (!shelf || !shelf->removeMembersFromStack({memberURL}, stackURL, true))
        return;
    hidePreview();
    closeFileNamePopover();
    if (QAbstractButton* ungroup = stackUngroupButton())
        ungroup->hide();
}

// --- the list ------------------------------------------------------------------------------------------

QWidget* IconImageView::makeMemberListContent(const QList<QUrl>& items, const QStringList& details,
                                              const std::optional<QUrl>& stackURL, QWidget* positioningView,
                                              QSizeF* listSize) {
    const bool stack = stackURL.has_value();
    const double multiplier = RuntimeValues::shared().previewSizeMultiplier();
    const double s = std::clamp(multiplier, 0.85, 1.2);
    const QFont nameFont = systemFontOfSize(std::max(12 * s, 11.5), QFont::Medium);
    const QFont detailFont = systemFontOfSize(std::max(11 * s, 10.5), QFont::Normal);

    const TextMeasurer& measurer = TextMeasurer::shared();
    QList<double> detailWidths;
    double widestName = 0;
    double widestDetail = 0;
    for (qsizetype index = 0; index < items.size(); ++index) {
        widestName = std::max(widestName, measurer.size(items.at(index).fileName(), nameFont).width());
        detailWidths.append(measurer.size(details.value(index), detailFont).width());
        widestDetail = std::max(widestDetail, detailWidths.last());
    }
    const MemberListMetrics m = memberListMetrics(stack, multiplier, items.size(), widestName, widestDetail,
                                                  previewScreenHeight(positioningView));
    if (listSize)
        *listSize = QSizeF(m.m_listWidth, m.m_listHeight);
    const double p = m.m_padding;
    const double g = m.m_gap;
    const double R = m.m_rowHeight;
    const double i = m.m_iconSize;

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("kestrup.preview.memberList"));
    scroll->resize(whole(m.m_listWidth), whole(m.m_listHeight));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(m.m_contentHeight > m.m_listHeight + 1 ? Qt::ScrollBarAlwaysOn
                                                                              : Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(false);
    // No background of its own: the popover's shows through.
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    const bool dark = shelfThemeIsDark(m_previewAppearanceSourceView ? m_previewAppearanceSourceView.data()
                                                                     : positioningView);
    scroll->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { background: transparent; width: 8px; }"
                       "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 20px; }"
                       "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }")
            .arg(dark ? QStringLiteral("rgba(255,255,255,0.5)") : QStringLiteral("rgba(0,0,0,0.5)")));

    auto* document = new FlippedPreviewContentView;
    document->setObjectName(QStringLiteral("kestrup.preview.memberList.document"));
    document->resize(whole(m.m_listWidth), whole(std::max(m.m_contentHeight, m.m_listHeight)));
    document->setAutoFillBackground(false);

    const appearance::Appearance look = dark ? appearance::Appearance::dark : appearance::Appearance::light;
    const QColor nameColor = systemColor(SystemColor::label, look);
    const QColor detailColor = systemColor(SystemColor::tertiaryLabel, look);
    const QColor buttonColor = systemColor(SystemColor::secondaryLabel, look);
    QColor separatorColor = dark ? QColor(Qt::white) : QColor(Qt::black);
    separatorColor.setAlphaF(0.18f);
    const double nameLine = lineHeight(nameFont);
    const double detailLine = lineHeight(detailFont);
    const double w = std::max(m.m_listWidth - 2 * p, 80.0);
    const int iconSide = whole(i);

    // Files of one type share their picture: looking a type's icon up is
    // what a long list would spend most of its time on.
    QHash<QString, QPixmap> iconsByType;
    const auto iconFor = [&iconsByType, iconSide](const QString& path) {
        const QFileInfo info(path);
        const QString type = info.isDir() ? QStringLiteral("/") : info.suffix().toLower();
        if (!type.isEmpty()) {
            if (const auto found = iconsByType.constFind(type); found != iconsByType.constEnd())
                return *found;
        }
        const QPixmap pixmap =
            QPixmap::fromImage(resizedImage(workspaceIconImage(path, iconSide), {iconSide, iconSide}));
        if (!type.isEmpty())
            iconsByType.insert(type, pixmap);
        return pixmap;
    };
    double y = g;
    for (qsizetype index = 0; index < items.size(); ++index) {
        const QUrl& item = items.at(index);
        auto* row = new StackPreviewMemberRowView(document);
        row->setObjectName(QStringLiteral("kestrup.preview.memberRow"));
        row->m_memberURL = item;
        row->m_stackURL = stack ? *stackURL : QUrl();
        row->m_ownerIconView = this;
        row->setGeometry(QRectF(p, y, w, R).toRect());

        auto* icon = new QLabel(row);
        icon->setObjectName(QStringLiteral("kestrup.preview.memberRow.icon"));
        icon->setGeometry(QRectF(0, (R - i) / 2, i, i).toRect());
        icon->setPixmap(iconFor(QDir::cleanPath(item.toLocalFile())));
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);

        const double D = memberRowDetailWidth(detailWidths.value(index), w, m.m_detailShare);
        const double E = stack ? std::max(80 + g + i, w - i - p) : w;
        const double X = std::max(30 + g + i, E - D);
        const double nameWidth = std::max(X - (g + i) - g, 30.0);
        const double nameY = std::floor((R - nameLine) / 2) - 1;
        const double detailY = std::floor((R - detailLine) / 2) - 1;
        QLabel* name = makeRowLabel(row, item.fileName(), nameFont, nameColor, Qt::AlignLeft, Qt::ElideMiddle,
                                    QRectF(g + i, nameY, nameWidth, nameLine + 2));
        name->setObjectName(QStringLiteral("kestrup.preview.memberRow.name"));
        const double detailWidth = stack ? std::max(E - X, 30.0) : w - X;
        QLabel* detail = makeRowLabel(row, details.value(index), detailFont, detailColor, Qt::AlignRight,
                                      Qt::ElideRight, QRectF(X, detailY, detailWidth, detailLine + 2));
        detail->setObjectName(QStringLiteral("kestrup.preview.memberRow.detail"));

        if (stack) {
            auto* remove = new StackPreviewMemberRemoveButton(row);
            remove->setObjectName(QStringLiteral("kestrup.preview.memberRow.remove"));
            remove->m_stackURL = *stackURL;
            remove->m_memberURL = item;
            remove->setGeometry(QRectF(w - i, std::floor((R - i) / 2), i, i).toRect());
            remove->setFlat(true);
            remove->setFocusPolicy(Qt::NoFocus);
            remove->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
            remove->setIcon(symbols::symbolIcon(QStringLiteral("minus.circle.fill"), buttonColor));
            remove->setIconSize(QSize(iconSide, iconSide));
            const QString removeText = localized(QStringLiteral("Remove from Stack"));
            remove->setAccessibleDescription(removeText);
            remove->setToolTip(removeText);
            QPointer<IconImageView> owner(this);
            connect(remove, &QPushButton::clicked, this, [owner, remove] {
                if (owner)
                    owner->removeStackMemberFromPreview(remove);
            });
        }

        const double nextY = y + R + m.m_rowSpacing;
        if (index + 1 < items.size()) {
            auto* separator = new QWidget(document);
            separator->setObjectName(QStringLiteral("kestrup.preview.memberList.separator"));
            separator->setGeometry(QRectF(p + 24 * s, nextY - m.m_rowSpacing - 1, w - 24 * s, 1).toRect());
            separator->setAutoFillBackground(true);
            QPalette palette = separator->palette();
            palette.setColor(QPalette::Window, separatorColor);
            separator->setPalette(palette);
        }
        y = nextY;
    }

    scroll->setWidget(document);
    scroll->verticalScrollBar()->setValue(0);
    return scroll;
}

} // namespace kestrup
