import { describe, expect, it } from "vitest";
import { DOWNLOAD_NOT_STARTED, tally_download_event, type DownloadEvent } from "./download_progress";

const started = (contentLength?: number): DownloadEvent => ({ event: "Started", data: { contentLength } });
const chunk = (chunkLength: number): DownloadEvent => ({ event: "Progress", data: { chunkLength } });

function progress_after(events: DownloadEvent[]) {
  return events.reduce(tally_download_event, DOWNLOAD_NOT_STARTED).progress;
}

describe("download progress", () => {
  it.each([
    { name: "known size, part received", events: [started(1000), chunk(250), chunk(125)], progress: 38 },
    { name: "a half rounds up", events: [started(200), chunk(1)], progress: 1 },
    { name: "just under a half rounds down", events: [started(1000), chunk(4)], progress: 0 },
    { name: "2.5 per cent shows 3", events: [started(200), chunk(5)], progress: 3 },
    { name: "all bytes", events: [started(64), chunk(32), chunk(32)], progress: 100 },
    { name: "more bytes than announced stay at 100", events: [started(100), chunk(90), chunk(60)], progress: 100 },
    { name: "unknown size", events: [started(undefined), chunk(5000)], progress: null },
    { name: "a size of 0 counts as unknown", events: [started(0), chunk(10)], progress: null },
    { name: "nothing started yet", events: [], progress: 0 },
  ])("$name → $progress", ({ events, progress }) => {
    expect(progress_after(events)).toBe(progress);
  });

  it("marks the download finished only on the last event", () => {
    const running = [started(10), chunk(10)].reduce(tally_download_event, DOWNLOAD_NOT_STARTED);
    expect(running.finished).toBe(false);
    expect(tally_download_event(running, { event: "Finished" })).toMatchObject({ finished: true, progress: 100 });
  });
});
