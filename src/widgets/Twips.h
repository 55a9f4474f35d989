#pragma once

// Window geometry is laid down in twips (1440 per inch); the screen counts 15 to a pixel
// at the usual 96 dots per inch.
constexpr int twips(int t)
{
    return t / 15;
}
