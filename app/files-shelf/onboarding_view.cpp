#include "app/files-shelf/onboarding_view.h"

#include "app/foundation/localized.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kestrup {

OnboardingView::OnboardingView(std::function<void()> onboardingComplete,
                               std::function<void(double)> onPreferredHeightChange, QWidget* parent)
    : QWidget(parent), m_onboardingComplete(std::move(onboardingComplete)),
      m_onPreferredHeightChange(std::move(onPreferredHeightChange)) {
    setObjectName(u"onboardingView"_s);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(48, 48, 48, 48);
    layout->addStretch(1);
    auto* title = new QLabel(localized(u"Welcome to Kestrup"_s));
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 2.2);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(u"color: white;"_s);
    layout->addWidget(title);
    auto* line = new QLabel(localized(u"Files shelf is here, drag & drop anything!"_s));
    line->setAlignment(Qt::AlignCenter);
    line->setStyleSheet(u"color: rgba(255, 255, 255, 0.85);"_s);
    layout->addWidget(line);
    layout->addSpacing(24);
    auto* finish = new QPushButton(localized(u"Continue"_s));
    finish->setObjectName(u"onboardingFinishButton"_s);
    finish->setDefault(true);
    layout->addWidget(finish, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    connect(finish, &QPushButton::clicked, this, [this] {
        if (m_onboardingComplete)
            m_onboardingComplete();
    });
}

} // namespace kestrup
