#pragma once

// The onboarding pages shown in the onboarding window on the first launch:
// for now a welcome line and a button that finishes them. Main thread only.

#include <QWidget>

#include <functional>

namespace kestrup {

class OnboardingView : public QWidget {
public:
    // `onboardingComplete` runs when the user finishes the pages;
    // `onPreferredHeightChange` whenever the pages would like another height.
    OnboardingView(std::function<void()> onboardingComplete,
                   std::function<void(double)> onPreferredHeightChange, QWidget* parent = nullptr);

private:
    std::function<void()> m_onboardingComplete;
    std::function<void(double)> m_onPreferredHeightChange;
};

} // namespace kestrup
