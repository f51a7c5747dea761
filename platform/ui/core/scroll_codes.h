// The codes a scroll bar reports, as the programs' scroll handlers test them. On a horizontal
// bar "up" is left and "down" is right.
#pragma once

namespace korva::ui {

constexpr int kSbLineUp = 0;
constexpr int kSbLineDown = 1;
constexpr int kSbPageUp = 2;
constexpr int kSbPageDown = 3;
constexpr int kSbThumbPosition = 4;
constexpr int kSbThumbTrack = 5;
constexpr int kSbTop = 6;
constexpr int kSbBottom = 7;
constexpr int kSbEndScroll = 8;

}  // namespace korva::ui

namespace korva::ui {

// The scroll bars of a view.
constexpr int kSbHorz = 0;
constexpr int kSbVert = 1;

}  // namespace korva::ui
