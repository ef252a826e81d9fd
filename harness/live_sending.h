// A sending at the network's own pace (--live-sending): the score worker talks to a real server while the frames
// go on, as in the game, instead of each frame waiting for it. Frames in ssSubmitting then take at least their
// frame step of real time, so that a script's frame numbers stay a lower bound on the time that went by, and the
// state dump gains "live_sending": every screen change with its frame and real time, and the longest frame while
// the sending ran.
#pragma once

void StartLiveSending(int step);           // before the game runs
bool LiveSending();
void PaceLiveSendingFrame();               // before each frame
void NoteLiveSendingFrame(int frame);      // after each frame
