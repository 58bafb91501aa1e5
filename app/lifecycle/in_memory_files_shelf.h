#pragma once

// The Files shelf's items as the requests from outside see them, until the
// shelf stores and shows its own: a list that lives in memory for the run (nothing is stored, so the user's
// saved shelf stays as it is). Adds, the clear with its confirmation and the restore behave as the shelf's
// do; text clippings, links and images are not kept.

#include "app/lifecycle/app_delegate_services.h"

namespace kestrup {

class InMemoryFilesShelf final : public FilesShelfController {
public:
    std::optional<QUrl> addFileToShelf(const QUrl& file, const QString& caller,
                                       std::optional<int> area) override;
    void addTextItem(const QString& text) override;
    void clearAllFiles() override;
    QList<QUrl> storedFiles() const override { return m_storedFiles; }
    QList<QUrl> lastDeletedFiles() const override { return m_lastDeletedFiles; }
    void setLastDeletedFiles(const QList<QUrl>& files) override { m_lastDeletedFiles = files; }
    bool addClipboardFileURLs(const QList<QUrl>& files, std::optional<int> area, const QString& caller,
                              const QString& callerName) override;
    void showTemporaryMessage(const QString& text, double seconds) override;

    // Clears without asking: what was stored becomes the files removed last.
    void performClearAllFiles();

private:
    QList<QUrl> m_storedFiles;
    QList<QUrl> m_lastDeletedFiles;
};

} // namespace kestrup
