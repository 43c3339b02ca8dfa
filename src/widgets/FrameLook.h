#pragma once

class QColor;
class QGroupBox;
class QWidget;

// The look of a frame's own parts, given where the window makes the frame:
// the frame gives each control it holds (its direct children) that look as
// the control is polished, so no window walks its controls to style them,
// and a control added later is styled alike.
namespace FrameLook {

// The captions (labels) the frame holds stand out: bold, with room round
// their text.
void boldCaptions(QWidget *frame);
// The frame's title in bold, while the controls it holds keep the frame's
// font otherwise.
void boldTitle(QGroupBox *frame);
// The frame's title in `colour`, while the controls it holds keep the
// colours of the window the frame stands in.
void colouredTitle(QGroupBox *frame, const QColor &colour);

} // namespace FrameLook
