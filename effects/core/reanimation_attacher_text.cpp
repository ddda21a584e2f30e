/*
 * Reads the instruction that a keyframe's text carries: which animation to attach, which clip to
 * play and how. The form is prefix__name__clip[token][token], where the prefix is ignored and the
 * clip and tokens are optional. ParseAttacherText cuts out the names first, then passes each
 * bracketed token to ReadToken, which takes it as a rate or a loop word. Text that does not fit
 * leaves the animation name empty, which UpdateAttacherTrack treats as nothing to attach.
 */
#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

#include "effects/core/reanimation.h"

namespace
{
// A leading number as "%f" reads it, independently of the C locale: blanks, a sign, digits with an
// optional fraction and exponent (or "inf" and "nan"). Anything may follow it.
bool ReadLeadingFloat(std::string_view text, float& out)
{
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    // from_chars does not accept a leading plus, so it is skipped here, except before a minus:
    // "+-5" must stay unreadable and not become -5.
    if (at < text.size() && text[at] == '+' && !(at + 1 < text.size() && text[at + 1] == '-'))
        ++at;
    const char* begin = text.data() + at;
    const char* end = text.data() + text.size();
    float value = 0.0f;
    const auto [next, error] = std::from_chars(begin, end, value, std::chars_format::general);
    if (next == begin)
        return false;
    // Beyond the float range "%f" gives an infinity, which is ignored like any non-finite rate.
    if (error != std::errc() || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

void ReadToken(std::string_view token, ReanimAttacherInfo& info)
{
    float rate = 0.0f;
    if (ReadLeadingFloat(token, rate))
        info.mAnimRate = rate;
    else if (token == "hold")
        info.mLoopType = LOOP_ONCE_THEN_HOLD;
    else if (token == "once")
        info.mLoopType = LOOP_ONCE_THEN_DIE;
}
} // namespace

ReanimAttacherInfo ParseAttacherText(const ReanimKeyframe& keyframe)
{
    ReanimAttacherInfo info;
    if (keyframe.mFrame == -1.0f || keyframe.mText == nullptr)
        return info;
    const std::string_view text = keyframe.mText;
    const size_t marker = text.find("__");
    if (marker == std::string_view::npos)
        return info;
    const std::string_view s = text.substr(marker + 2);
    const size_t bracket = s.find('[');
    const size_t clipMarker = s.find("__");
    // A bracket ahead of the second marker, as in "a__b[12]__c", fits no form.
    if (bracket != std::string_view::npos && clipMarker != std::string_view::npos && bracket < clipMarker)
        return info;

    if (clipMarker != std::string_view::npos)
    {
        info.mReanimName = s.substr(0, clipMarker);
        if (bracket == std::string_view::npos)
        {
            info.mTrackName = s.substr(clipMarker + 2);
            return info;
        }
        info.mTrackName = s.substr(clipMarker + 2, bracket - (clipMarker + 2));
    }
    else
    {
        if (bracket == std::string_view::npos)
        {
            info.mReanimName = s;
            return info;
        }
        info.mReanimName = s.substr(0, bracket);
    }

    // "x__foo__bar[12][hold]" gives animation foo, clip bar, rate 12 and the hold loop type. Later
    // tokens overwrite earlier ones, and an unclosed bracket ends the reading but keeps what was
    // read.
    for (size_t open = bracket; open != std::string_view::npos;)
    {
        const size_t close = s.find(']', open + 1);
        if (close == std::string_view::npos)
            break;
        ReadToken(s.substr(open + 1, close - open - 1), info);
        open = s.find('[', close + 1);
    }
    return info;
}
