#pragma once

// A hide-mode delegate that records the Files shelf's calls into the reveal
// engine as lines, and answers with plain values a test sets.

#include "app/files-shelf/files_shelf_hide_mode.h"

#include <QStringList>

namespace kestrup::test {

inline QString recordedBool(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

class RecordingHideModeDelegate : public FilesShelfHideModeDelegate {
public:
    QStringList m_calls;
    bool m_keepHidden = true;
    bool m_reverseHide = false;

    bool shouldKeepShelvesHidden(bool fresh) override {
        m_calls.append(QStringLiteral("shouldKeepShelvesHidden(") + recordedBool(fresh) + ")");
        return m_keepHidden;
    }
    void showKestrup(const ShowKestrupRequest& r) override {
        m_calls.append(QStringLiteral("showKestrup(%1, %2, superInstant:%3, instant:%4, hover:%5, "
                                      "ignoreHidden:%6, both:%7)")
                           .arg(r.m_caller)
                           .arg(r.m_mouseSpeed)
                           .arg(recordedBool(r.m_superInstant), recordedBool(r.m_instant),
                                recordedBool(r.m_isHoverCall), recordedBool(r.m_ignoreIsKestrupHidden),
                                recordedBool(r.m_revealBothShelves)));
    }
    void disableHideModeMotionMonitoring() override { m_calls.append("disableHideModeMotionMonitoring"); }
    void applyFilesVisibleOverride(const QString& source) override {
        m_calls.append("applyFilesVisibleOverride(" + source + ")");
    }
    bool isReverseHideVisibleModeActive() override { return m_reverseHide; }
    void restartMouseMonitoring(const std::optional<Screen>& screen, bool immediate) override {
        m_calls.append(QStringLiteral("restartMouseMonitoring(%1, %2)")
                           .arg(screen ? "screen" : "nil", recordedBool(immediate)));
    }
    void hideKestrupWindows(bool force, std::optional<double> speed) override {
        m_calls.append(
            QStringLiteral("hideKestrupWindows(%1, %2)")
                .arg(recordedBool(force), speed ? QString::number(*speed) : QStringLiteral("nil")));
    }
    void monitorMouseMovement(const std::optional<Screen>& screen, bool now) override {
        m_calls.append(
            QStringLiteral("monitorMouseMovement(%1, %2)").arg(screen ? "screen" : "nil", recordedBool(now)));
    }
};

} // namespace kestrup::test
