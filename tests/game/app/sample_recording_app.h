#pragma once

#include <vector>

#include "game/app/yarv_app.h"

namespace TestSupport
{

// The application with every sample it plays recorded, and none played.
class SampleRecordingApp : public YarvApp
{
public:
    void PlaySample(int soundId) override { samples.push_back(soundId); }

    std::vector<int> samples;
};

} // namespace TestSupport
