#pragma once

// The program's thumbnail generator. For each request the first source that
// answers wins: the desktop's thumbnail cache, Qt's image readers (SVG
// included), the first page of a PDF, the desktop's thumbnailer programs,
// and at last the file type's icon. A picture made here for a box of at most
// 1024 pixels is also written into the desktop's cache. Work runs on a pool
// of two worker threads of its own; every request completes within the
// deadline, a source that overruns being abandoned.

#include "platform/thumbnails/thumbnail_generator.h"

#include <QStringList>

#include <memory>

namespace kestrup::thumbnails {

struct GeneratorOptions {
    // Where .thumbnailer entries are looked for; empty: thumbnailerFolders().
    QStringList thumbnailerFolders;
    double thumbnailerTimeoutSeconds = 10;
    double deadlineSeconds = 30;
    int workerThreads = 2;
};

class DesktopThumbnailGenerator : public Generator {
public:
    explicit DesktopThumbnailGenerator(GeneratorOptions options = {});
    ~DesktopThumbnailGenerator() override; // waits for the running work

    void generateBestRepresentation(const std::shared_ptr<Request>& request, Completion completion) override;
    void cancelRequest(const std::shared_ptr<Request>& request) override;

    // How many times a picture was made from the file itself (by a decoder,
    // a PDF renderer or a thumbnailer) rather than read from the cache.
    int decodeCount() const;

    // Drops the requests not yet started and waits up to `milliseconds` for
    // the running ones.
    void waitForRunningWork(int milliseconds);

private:
    struct Shared;
    std::shared_ptr<Shared> d;
};

} // namespace kestrup::thumbnails
