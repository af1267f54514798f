/*
 * Thins out a stream of frames while keeping those around key moments. Frames wait in a queue
 * until they are older than the lead, then are written sparsely or dropped; a key moment flushes
 * the queue and opens a stretch in which frames are written directly. All writing goes through
 * write, whose lastWritten serves both the changes told and the sparse spacing.
 */
#include "sim/play/played_frames.h"

namespace {

void write(PlayedFrames& played, const TraceFrame& frame, std::ostream& out) {
    writePlayedFrame(out, frame, played.lastWritten ? &*played.lastWritten : nullptr);
    played.lastWritten = frame;
    ++played.written;
}

bool sparseDue(const PlayedFrames& played, const TraceFrame& frame) {
    return !played.lastWritten || frame.elapsedMs - played.lastWritten->elapsedMs >= kPlayedSparseMs;
}

}  // namespace

void offerPlayedFrame(PlayedFrames& played, TraceFrame frame, bool keyMoment, std::ostream& out) {
    // Read now because the frame is moved into the queue further down.
    const std::uint32_t now = frame.elapsedMs;
    if (keyMoment) {
        for (const TraceFrame& lead : played.waiting) write(played, lead, out);
        played.waiting.clear();
        played.dense = true;
        // Another key moment within the tail pushes its end further out.
        played.denseUntilMs = now + kKeyMomentTailMs;
    }
    if (played.dense && now <= played.denseUntilMs) {
        write(played, frame, out);
        return;
    }
    played.dense = false;
    played.waiting.push_back(std::move(frame));
    // The frame just pushed has the time now and never meets this condition, so the queue cannot
    // run empty here.
    while (played.waiting.front().elapsedMs + kKeyMomentLeadMs < now) {
        if (sparseDue(played, played.waiting.front())) write(played, played.waiting.front(), out);
        played.waiting.pop_front();
    }
}

void finishPlayedFrames(PlayedFrames& played, std::ostream& out) {
    for (std::size_t i = 0; i < played.waiting.size(); ++i) {
        if (i + 1 == played.waiting.size() || sparseDue(played, played.waiting[i])) {
            write(played, played.waiting[i], out);
        }
    }
    played.waiting.clear();
}
