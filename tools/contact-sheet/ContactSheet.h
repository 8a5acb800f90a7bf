#pragma once

#include "util/LookAndFeel.h"

#include <memory>

/** A window holding one of every control that the utility look and feel draws. */
class ContactSheet : public juce::Component
{
public:
    ContactSheet();
    ~ContactSheet() override;

    void paint (juce::Graphics&) override;

private:
    struct Controls;
    std::unique_ptr<Controls> controls;
};
