#pragma once

// Where the scrolling credits stand: the top of the text, in pixels from the
// top of their box. The text enters from the bottom edge, climbs one pixel a
// step and enters again once it has left the box at the top completely.
struct CreditsScroll
{
    int boxHeight = 0;
    int textHeight = 0;
    int top = 0;

    void restart() { top = boxHeight; }
    void step()
    {
        --top;
        if (top < -textHeight)
            restart();
    }
};
