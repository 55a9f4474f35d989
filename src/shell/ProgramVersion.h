#pragma once

#include <QString>
#include <cstdint>

// The version this build of the program carries: shown by the start-up window and handed
// to the update component.
namespace programVersion {

constexpr int major = 4;
constexpr int minor = 0;
constexpr int revision = 0;

// "4.0.0"
inline QString text(int maj = major, int min = minor, int rev = revision)
{
    return QString::number(maj) + u'.' + QString::number(min) + u'.' + QString::number(rev);
}

// The major version's digits, the minor in two digits and the revision in three:
// 4.0.256 gives 400256, 4.12.7 gives 412007.
constexpr std::int32_t number(int maj = major, int min = minor, int rev = revision)
{
    return maj * 100000 + min * 1000 + rev;
}

}  // namespace programVersion
