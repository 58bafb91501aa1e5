#pragma once

// A thumbnail generator for tests: it keeps every request (and every
// cancellation) until the test answers it, from any thread.

#include "platform/thumbnails/thumbnail_generator.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>

#include <memory>
#include <mutex>
#include <optional>

namespace kestrup::test {

class HeldThumbnailGenerator : public thumbnails::Generator {
public:
    void generateBestRepresentation(const std::shared_ptr<thumbnails::Request>& request,
                                    thumbnails::Completion completion) override {
        std::lock_guard guard(m_lock);
        m_requests.append(request);
        m_completions.append(std::move(completion));
    }
    void cancelRequest(const std::shared_ptr<thumbnails::Request>& request) override {
        std::lock_guard guard(m_lock);
        m_cancelled.append(request);
    }

    int count() {
        std::lock_guard guard(m_lock);
        return int(m_requests.size());
    }
    int cancelCount() {
        std::lock_guard guard(m_lock);
        return int(m_cancelled.size());
    }
    std::shared_ptr<thumbnails::Request> request(int index) {
        std::lock_guard guard(m_lock);
        return m_requests.at(index);
    }
    thumbnails::Completion completion(int index) {
        std::lock_guard guard(m_lock);
        return m_completions.at(index);
    }
    // Answers a request with a picture of `pixels` filled with `colour`, or
    // with nothing.
    void answer(int index, std::optional<QSize> pixels, QColor colour = Qt::red,
                thumbnails::RepresentationType type = thumbnails::RepresentationType::thumbnail) {
        const thumbnails::Completion done = completion(index);
        if (!pixels) {
            done(std::nullopt);
            return;
        }
        QImage image(*pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(colour);
        done(thumbnails::Representation{type, image});
    }

private:
    std::mutex m_lock;
    QList<std::shared_ptr<thumbnails::Request>> m_requests;
    QList<thumbnails::Completion> m_completions;
    QList<std::shared_ptr<thumbnails::Request>> m_cancelled;
};

} // namespace kestrup::test
